/*
 * Turns plain arguments into the sliding puzzle's limits, file lengths, solved order, touch
 * readings and result choices. The functions keep no state and touch neither store nor screen, so
 * they may be called in any order. Range checks lean on the constants of the header, and
 * fileLength and lineLength share one definition of a level line.
 */
#include "games/sliding/HRRules.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sliding {

int clampSize(int n) { return std::max(kMinSize, std::min(kMaxSize, n)); }

bool isSize(int n) { return n >= kMinSize && n <= kMaxSize; }

bool isLevel(int level) { return level >= 1 && level <= kLevelCount; }

int lineLength(int n) {
    if (!isSize(n)) return 0;
    int length = 1;  // the carriage return
    // For n = 4 the ten one-digit numbers with their commas give 20 and the six two-digit ones 18,
    // which with the carriage return makes 39.
    for (int k = 0; k < n * n; ++k) length += static_cast<int>(std::to_string(k).size()) + 1;
    return length;
}

int fileLength(int n) { return kLevelCount * (lineLength(n) + 1); }

int goalNumber(int n, int column, int row) {
    // The blank's cell needs its own answer: for n = 3 the formula below would give 9 there, a
    // number no tile has.
    if (column == n - 1 && row == 0) return 0;
    return (n - 1 - row) * n + column + 1;
}

const char* directionName(Direction d) {
    switch (d) {
        case Direction::Left: return "left";
        case Direction::Right: return "right";
        case Direction::Down: return "down";
        case Direction::Up: return "up";
    }
    return "?";
}

Gesture readGesture(float startX, float startY, float endX, float endY, float boardX, float boardY, float cell,
                    int n) {
    Gesture g;
    // The cell of the start; a start on the board's right or top edge lies
    // one cell past the last, so it is kept on the board.
    const auto cellOf = [&](float offset) {
        const int index = static_cast<int>(std::trunc(offset / cell));
        return std::max(0, std::min(n - 1, index));
    };
    g.column = cellOf(startX - boardX);
    g.row = cellOf(startY - boardY);
    const float dx = startX - endX;
    const float dy = startY - endY;
    g.counted = std::fabs(dx) != std::fabs(dy);
    // A tie falls to the second branch, so an exact diagonal is read as down or up even though it
    // is not counted.
    if (std::fabs(dx) > std::fabs(dy)) {
        g.direction = endX < startX + 5 ? Direction::Left : Direction::Right;
    } else {
        g.direction = endY < startY + 5 ? Direction::Down : Direction::Up;
    }
    return g;
}

float labelScale(int n) {
    if (n == 7) return 0.65f;
    if (n == 8) return 0.55f;
    if (n >= 9) return 0.45f;
    return 1.0f;
}

bool clockShrunk(int seconds) { return seconds >= kClockShrinkSeconds; }

int bestAfter(int best, int seconds) {
    // Zero stands for no time yet, and left as it is it would win as the smallest.
    if (best == 0) best = seconds;
    return seconds < best ? seconds : best;
}

// Equal times count as a new best, which is what a solve finds when its own time has already been
// stored as the best.
bool isNewBest(int seconds, int best) { return !(best < seconds); }

int mapCurrentLevel(int unlocked) { return std::max(1, std::min(kLevelCount, unlocked)); }

int lastPassedLevel(int unlocked) { return std::max(0, std::min(kLevelCount, unlocked - 1)); }

bool hasNextLevel(int level) { return level < kLevelCount; }

}  // namespace sliding
