/*
 * Turns codes, touches and random draws into board sizes, cells, directions and tile values. The
 * functions keep no state, so equal arguments give equal results. A cell or band lookup that
 * misses gives -1, which callers must test before indexing.
 */
#include "games/merge/TowRules.h"

#include <cmath>

namespace merge {

SideOfCode sideOfCode(int code) {
    switch (code) {
        case kFourCode: return {4, true};
        case kFiveCode: return {5, true};
        case kSixCode: return {6, true};
        default: return {4, false};
    }
}

int newGameValue(int side) {
    switch (side) {
        case 5: return kFiveNewGame;
        case 6: return kSixNewGame;
        default: return kFourNewGame;
    }
}

float boardSide(float visibleWidth) { return visibleWidth - kBoardMargin; }

bool onBoardSquare(TowPoint p, float side) {
    return p.x >= kBoardX && p.x <= kBoardX + side && p.y >= kBoardY && p.y <= kBoardY + side;
}

int boardCell(float coordinate, float origin, float cellSide, int cells) {
    const float d = coordinate - origin;
    // Written as a negation so that a NaN coordinate also gives -1 instead of reaching the cast.
    if (!(d >= 0) || cellSide <= 0) return -1;
    const int cell = static_cast<int>(std::floor(d / cellSide));
    // The far edge is no cell, though onBoardSquare() accepts it: 500 / 100 is 5 on a board of 5.
    return cell < cells ? cell : -1;
}

Direction swipeDirection(TowPoint begin, TowPoint end) {
    const float dx = begin.x - end.x;
    const float dy = begin.y - end.y;
    // A tie goes to the vertical branch.
    if (std::fabs(dx) > std::fabs(dy)) return dx + kSwipeBias > 0 ? Direction::Left : Direction::Right;
    return dy + kSwipeBias > 0 ? Direction::Down : Direction::Up;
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

int drawModulo(int draw, int m) {
    const int d = draw % m;
    // C++ remainders take the dividend's sign: -1 % 3 is -1, which becomes 2.
    return d < 0 ? d + m : d;
}

int spawnValue(int draw) {
    // rand() · 2^-31 · 10 < 9, in doubles as the fraction is formed.
    const double fraction = static_cast<double>(draw) / 2147483648.0;
    // Draws up to 1932735283 give 2.
    return fraction * 10 < 9 ? 2 : 4;
}

int dealValue(int draw) {
    static constexpr int kValues[3] = {2, 4, 8};
    return kValues[drawModulo(draw, 3)];
}

int refillValue(int draw) {
    const int d = drawModulo(draw, 10);
    if (d <= 5) return 2;
    return d <= 8 ? 4 : 8;
}

int bandColumn(float x) {
    const int i = static_cast<int>(x);  // toward zero
    if (i <= 125) return 0;
    // 126 gives 100 / 100 = 1 and 525 gives 499 / 100 = 4.
    return i <= 525 ? (i - 26) / 100 : -1;
}

int bandRow(float y) {
    const int i = static_cast<int>(y);
    if (i <= 295) return 0;
    return i <= 695 ? (i - 196) / 100 : -1;
}

int groupScore(int groupSize, int value) { return (groupSize - 1) * value; }

}  // namespace merge
