/*
 * Plays a shot on a grid of cell types. The caller passes one BubbleShot through update until
 * contact, then to correctReadyPosition, which stores its type in an empty cell, and gives that
 * cell to readyAction to remove bubbles. Cells change at once, while the returned lists keep the
 * old types and fade times for showing it afterwards. _popDelay outlives each call: a group search
 * resets it, pop raises it, and a bomb uses whatever value it finds.
 */
#include "games/bubbles/BubbleBoard.h"

#include <algorithm>
#include <cfloat>

#include "games/bubbles/BubbleLevelData.h"

namespace bubbles {

namespace {

char letterOf(int type) {
    if (isColour(type)) return static_cast<char>('0' + type);
    if (type == kColorBubble) return 'C';
    if (type == kBomb) return 'B';
    return '.';
}

int typeOfLetter(char ch) {
    if (ch >= '1' && ch <= '7') return ch - '0';
    if (ch == 'C') return kColorBubble;
    if (ch == 'B') return kBomb;
    return kNone;
}

// The nearest cell to `p` among the empty usable cells of rows r0 … r1 and
// columns c0 … c1, scanning rows top to bottom and each row left to right;
// a later cell must be strictly nearer to win. False when none qualifies.
bool nearestEmpty(const int (&cells)[kRows][kColumns], engine::Vec2 p, int r0, int r1, int c0, int c1,
                  BubbleCell& best) {
    float bestDistance = FLT_MAX;
    bool found = false;
    // The bounds are clamped, so a caller's window may run past the edge: rows 10 to 13 are
    // scanned as 10 and 11. `best` keeps its old value when nothing is found.
    for (int r = std::max(r0, 0); r <= std::min(r1, kRows - 1); ++r) {
        for (int c = std::max(c0, 0); c <= std::min(c1, kColumns - 1); ++c) {
            if (cells[r][c] != kNone || !isUsableCell(r, c)) continue;
            const float distance = cellCentre(r, c).distance(p);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = BubbleCell{r, c};
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

BubbleBoard::BubbleBoard() {
    // The cell array has no initial value of its own, so the constructor must fill it.
    for (auto& row : _cells) std::fill(std::begin(row), std::end(row), kNone);
}

BubbleBoard BubbleBoard::fromPicture(const std::vector<std::string>& rows) {
    BubbleBoard board;
    for (int r = 0; r < static_cast<int>(rows.size()) && r < kRows; ++r) {
        std::string line = rows[r];
        // One leading blank is the indent. A second one would be read as an empty cell.
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
        for (int c = 0; c < static_cast<int>(line.size()) && c < kColumns; ++c) board.set(r, c, typeOfLetter(line[c]));
    }
    return board;
}

std::vector<std::string> BubbleBoard::picture() const {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) {
        std::string line = isEvenRow(r) ? "" : " ";
        const int width = (!isEvenRow(r) && _cells[r][kColumns - 1] == kNone) ? kColumns - 1 : kColumns;
        for (int c = 0; c < width; ++c) line += letterOf(_cells[r][c]);
        rows.push_back(line);
    }
    return rows;
}

std::string BubbleBoard::pictureText() const {
    std::string text;
    for (const std::string& row : picture()) text += row + "\n";
    return text;
}

int BubbleBoard::at(int row, int column) const { return inBoard(row, column) ? _cells[row][column] : kNone; }

void BubbleBoard::set(int row, int column, int type) {
    if (inBoard(row, column)) _cells[row][column] = type;
}

int BubbleBoard::count() const {
    int n = 0;
    for (const auto& row : _cells)
        for (int type : row) n += type != kNone;
    return n;
}

bool BubbleBoard::operator==(const BubbleBoard& o) const {
    // Compares the cells as one flat run; the fade time does not count towards equality.
    return std::equal(&_cells[0][0], &_cells[0][0] + kRows * kColumns, &o._cells[0][0]);
}

std::vector<PlacedBubble> BubbleBoard::initTheBoard(int layout, const BubbleDraw& draw) {
    *this = BubbleBoard();
    std::vector<PlacedBubble> placed;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!isUsableCell(r, c)) continue;
            const int value = layoutValue(layout, r, c);
            if (value == 0) continue;
            // A draw is used up only for a random cell, so the order of the scan decides which
            // cell gets which draw.
            const int type = value == kRandomColour ? colourFromDraw(draw()) : value;
            _cells[r][c] = type;
            placed.push_back(PlacedBubble{BubbleCell{r, c}, type});
        }
    }
    return placed;
}

bool BubbleBoard::isPass() const {
    // Row 0 alone proves the whole board empty only after downBubble has taken off what no longer
    // hangs from it.
    return std::all_of(std::begin(_cells[0]), std::end(_cells[0]), [](int type) { return type == kNone; });
}

std::vector<engine::Vec2> BubbleBoard::auxiliaryLine(engine::Vec2 real) const {
    std::vector<engine::Vec2> dots;
    // A direction that does not climb would never reach the ceiling.
    if (!(real.y > 0)) return dots;
    engine::Vec2 p = kReadyPosition + real * kGuideStep;
    // The direction's y stays positive, so the point climbs until the ceiling ends the loop at the
    // latest. The tests come before the step, so the point that stops the line is already in the
    // list.
    for (;;) {
        if (p.y >= ceilingY()) break;
        bool nearBubble = false;
        for (int r = 0; r < kRows && !nearBubble; ++r)
            for (int c = 0; c < kColumns && !nearBubble; ++c)
                nearBubble = _cells[r][c] != kNone && cellCentre(r, c).distance(p) <= kGuideReach;
        if (nearBubble) break;
        // Stepping back with x negated returns to the x before the wall zone, so the direction
        // does not flip again at once.
        if (p.x <= kGuideWallGap || p.x >= kWidth - kGuideWallGap) real.x = -real.x;
        p += real * kGuideStep;
        dots.push_back(p);
    }
    return dots;
}

FlightStep BubbleBoard::update(BubbleShot& shot, const BubbleFraction& fraction) const {
    FlightStep step;
    const float x = shot.position.x;
    // The walls are tested before the move, so a shot can pass the limit by up to one step and is
    // turned back on the next frame.
    if (x + kRightWallGap > kWidth || x - kLeftWall < 0) {
        shot.real.x = -shot.real.x;
        step.bounced = true;
    }
    shot.position += shot.real * kFlightStep;
    const int typeBefore = shot.type;
    step.contact = checCollideBoard(shot, fraction);
    step.recoloured = shot.type != typeBefore;
    // With a zero direction, a further update would leave the shot where it hit.
    if (step.contact) shot.real = engine::Vec2();
    return step;
}

bool BubbleBoard::checCollideBoard(BubbleShot& shot, const BubbleFraction& fraction) const {
    const engine::Vec2 p = shot.position;
    if (p.y < deadLineY()) return false;
    if (p.y > ceilingY()) {
        // The colour is fixed before the snap stores the type, so the group search later matches a
        // real colour. A colour bubble that makes contact below the ceiling keeps its own type.
        if (shot.type == kColorBubble) shot.type = colourFromFraction(fraction());
        shot.ceilingHit = true;
    } else {
        shot.ceilingHit = false;
    }
    // A shot at (100, 500) looks into the cells at (100, 526), (74, 500) and (126, 500); nothing
    // is probed below it.
    const engine::Vec2 probes[3] = {{p.x, p.y + 26}, {p.x - 26, p.y}, {p.x + 26, p.y}};
    for (const engine::Vec2& probe : probes) {
        if (hasBubble(cellOf(probe))) return true;
        // At the ceiling the first probe settles it, whatever it found.
        if (shot.ceilingHit) return true;
    }
    return false;
}

SnapResult BubbleBoard::correctReadyPosition(const BubbleShot& shot) {
    SnapResult result;
    const BubbleCell at = cellOf(shot.position);
    // The window reaches one row up and two down, and the same for columns: a shot in row 5,
    // column 4 searches rows 4 to 7 and columns 3 to 6.
    const int r0 = std::max(at.row - 1, 0);
    const int c0 = std::max(at.column - 1, 0);
    // A full window falls back to the nearest empty cell of the whole board.
    result.placed = nearestEmpty(_cells, shot.position, r0, r0 + 3, c0, c0 + 3, result.cell) ||
                    nearestEmpty(_cells, shot.position, 0, kRows - 1, 0, kColumns - 1, result.cell);
    if (!result.placed) {
        result.gameOver = true;
        return result;
    }
    set(result.cell, shot.type);
    // The bubble is already stored at this point, so a game lost at the dead line still shows it
    // on the board.
    if (cellCentre(result.cell).y <= deadLineY()) {
        result.gameOver = true;
        return result;
    }
    result.nudges = moveTheBubble(result.cell, shot.position);
    return result;
}

std::vector<BubbleNudge> BubbleBoard::moveTheBubble(BubbleCell cell, engine::Vec2 from, int d) const {
    bool moved[kRows][kColumns] = {};
    std::vector<BubbleNudge> out;
    nudge(cell, from, d, moved, out);
    return out;
}

void BubbleBoard::nudge(BubbleCell cell, engine::Vec2 from, int d, bool (&moved)[kRows][kColumns],
                        std::vector<BubbleNudge>& out) const {
    // Pushes run 20, 15, 10, 5 and stop at 0. The first visit counts, not the shortest way: if two
    // neighbours of the snapped cell touch, the second may be reached through the first and get 10
    // instead of 15.
    if (d <= 1 || !hasBubble(cell) || moved[cell.row][cell.column]) return;
    moved[cell.row][cell.column] = true;
    out.push_back(BubbleNudge{cell, (cellCentre(cell) - from).getNormalized() * static_cast<float>(d)});
    for (const BubbleCell& next : neighbours(cell)) nudge(next, from, d - 5, moved, out);
}

BubblePop BubbleBoard::pop(BubbleCell cell) {
    // The time grows before it is used, so the first pop after a reset to 0.1 fades over 0.15. The
    // type is read from the board, so callers must clear the cell afterwards, not before.
    _popDelay += 0.05f;
    return BubblePop{cell, at(cell), _popDelay};
}

void BubbleBoard::findTheSameBubble(BubbleCell cell, int type, bool (&same)[kRows][kColumns], int& sameCount,
                                    std::vector<BubblePop>& earlyPops) {
    if (!inBoard(cell) || at(cell) == kNone || at(cell) != type || same[cell.row][cell.column]) return;
    // Marking before the recursion keeps two touching bubbles from searching each other without
    // end.
    same[cell.row][cell.column] = true;
    ++sameCount;
    for (const BubbleCell& next : neighbours(cell)) findTheSameBubble(next, type, same, sameCount, earlyPops);
    // This runs on the way back from the neighbours. In a straight chain of five searched from one
    // end, the count is 5 before any call returns, so all five are listed, the farthest first. A
    // branch that finishes while the count is 4 or less is not listed.
    if (sameCount > 4) earlyPops.push_back(pop(cell));
}

std::vector<BubblePop> BubbleBoard::bubbleBlast(BubbleCell cell) {
    std::vector<BubblePop> blasts;
    // The types are recorded before the cells are cleared. A bomb among the neighbours is removed
    // like any other bubble and does not set off its own blast.
    blasts.push_back(BubblePop{cell, at(cell), _popDelay});
    set(cell, kNone);
    for (const BubbleCell& next : neighbours(cell)) {
        if (!hasBubble(next)) continue;
        blasts.push_back(BubblePop{next, at(next), _popDelay});
        set(next, kNone);
    }
    return blasts;
}

ShotResult BubbleBoard::readyAction(BubbleCell cell) {
    ShotResult result;
    result.cell = cell;
    result.type = at(cell);
    if (result.type == kBomb) {
        result.blasts = bubbleBlast(cell);
    } else if (result.type != kNone) {
        bool same[kRows][kColumns] = {};
        int sameCount = 0;
        // The reset must precede the search, since early pops already raise the time. For a
        // straight chain of five from one end they take 0.15 to 0.35, and the pop pass goes on
        // from 0.4 to 0.6.
        _popDelay = 0.1f;
        findTheSameBubble(cell, result.type, same, sameCount, result.earlyPops);
        result.groupSize = sameCount;
        if (sameCount >= 3) {
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < kColumns; ++c) {
                    if (!same[r][c]) continue;
                    result.pops.push_back(pop(BubbleCell{r, c}));
                    _cells[r][c] = kNone;
                }
            }
        }
    }
    // The fall test reads the cells, so it has to follow the blasts and pops. It also runs when
    // the group was too small to pop.
    result.falls = downBubble();
    result.cleared = isPass();
    return result;
}

