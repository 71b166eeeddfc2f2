#include "tools/sliding_levels/HRLevelGenerator.h"

#include <algorithm>
#include <random>
#include <set>

#include "tools/sliding_levels/HRLevelCheck.h"

namespace sliding {

namespace {

// Draws from the seeded engine by plain remainder, so the files are the same
// with every standard library.
class Walker {
public:
    explicit Walker(uint32_t seed) : _engine(seed) {}
    int below(int bound) { return static_cast<int>(_engine() % static_cast<uint32_t>(bound)); }

private:
    std::mt19937 _engine;
};

Direction opposite(Direction d) {
    switch (d) {
        case Direction::Left: return Direction::Right;
        case Direction::Right: return Direction::Left;
        case Direction::Down: return Direction::Up;
        case Direction::Up: return Direction::Down;
    }
    return d;
}

// One step of the walk: a tile next to the blank slides into it, never the
// one that just came back.
void step(HRBoard& board, Walker& walker, Direction& last, bool& first) {
    const HRCell blank = board.findBlank();
    const int n = board.size();
    Direction options[4];
    int count = 0;
    const auto allow = [&](bool possible, Direction d) {
        if (possible && (first || d != opposite(last))) options[count++] = d;
    };
    allow(blank.column < n - 1, Direction::Left);
    allow(blank.column > 0, Direction::Right);
    allow(blank.row < n - 1, Direction::Down);
    allow(blank.row > 0, Direction::Up);
    const Direction d = options[walker.below(count)];
    board.shift(d, 1);
    last = d;
    first = false;
}

int difficultyOf(const HRBoard& board) {
    const std::vector<int> screen = screenOrder(board.size(), board.numbers());
    return board.size() == 3 ? ThreeByThree::instance().distance(screen)
                             : manhattanLinearConflict(board.size(), screen);
}

}  // namespace

int walkLength(int n, int levelIndex) {
    // From a few moves on level 1 to a well-mixed board on level 100.
    const int shortest = 2 * n;
    const int longest = n == 3 ? 60 : 12 * n * n;
    return shortest + (longest - shortest) * levelIndex / 99;
}

std::vector<HRBoard> generateBoards(int n, const GeneratorOptions& options) {
    Walker walker(options.seed * 31u + static_cast<uint32_t>(n));
    struct Made {
        HRBoard board;
        int difficulty;
        int order;
    };
    std::vector<Made> made;
    std::set<std::vector<int>> seen;
    for (int k = 0; k < kLevelCount; ++k) {
        HRBoard board = HRBoard::goal(n);
        Direction last = Direction::Left;
        bool first = true;
        for (int s = 0; s < walkLength(n, k); ++s) step(board, walker, last, first);
        // A walk that came back to the goal or to an earlier board goes on.
        while (board.hadOver() || seen.count(board.numbers())) step(board, walker, last, first);
        seen.insert(board.numbers());
        made.push_back({board, difficultyOf(board), k});
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const Made& a, const Made& b) { return a.difficulty < b.difficulty; });
    std::vector<HRBoard> boards;
    for (const Made& m : made) boards.push_back(m.board);
    return boards;
}

std::string levelFileText(const std::vector<HRBoard>& boards) {
    std::string text;
    for (const HRBoard& board : boards) {
        for (int number : board.numbers()) text += std::to_string(number) + ",";
        text += "\r\n";
    }
    return text;
}

}  // namespace sliding
