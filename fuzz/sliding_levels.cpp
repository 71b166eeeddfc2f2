// Fuzzes the sliding puzzle's level-file reader. The first byte picks the
// board size (3 … 10, its low bits) and how the rest is read (its top bit):
// as a whole level file, or as one line that is repeated as the file's 100
// lines with a line feed after each. The second byte picks the level, also
// outside 1 … 100. A level the reader accepts must be a permutation of
// 0 … N·N − 1 whose decimal writing, each number with its comma, then CR, is
// exactly the line's bytes; a refusal must say what was wrong.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "games/sliding/HRLevelFile.h"
#include "games/sliding/HRRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int n = sliding::kMinSize + (data[0] & 7);
    const bool oneLine = (data[0] & 0x80) != 0;
    const int level = static_cast<int>(data[1]) - 20;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string file;
    if (oneLine) {
        for (int k = 0; k < sliding::kLevelCount; ++k) file += rest + "\n";
    } else {
        file = rest;
    }

    const sliding::LevelLine line = sliding::readLevelLine(file, n, level);
    if (!line.ok()) {
        if (line.detail.empty() || !line.numbers.empty()) std::abort();
        return 0;
    }
    if (!sliding::isLevel(level)) std::abort();
    const int cells = n * n;
    if (static_cast<int>(line.numbers.size()) != cells) std::abort();
    std::vector<bool> seen(static_cast<size_t>(cells), false);
    std::string written;
    for (int v : line.numbers) {
        if (v < 0 || v >= cells || seen[static_cast<size_t>(v)]) std::abort();
        seen[static_cast<size_t>(v)] = true;
        written += std::to_string(v) + ",";
    }
    written += "\r";
    const size_t length = static_cast<size_t>(sliding::lineLength(n));
    if (written != file.substr((length + 1) * static_cast<size_t>(level - 1), length)) std::abort();
    return 0;
}
