/*
 * Converts between board cells and screen points, and judges touches against the lines of play.
 * cellCentre and cellOf share the 47-point row pitch and the 26-point shift of odd rows, so a
 * change to one needs the same change in the other.
 */
#include "games/bubbles/BubbleRules.h"

#include <cmath>

namespace bubbles {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool isColour(int type) { return type >= 1 && type <= kColourCount; }

int colourFromDraw(int draw) { return draw % kColourCount + 1; }

// The fraction must stay below 1: 0.99 gives trunc(7.93) = 7, while 1.0 would give 8, which is
// kColorBubble.
int colourFromFraction(double fraction) { return static_cast<int>(fraction * kColourCount + 1); }

bool inBoard(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }

bool isUsableCell(int row, int column) {
    return inBoard(row, column) && !(!isEvenRow(row) && column == kColumns - 1);
}

engine::Vec2 cellCentre(int row, int column) {
    const double x = 27.0 * (2 * column + 1) + (isEvenRow(row) ? 0 : 26);
    const double y = 0.88 * kHeight - 47.0 * row - 26;
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

BubbleCell cellOf(engine::Vec2 point) {
    // Casts truncate toward zero, so points just above row 0 still count as row 0.
    const int row = static_cast<int>((0.88 * kHeight - point.y) / 47.0);
    const int column = static_cast<int>((point.x - 26.0 * (row % 2)) / 54.0);
    return BubbleCell{row, column};
}

std::vector<BubbleCell> neighbours(BubbleCell cell) {
    const int r = cell.row, c = cell.column;
    // Even rows lean left (c − 1, c), odd rows right (c, c + 1).
    const int left = isEvenRow(r) ? c - 1 : c;
    const BubbleCell all[6] = {{r - 1, left}, {r - 1, left + 1}, {r + 1, left},
                               {r + 1, left + 1}, {r, c - 1},       {r, c + 1}};
    std::vector<BubbleCell> out;
    out.reserve(6);
    // Drops candidates off the board: cell (2, 0) keeps (1, 0), (3, 0) and (2, 1). The test is
    // inBoard, so an odd row's tenth cell can be returned.
    for (const BubbleCell& n : all)
        if (inBoard(n)) out.push_back(n);
    return out;
}

double ceilingY() { return 0.88 * kHeight - 26; }

double deadLineY() { return 0.33 * kHeight; }

bool inAimingBand(engine::Vec2 touch) { return touch.y > 0.33 * kHeight && touch.y < 0.88 * kHeight; }

bool inSwapZone(engine::Vec2 touch) { return touch.y <= 0.33 * kHeight && touch.x <= 200; }

Aim aimToward(engine::Vec2 touch) {
    Aim aim;
    aim.direction = (touch - kReadyPosition).getNormalized();
    // At the sideways limit of 0.9 the upward part is about 0.44, so the flattest valid shot
    // climbs at about 26 degrees.
    aim.valid = aim.direction.x >= -0.9f && aim.direction.x <= 0.9f && aim.direction != engine::Vec2() &&
                aim.direction.y > 0;
    return aim;
}

float rotationToward(engine::Vec2 touch, engine::Vec2 from) {
    const engine::Vec2 d = touch - from;
    return static_cast<float>(std::atan2(d.x, d.y) * 180.0 / kPi);
}

}  // namespace bubbles
