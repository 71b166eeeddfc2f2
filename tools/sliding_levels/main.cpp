// sliding_levels: writes and checks the sliding puzzle's level files.
//   sliding_levels generate [--seed N] [--out DIR]   writes DIR/level_set_3.txt … _10.txt
//   sliding_levels check [DIR]                       checks all 800 lines
//   sliding_levels solve LEVEL [DIR]                 the fewest slides for a 3 x 3 level
// DIR defaults to assets/leltext. check exits 1 when a line is unsound.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "games/sliding/HRRules.h"
#include "tools/command_line/CommandLine.h"
#include "tools/sliding_levels/HRLevelCheck.h"
#include "tools/sliding_levels/HRLevelGenerator.h"

namespace {

constexpr const char* kDefaultDir = "assets/leltext";

// Returns the exit code 2, so a command can end with return usage() and stay distinct from the 1
// of a failed write or an unsound file.
int usage() {
    std::fprintf(stderr,
                 "usage: sliding_levels generate [--seed N] [--out DIR] | check [DIR] | solve LEVEL [DIR]\n");
    return 2;
}

std::string filePath(const std::string& dir, int n) { return dir + "/level_set_" + std::to_string(n) + ".txt"; }

int generate(int argc, char** argv) {
    sliding::GeneratorOptions options;
    std::string dir = kDefaultDir;
    // Options start at 2, after the program name and the command word.
    for (int i = 2; i < argc; ++i) {
        if (tools::seedOption(argc, argv, &i, &options.seed)) continue;
        if (const char* out = tools::optionValue(argc, argv, &i, "--out")) dir = out;
        else return usage();
    }
    for (int n = sliding::kMinSize; n <= sliding::kMaxSize; ++n) {
        const std::string text = sliding::levelFileText(sliding::generateBoards(n, options));
        const std::string path = filePath(dir, n);
        // A failed write ends the run at once; files already written for smaller sizes stay in
        // place.
        if (!tools::writeOutput("sliding_levels", text, path.c_str())) return 1;
        std::printf("%s: %zu bytes\n", path.c_str(), text.size());
    }
    return 0;
}

int check(const std::string& dir) {
    const tools::Stopwatch clock;
    int faults = 0;
    int lines = 0;
    for (int n = sliding::kMinSize; n <= sliding::kMaxSize; ++n) {
        std::string bytes;
        const std::string path = filePath(dir, n);
        if (!tools::readFile(path, bytes)) {
            std::printf("%s: missing\n", path.c_str());
            // A file that cannot be read counts as one fault, and the remaining sizes are still
            // checked.
            ++faults;
            continue;
        }
        const sliding::FileCheck result = sliding::checkLevelFile(n, bytes);
        lines += result.lines;
        for (const std::string& fault : result.faults) std::printf("%s: %s\n", path.c_str(), fault.c_str());
        faults += static_cast<int>(result.faults.size());
        std::printf("%dx%d: %d lines, %s; difficulty per block of ten:", n, n, result.lines,
                    result.ok() ? "sound" : "UNSOUND");
        // Shows the first entry of each ten, not the block's easiest. Lines that did not parse
        // have no entry, so the tens match the file's blocks only when all lines parsed.
        for (size_t k = 0; k < result.difficulty.size(); k += 10) std::printf(" %d", result.difficulty[k]);
        std::printf(" … %d\n", result.difficulty.empty() ? 0 : result.difficulty.back());
    }
    std::printf("%d lines checked, %d faults, in %.3f s\n", lines, faults, clock.seconds());
    return faults ? 1 : 0;
}

int solve(int argc, char** argv) {
    if (argc < 3) return usage();
    const int level = std::atoi(argv[2]);
    const std::string dir = argc > 3 ? argv[3] : kDefaultDir;
    std::string bytes;
    // The level is tested before the file is read and before level - 1 is made unsigned for the
    // offset below.
    if (!sliding::isLevel(level) || !tools::readFile(filePath(dir, 3), bytes)) return usage();
    const size_t length = static_cast<size_t>(sliding::lineLength(3));
    // The extra 1 is the LF. A 3 x 3 line is nine digits, nine commas and CR, 19 bytes, so level 5
    // starts at byte 20 * 4 = 80.
    const size_t at = (length + 1) * static_cast<size_t>(level - 1);
    if (bytes.size() < at + length) return usage();
    std::vector<int> numbers;
    // Stepping by 2 works because all numbers of a 3 x 3 board have one digit: the digits stand at
    // offsets 0, 2 … 16, and length - 1 leaves out the CR.
    for (size_t k = at; k < at + length - 1; k += 2) numbers.push_back(bytes[k] - '0');
    const auto slides = sliding::ThreeByThree::instance().solve(sliding::screenOrder(3, numbers));
    std::printf("level %d: %zu slides\n", level, slides.size());
    // Columns and rows are printed counting from 0, and each position is the one the tile holds
    // just before its own slide, after all earlier ones.
    for (const auto& s : slides)
        std::printf("  tile at column %d, row %d slides %s\n", s.tile.column, s.tile.row,
                    sliding::directionName(s.direction));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "generate")) return generate(argc, argv);
    // With extra arguments check matches nothing here and falls through to the usage text;
    // generate and solve look at their own arguments.
    if (!std::strcmp(argv[1], "check") && argc <= 3) return check(argc == 3 ? argv[2] : kDefaultDir);
    if (!std::strcmp(argv[1], "solve")) return solve(argc, argv);
    return usage();
}
