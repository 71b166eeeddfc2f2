/*
 * Walks a puzzle table level by level, tests each answer and question on its own, then compares
 * the level with the one before it. Findings are collected as text and the walk continues, so one
 * report lists the problems of the whole table. The facts stored for each level serve both the
 * comparison with the next level and the closing checks on the first and last givens.
 */
#include "tools/sudoku_levels/SudokuCheck.h"

#include <map>

#include "games/sudoku/SuduLevelData.h"
#include "tools/sudoku_levels/SudokuLevelPlan.h"

namespace sudoku {
namespace solver {

namespace {

std::string levelText(int level) { return "level " + std::to_string(level) + ": "; }

}  // namespace

CheckReport checkTable(const Variant& v, int levels, const int32_t* answers, const int32_t* questions) {
    CheckReport report;
    auto problem = [&](int level, const std::string& what) { report.problems.push_back(levelText(level) + what); };
    const LevelPlan& plan = levelPlan(v);
    const int cells = v.cells();
    // A wrong count is reported but does not end the check; the loop still reads `levels` grids,
    // so both arrays must hold that many.
    if (levels != v.tableLevels)
        report.problems.push_back("the table has " + std::to_string(levels) + " levels, not " +
                                  std::to_string(v.tableLevels));

    std::map<Grid, int> seen;  // question → first level holding it
    for (int level = 1; level <= levels; ++level) {
        // With 81 cells, level 3 covers the numbers from index 162 up to, but not including, 243.
        const Grid answer(answers + static_cast<long>(level - 1) * cells, answers + static_cast<long>(level) * cells);
        const Grid question(questions + static_cast<long>(level - 1) * cells,
                            questions + static_cast<long>(level) * cells);
        LevelFacts facts;
        facts.givens = givensOf(question);

        if (!isCompleteAndValid(v, answer)) problem(level, "the answer is not a complete valid grid");
        bool agrees = true;
        for (int cell = 0; cell < cells; ++cell)
            if (question[cell] != 0 && question[cell] != answer[cell]) agrees = false;
        if (!agrees) problem(level, "a given differs from the answer");
        // Stopping at two solutions is enough to tell none, one and several apart.
        const int solutions = countSolutions(v, question, 2);
        if (solutions != 1)
            problem(level, solutions == 0 ? "the question has no solution" : "the question has several solutions");
        // Only a question with a single solution is rated; -1 stands for no rating.
        facts.rating = solutions == 1 ? rate(v, question) : -1;

        // emplace leaves an existing entry alone, so a third copy is still reported against the
        // first level that held the question.
        const auto [first, added] = seen.emplace(question, level);
        if (!added) problem(level, "the question repeats level " + std::to_string(first->second));

        if (level == 1 && (answer != plan.levelOneAnswer || question != plan.levelOneQuestion))
            problem(level, "not the fixed opening puzzle");
        if (level > 1) {
            // The current level is pushed only at the end of the loop body, so back() is still the
            // previous level here.
            const LevelFacts& before = report.levels.back();
            if (facts.givens > before.givens)
                problem(level, std::to_string(facts.givens) + " givens after " + std::to_string(before.givens));
            else if (facts.givens == before.givens && facts.rating < before.rating)
                problem(level, "rating " + std::to_string(facts.rating) + " after " + std::to_string(before.rating) +
                                   " with equal givens");
        }
        report.levels.push_back(facts);
    }
    // With zero levels there is no front or back to read.
    if (!report.levels.empty()) {
        if (report.levels.front().givens != plan.firstGivens)
            problem(1,
                    std::to_string(report.levels.front().givens) + " givens, not " + std::to_string(plan.firstGivens));
        if (report.levels.back().givens != plan.lastGivens)
            problem(levels,
                    std::to_string(report.levels.back().givens) + " givens, not " + std::to_string(plan.lastGivens));
    }
    return report;
}

CheckReport checkBuiltIn(const Variant& v) {
    const PuzzleTable t = puzzleTable(v);
    return checkTable(v, t.levels, t.answers, t.questions);
}

}  // namespace solver
}  // namespace sudoku
