/*
 * Holds the arithmetic and lookups behind scores, targets, bonuses and board letters, without
 * state. Values outside a range get a defined result instead of an error.
 */
#include "games/stars/StarRules.h"

#include <climits>

namespace stars {

int minGroupSize(StarMode mode) { return mode == StarMode::Classic ? 2 : 3; }

int groupScore(int n) {
    if (n <= 0) return 0;
    // One of n and n − 1 is even, so the halving is exact: n = 4 gives 20 + 60 = 80.
    return 5 * n + 10 * n * (n - 1) / 2;
}

// A group of 3 shows 25, 15 and 5, together 45, which is groupScore(3).
int starValueLabel(int n, int k) { return 10 * (n - k + 1) - 5; }

int colourFromDraw(int d) { return d == 0 ? kYellow : d - 1; }

int getScoreByLevel(int level) {
    if (level <= 1) return 1000;
    if (level == 2) return 2500;
    // Level 3 needs 5500 and level 10 needs 23000; level 11 then jumps to 31000.
    if (level <= 10) return 3000 + 2500 * (level - 2);
    // A level read from a damaged save can be huge: the target stops at the
    // largest int rather than wrapping round.
    const long long target = 27000LL + 4000LL * (level - 10);
    return target > INT_MAX ? INT_MAX : static_cast<int>(target);
}

int endBonus(int starsLeft) {
    if (starsLeft < 0 || starsLeft >= kBonusStarsLeft) return 0;
    return 2000 - 20 * starsLeft * starsLeft;
}

namespace {
constexpr char kLetters[kColourCount + 1] = {'B', 'G', 'P', 'R', 'Y', '?'};
}

char colourLetter(int colour) {
    if (colour < 0) return kEmptyLetter;
    return kLetters[colour < kColourCount ? colour : kColourCount];
}

int colourOfLetter(char letter) {
    // The loop stops before '?', so a cell written as '?' reads back as empty.
    for (int colour = 0; colour < kColourCount; ++colour)
        if (kLetters[colour] == letter) return colour;
    return -1;
}

}  // namespace stars
