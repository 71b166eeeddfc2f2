#pragma once
// The play-out check of the tile-matching rules: a board of a geometry is
// dealt, then played to the end the way a player who always takes the pair
// the hint would take plays it (a dead board is reshuffled, as the free hint
// does), with every after-match step of the mode. After each step the check
// asserts that no tile was lost or made (only the steps that add tiles add
// them), that the board keeps to its rectangle, and that the stand-in
// pictures, moved by the same steps as the play layer's sprites, stand on
// exactly the tiles with their kinds and tags. A board must empty within a
// bound of steps.
#include <cstdint>
#include <string>
#include <vector>

#include "games/matching/TileRules.h"

namespace matching {

struct PlayoutCase {
    int mode = kHistory;
    int level = 1;
    bool forcedShape = false;  // deal this shape instead of drawing one
    HoleShape shape = HoleShape::None;
    uint32_t seed = 1;
    bool useHint = false;      // take pairs through the hint prop (counts actionCount)
    std::string name() const;
};

struct PlayoutResult {
    bool ok = false;
    std::string problem;  // the first fault found, with the board
    int pairs = 0;        // pairs removed
    int reshuffles = 0;   // dead boards reshuffled by the player
    int added = 0;        // tiles added by the rescue and the relive mode
    int jumps = 0;        // rescues that made 4 or 6 tiles jump
    int partners = 0;     // lone tiles given a partner
};

// Bounds of one board: pairs removed and reshuffles of dead boards.
constexpr int kMaxPairs = 400;
constexpr int kMaxReshuffles = 2000;

PlayoutResult playOut(const PlayoutCase& c);

// Every geometry (5 × 7, each hole shape, full boards of 8 and 10 kinds),
// every move kind with each of its shapes, four modes, `seeds` seeds from
// `firstSeed` (odd ones take their pairs through the hint), and, per seed, a
// board dealt by initMap itself on a level of each range.
std::vector<PlayoutCase> playoutCases(int seeds, uint32_t firstSeed = 1);

struct PlayoutSummary {
    int boards = 0;
    int failures = 0;
    long long pairs = 0;
    long long reshuffles = 0;
    int mostPairs = 0;
    int mostReshuffles = 0;
    long long jumps = 0;
    long long partners = 0;
    std::vector<std::string> problems;  // the first few, each with its case
};
PlayoutSummary checkPlayouts(const std::vector<PlayoutCase>& cases, size_t keepProblems = 5);

}  // namespace matching