BubbleBoard::Hanging BubbleBoard::checkDownBubble() const {
    Hanging hanging;
    auto& pass = hanging.cell;
    auto mark = [&](int r, int c) {
        if (inBoard(r, c) && _cells[r][c] != kNone) pass[r][c] = true;
    };
    // A hanging bubble holds up the two cells below it (by its row's lean).
    auto markBelow = [&](int r, int c) {
        if (r >= kRows - 1) return;
        // In an even row, (0, 4) holds up (1, 3) and (1, 4); in an odd row, (1, 4) holds up (2, 4)
        // and (2, 5).
        if (isEvenRow(r)) {
            if (c > 0) mark(r + 1, c - 1);
            mark(r + 1, c);
        } else {
            mark(r + 1, c);
            if (c < kColumns - 1) mark(r + 1, c + 1);
        }
    };
    for (int c = 0; c < kColumns; ++c) mark(0, c);
    // Marks go sideways or down, so a row has received all support from above before its own turn.
    // Both sweeps are needed: if cells 2, 3 and 4 are filled and only 4 is held from above, the
    // second sweep carries the mark to 3 and then 2.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (!pass[r][c]) continue;
            if (c < kColumns - 1) mark(r, c + 1);
            markBelow(r, c);
        }
        for (int c = kColumns - 1; c >= 0; --c) {
            if (!pass[r][c]) continue;
            if (c > 0) mark(r, c - 1);
            markBelow(r, c);
        }
    }
    return hanging;
}

std::vector<PlacedBubble> BubbleBoard::downBubble() {
    // One test serves the whole pass: no mark was passed on through an unmarked bubble, so
    // removing those leaves the support of the others intact.
    const Hanging hanging = checkDownBubble();
    std::vector<PlacedBubble> falls;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (_cells[r][c] == kNone || hanging.cell[r][c]) continue;
            falls.push_back(PlacedBubble{BubbleCell{r, c}, _cells[r][c]});
            _cells[r][c] = kNone;
        }
    }
    return falls;
}

}  // namespace bubbles
