// The proof of the sudoku game's built-in puzzles, as the sudoku tests run
// it: every answer valid, every given agreeing, exactly one solution under
// the variant's rule, no repeats, givens and ratings in order.
#include <benchmark/benchmark.h>

#include "games/sudoku/SuduRules.h"
#include "tools/sudoku_levels/SudokuCheck.h"

namespace {

const int kCodes[] = {sudoku::kFour, sudoku::kSix, sudoku::kNine, sudoku::kX};

// All 462 puzzles.
void BM_CheckAllTables(benchmark::State& state) {
    int puzzles = 0;
    for (auto _ : state) {
        for (int code : kCodes) {
            const sudoku::solver::CheckReport report = sudoku::solver::checkBuiltIn(*sudoku::findVariant(code));
            if (!report.ok()) {
                state.SkipWithError("a puzzle failed its check");
                return;
            }
            puzzles += static_cast<int>(report.levels.size());
        }
    }
    state.counters["puzzles"] = benchmark::Counter(puzzles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckAllTables)->Unit(benchmark::kMillisecond);

// One variant at a time: 200, 202, 204, 206.
void BM_CheckTable(benchmark::State& state) {
    const sudoku::Variant& v = *sudoku::findVariant(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(sudoku::solver::checkBuiltIn(v).ok());
}
BENCHMARK(BM_CheckTable)
    ->Arg(sudoku::kFour)
    ->Arg(sudoku::kSix)
    ->Arg(sudoku::kNine)
    ->Arg(sudoku::kX)
    ->Unit(benchmark::kMillisecond);

}  // namespace
