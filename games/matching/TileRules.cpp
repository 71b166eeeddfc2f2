/*
 * Answers level, cell and shape questions by lookup and arithmetic, keeping no state between
 * calls. geometryOf is the base: its small flag picks the mapping that cellCentre and cellAt use.
 * Those two mappings must change together, or taps miss their tiles. For levels 50 to 99,
 * moveKindOf supplies the number that shapeOfMoveKind turns into a hole shape.
 */
#include "games/matching/TileRules.h"

#include <cmath>

namespace matching {

// The remainder takes the draw's sign, so a negative one is lifted by n: -7 with n = 5 gives -2,
// then 3. An n of 0 or less returns before the modulo and uses up no draw.
int drawBelow(const TileDraw& draw, int n) {
    if (n <= 0) return 0;
    const int d = draw() % n;
    return d < 0 ? d + n : d;
}

int fractionBelow(const TileDraw& draw, int n) {
    if (n <= 0) return 0;
    const double fraction = static_cast<double>(draw()) / 2147483648.0;
    const int i = static_cast<int>(n * fraction);
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

const char* shapeName(HoleShape shape) {
    switch (shape) {
        case HoleShape::None: return "full";
        case HoleShape::MidR: return "method_mid_r";
        case HoleShape::MidC: return "method_mid_c";
        case HoleShape::MidRC: return "method_mid_rc";
        case HoleShape::Tra: return "method_tra";
        case HoleShape::Mid: return "method_mid";
        case HoleShape::R: return "method_r";
        case HoleShape::C: return "method_c";
        case HoleShape::HalfDown: return "method_half_down";
        case HoleShape::HalfUp: return "method_half_up";
        case HoleShape::HalfMidL: return "method_half_midL";
        case HoleShape::HalfMidR: return "method_half_midR";
        case HoleShape::HalfMid: return "method_half_mid";
    }
    return "?";
}

bool shapeEmpties(HoleShape shape, int x, int y) {
    const bool midRows = y >= 4 && y <= 6;
    const bool midColumns = x == 4 || x == 5;
    // Two mirrored diagonal bands, three cells wide: in row 5 bandL covers columns 3 to 5 and
    // bandR columns 4 to 6.
    const bool bandL = x <= y && y <= x + 2;
    const bool bandR = x + y >= 9 && x + y <= 11;
    switch (shape) {
        case HoleShape::None: return false;
        case HoleShape::MidR: return midRows;
        case HoleShape::MidC: return midColumns;
        case HoleShape::MidRC: return midRows || midColumns;
        case HoleShape::Tra:
            // Empties the border except for the middle of each side; corners pass both tests, and
            // 20 of the 72 cells go.
            return ((y == 1 || y == kWideRows) && !midColumns) || ((x == 1 || x == kWideColumns) && !midRows);
        case HoleShape::Mid: return midRows && x >= 3 && x <= 6;
        case HoleShape::R: return x <= 2 || x >= 7;
        case HoleShape::C: return y <= 2 || y >= 7;
        // Whole-number form of x / y > 4 / 5, the exact opposite of HalfUp: in row 5 this empties
        // columns 5 to 8 and HalfUp columns 1 to 4.
        case HoleShape::HalfDown: return 5 * x > 4 * y;
        case HoleShape::HalfUp: return 5 * x <= 4 * y;
        case HoleShape::HalfMidL: return bandL;
        case HoleShape::HalfMidR: return bandR;
        case HoleShape::HalfMid: return bandL || bandR;
    }
    return false;
}

// The order differs from the enum's, so a pick must not be cast to a shape: pick 7 is the full
// board.
HoleShape shapeOfPick(int k) {
    static const HoleShape picks[kShapeCount] = {
        HoleShape::MidR,     HoleShape::MidC,   HoleShape::MidRC,    HoleShape::Tra,      HoleShape::Mid,
        HoleShape::R,        HoleShape::C,      HoleShape::None,     HoleShape::HalfDown, HoleShape::HalfUp,
        HoleShape::HalfMidL, HoleShape::HalfMidR, HoleShape::HalfMid,
    };
    return k >= 0 && k < kShapeCount ? picks[k] : HoleShape::None;
}

HoleShape randomModel(int n) {
    if (n <= 1) return HoleShape::MidC;
    switch (n) {
        case 2: return HoleShape::None;
        case 3: return HoleShape::Mid;
        case 4: return HoleShape::HalfMidR;
        case 5: return HoleShape::HalfMid;
        default: return HoleShape::Tra;
    }
}

HoleShape shapeOfMoveKind(int moveKind, int r) {
    switch (moveKind) {
        case 1:
        // With r from 1 to 6, four draws in six cut the board and two leave it full.
        case 3: return r <= 4 ? HoleShape::HalfDown : HoleShape::None;
        case 2:
        case 4: return r <= 4 ? HoleShape::HalfUp : HoleShape::None;
        case 5:
        case 6:
        case 7:
        case 8: return randomModel(r);
        case 9: return HoleShape::Tra;
        default: return HoleShape::None;
    }
}

const HoleShape* allShapes() {
    static const HoleShape shapes[kShapeCount] = {
        HoleShape::None,     HoleShape::MidR,     HoleShape::MidC,     HoleShape::MidRC,  HoleShape::Tra,
        HoleShape::Mid,      HoleShape::R,        HoleShape::C,        HoleShape::HalfDown, HoleShape::HalfUp,
        HoleShape::HalfMidL, HoleShape::HalfMidR, HoleShape::HalfMid,
    };
    return shapes;
}

BoardGeometry geometryOf(int level) {
    if (level <= 10) return {5, 7, 6, true};
    if (level <= 49) return {kWideColumns, kWideRows, 8, false};
    if (level <= 99) return {kWideColumns, kWideRows, 9, false};
    return {kWideColumns, kWideRows, 11, false};
}

int moveKindOf(int level) {
    if (level < 50 || level > 99) return 0;
    const int k = level % 10;
    // Level 57 gives 7 and level 60 gives 10, which keeps 0 free to mean no move.
    return k == 0 ? 10 : k;
}

engine::Vec2 index3Screen(TileCell cell) { return {65.f * cell.x + 60.f, 65.f * cell.y + 70.f}; }
engine::Vec2 index2Screen(TileCell cell) { return {55.f * cell.x + 23.f, 55.f * cell.y + 80.f}; }

engine::Vec2 cellCentre(int level, TileCell cell) {
    return geometryOf(level).small ? index3Screen(cell) : index2Screen(cell);
}

namespace {
TileCell cellOrOrigin(int x, int y) {
    // (0, 0) lies on the outer ring and equals a default TileCell, which TileRun reads as no
    // selection.
    if (x < 0 || x > kGridColumns - 1 || y < 0 || y > kGridRows - 1) return {0, 0};
    return {x, y};
}
}  // namespace

// Rounding up makes each column a half-open span that includes its right edge: column 2 takes x
// above 175 up to 240, with its picture centred at 190.
TileCell screen3Index(engine::Vec2 p) {
    return cellOrOrigin(static_cast<int>(std::ceil((p.x - 110.f) / 65.f)),
                        static_cast<int>(std::ceil((p.y - 120.f) / 65.f)));
}

TileCell screen2Index(engine::Vec2 p) {
    return cellOrOrigin(static_cast<int>(std::ceil((p.x - 45.f) / 55.f)),
                        static_cast<int>(std::ceil((p.y - 102.f) / 55.f)));
}

TileCell cellAt(int level, engine::Vec2 point) {
    return geometryOf(level).small ? screen3Index(point) : screen2Index(point);
}

// Unique in the grid because x stays below 10: (3, 4) gives 43, and the largest tag, 109, is far
// below the 10000 where the squares start.
int genSpriteTag(TileCell cell) { return cell.x + 10 * cell.y; }
int onlyOneTag(TileCell cell) { return 10000 + cell.x + 10 * cell.y; }

// Above level 400 the previous drain comes back as it is, without a second doubling. At level 20
// the 61 points from 93 to 32 last 61 ticks, or 31 in the fast mode without bonuses.
float drainOf(int level, int mode, float previous) {
    float drain;
    if (level <= 10) drain = 1.34f;
    else if (level <= 50) drain = 1.0f;
    else if (level <= 100) drain = 0.8f;
    else if (level <= kLevelCount) drain = 0.7f;
    else return previous;
    return mode == kFast ? 2.f * drain : drain;
}

int reliveStep(int level) {
    if (level <= 50) return 4;
    if (level <= 100) return 3;
    return 0;
}

int reliveKinds(int level) {
    if (level <= 10) return 5;
    if (level <= 50) return 7;
    return 8;
}

int levelAfterWin(int level) { return level >= kLevelCount ? kLevelCount : level + 1; }

char kindLetter(int kind) {
    if (kind == 0) return '.';
    if (kind >= 1 && kind <= 9) return static_cast<char>('0' + kind);
    if (kind == 10) return 'a';
    return '?';
}

int letterKind(char letter) {
    if (letter == '.') return 0;
    if (letter >= '1' && letter <= '9') return letter - '0';
    if (letter == 'a') return 10;
    return -1;
}

std::string cellText(TileCell cell) {
    return "(" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")";
}

}  // namespace matching
