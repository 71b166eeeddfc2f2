/*
 * Keeps the tile kinds of one board, 0 meaning empty, and works out links, reshuffles and moves
 * without drawing anything. fill() lays the tiles and change() mixes them until a pair can be
 * linked. link() and isDead() leave their result in _linkPath, which removePathEnds() then uses to
 * take the pair away. The moving methods change the grid at once and return records in the order
 * the steps happened, so a view can replay them. Tiles lie from index 1 up; the cells around them
 * stay empty and let links run round the outside.
 */
#include "games/matching/TileBoard.h"

#include <ctime>
#include <map>

namespace matching {
namespace {

// Draws a target may take before a search picks the first fitting cell.
constexpr int kCellDraws = 64;
// moreAndmore's draws of a cell pair (four fractions each). With two empty
// cells left in two columns a draw fits once in about 2600; this many fail
// about once in two thousand such steps.
constexpr int kPairDraws = 20000;

// The generator is seeded with the time where the game reseeds it; a
// replaced generator ignores the seed.
void seedWithTime() { engine::csrand(static_cast<unsigned>(std::time(nullptr))); }

TileMotion instant() { return {}; }
TileMotion arc(float duration, float height) { return {TileMotion::Arc, duration, height, 60.f}; }
// The hop left lands 20 points above on even columns, below on odd ones.
TileMotion hopInto(int column) {
    return {column % 2 == 0 ? TileMotion::HopUp : TileMotion::HopDown, 0.3f, 20.f, 0.f};
}
TileMotion straight() { return {TileMotion::Straight, 0.15f, 0.f, 0.f}; }

}  // namespace

TileBoard::TileBoard() { clear(); }

void TileBoard::clear() {
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            _tiles[x][y] = 0;
            _tones[x][y] = 0;
        }
    _linkPath.clear();
}

// Cells outside the grid are ignored, and a negative kind is stored as empty.
void TileBoard::setKind(TileCell c, int kind) {
    if (!inGrid(c)) return;
    _tiles[c.x][c.y] = kind < 0 ? 0 : kind;
}

int TileBoard::tileCount() const {
    int n = 0;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) n += _tiles[x][y] != 0 ? 1 : 0;
    return n;
}

void TileBoard::fill(int level, HoleShape shape) {
    clear();
    const BoardGeometry geo = geometryOf(level);
    _iconCount = geo.iconCount;
    // Hole shapes apply only to large boards below level 100; elsewhere the shape argument has no
    // effect.
    const bool shaped = !geo.small && level < 100;
    int kind = 1;
    int placed = 0;
    int square = 0;
    for (int x = 1; x <= geo.columns; ++x)
        for (int y = 1; y <= geo.rows; ++y) {
            // The tone is set before the hole test, so empty cells of the rectangle get one too.
            // The count runs on from one column to the next.
            _tones[x][y] = 1 + (square++ % 2);
            if (shaped && shapeEmpties(shape, x, y)) continue;
            _tiles[x][y] = kind;
            // Kinds are handed out in twos so that they can be matched, and start over after
            // _iconCount - 1. With an icon count of 5 the sequence is 1 1 2 2 3 3 4 4 1 1.
            if (++placed % 2 == 0 && ++kind > _iconCount - 1) kind = 1;
        }
}

HoleShape TileBoard::initMap(int level, const TileDraw& draw) {
    HoleShape shape = HoleShape::None;
    // Levels 11 to 49 draw from all shapes, while 50 to 99 draw a number from 1 to 6 and let the
    // level's move kind decide what it means. Other levels keep HoleShape::None and draw nothing
    // for it.
    if (level >= 11 && level <= 49) {
        seedWithTime();
        shape = shapeOfPick(drawBelow(draw, kShapeCount));
    } else if (level >= 50 && level <= 99) {
        seedWithTime();
        const int r = drawBelow(draw, 6) + 1;
        shape = shapeOfMoveKind(moveKindOf(level), r);
    }
    fill(level, shape);
    change(level, draw);
    return shape;
}

void TileBoard::change(int level, const TileDraw& draw) {
    seedWithTime();
    const bool small = geometryOf(level).small;
    for (int x = 1; x <= kWideColumns; ++x)
        for (int y = 1; y <= kWideRows; ++y) {
            if (_tiles[x][y] == 0) continue;
            const int px = fractionBelow(draw, small ? 5 : 8) + 1;
            const int py = fractionBelow(draw, small ? 5 : 9) + 1;
            // Swapping only tile with tile keeps the holes in place and the number of tiles of
            // each kind unchanged.
            if (_tiles[px][py] != 0) std::swap(_tiles[x][y], _tiles[px][py]);
        }
    // A reshuffle can only help when some kind lies twice on the board.
    if (!hasTwoOfAKind()) return;
    while (isDead()) changeMap(level, draw);
}

bool TileBoard::hasTwoOfAKind() const {
    std::map<int, int> seen;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (_tiles[x][y] != 0 && ++seen[_tiles[x][y]] == 2) return true;
    return false;
}

// Passes one target cell through the board: each other tile of the rectangle is swapped with it in
// walk order, which shifts the tiles round by one place. Tiles A B C with the target on A become B
// A C and then C A B. The swaps are returned in that order and must be replayed in it. Randomness
// only picks the target; after kCellDraws misses the first tile in walk order is taken.
std::vector<TileSwap> TileBoard::changeMap(int level, const TileDraw& draw) {
    std::vector<TileSwap> swaps;
    if (isEmpty()) return swaps;
    const BoardGeometry geo = geometryOf(level);
    TileCell target;
    bool found = false;
    for (int i = 0; i < kCellDraws && !found; ++i) {
        target.x = fractionBelow(draw, geo.columns) + 1;
        target.y = fractionBelow(draw, geo.rows) + 1;
        found = hasTile(target);
    }
    for (int x = 1; x <= geo.columns && !found; ++x)
        for (int y = 1; y <= geo.rows && !found; ++y)
            if (_tiles[x][y] != 0) {
                target = {x, y};
                found = true;
            }
    if (!found) return swaps;  // tiles only outside the rectangle: nothing to swap with
    for (int x = 1; x <= geo.columns; ++x)
        for (int y = 1; y <= geo.rows; ++y) {
            const TileCell c{x, y};
            if (_tiles[x][y] == 0 || c == target) continue;
            std::swap(_tiles[x][y], _tiles[target.x][target.y]);
            swaps.emplace_back(c, target);
        }
    return swaps;
}

// Tells whether two cells share a row or column with nothing between them. The end cells
// themselves are not examined, so neighbours pass, and callers must check separately that a corner
// is empty.
bool TileBoard::linkD(TileCell a, TileCell b) const {
    if (a.x == b.x) {
        const int lo = a.y < b.y ? a.y : b.y;
        const int hi = a.y < b.y ? b.y : a.y;
        for (int y = lo + 1; y < hi; ++y)
            if (kindAt(a.x, y) != 0) return false;
        return true;
    }
    if (a.y == b.y) {
        const int lo = a.x < b.x ? a.x : b.x;
        const int hi = a.x < b.x ? b.x : a.x;
        for (int x = lo + 1; x < hi; ++x)
            if (kindAt(x, a.y) != 0) return false;
        return true;
    }
    return false;
}

// Lists the run of empty cells on both sides of c in its row, stopping at the first tile or the
// grid's edge. c itself is not included, and the outer cells are.
std::vector<TileCell> TileBoard::expandX(TileCell c) const {
    std::vector<TileCell> cells;
    for (int x = c.x + 1; x < kGridColumns && kindAt(x, c.y) == 0; ++x) cells.push_back({x, c.y});
    for (int x = c.x - 1; x >= 0 && kindAt(x, c.y) == 0; --x) cells.push_back({x, c.y});
    return cells;
}

std::vector<TileCell> TileBoard::expandY(TileCell c) const {
    std::vector<TileCell> cells;
    for (int y = c.y + 1; y < kGridRows && kindAt(c.x, y) == 0; ++y) cells.push_back({c.x, y});
    for (int y = c.y - 1; y >= 0 && kindAt(c.x, y) == 0; --y) cells.push_back({c.x, y});
    return cells;
}

// Looks for a path with no turn, then one turn, then two, and leaves its 2, 3 or 4 cells in
// _linkPath, ends included. A failed search leaves the path empty; only a cell tested against
// itself returns before the clear and keeps the earlier path.
bool TileBoard::link(TileCell a, TileCell b) {
    if (a == b) return false;
    _linkPath.clear();
    if (kindAt(a) == 0 || kindAt(a) != kindAt(b)) return false;
    if (linkD(a, b)) {
        _linkPath = {a, b};
        return true;
    }
    const TileCell corners[2] = {{a.x, b.y}, {b.x, a.y}};
    for (const TileCell& c : corners)
        if (kindAt(c) == 0 && linkD(a, c) && linkD(c, b)) {
            _linkPath = {a, c, b};
            return true;
        }
    // Two turns: a vertical connector between the rows, then a horizontal one
    // between the columns.
    for (int pass = 0; pass < 2; ++pass) {
        // Example: equal tiles at (1, 1) and (3, 1) with another at (2, 1), a full row 2 and an
        // empty row 0. The first pass finds no shared column; in the second, expandY() gives (1,
        // 0) and (3, 0), so the path is (1, 1), (1, 0), (3, 0), (3, 1). The expand calls already
        // prove the outer legs free, so only the connector is tested.
        const bool vertical = pass == 0;
        const std::vector<TileCell> fromA = vertical ? expandX(a) : expandY(a);
        const std::vector<TileCell> fromB = vertical ? expandX(b) : expandY(b);
        for (const TileCell& p : fromA)
            for (const TileCell& q : fromB) {
                if ((vertical ? p.x != q.x : p.y != q.y) || !linkD(p, q)) continue;
                _linkPath = {a, p, q, b};
                return true;
            }
    }
    return false;
}

// Tests each pair once, the second tile being later in row order, and goes on after a hit, so the
// last linkable pair found is the one kept. Since link() overwrites _linkPath on the way, the
// result is put back at the end: that pair's path, or an empty one on a dead board.
bool TileBoard::isDead() {
    bool dead = true;
    std::vector<TileCell> last;
    for (int y = 1; y <= kWideRows; ++y)
        for (int x = 1; x <= kWideColumns; ++x) {
            const int kind = _tiles[x][y];
            if (kind == 0) continue;
            for (int y2 = y; y2 <= kWideRows; ++y2)
                for (int x2 = (y2 == y ? x + 1 : 1); x2 <= kWideColumns; ++x2) {
                    if (_tiles[x2][y2] != kind || !link({x, y}, {x2, y2})) continue;
                    dead = false;
                    last = _linkPath;
                }
        }
    _linkPath = last;
    return dead;
}

// Meant to follow a successful link() or an isDead() that returned false. The path itself stays in
// _linkPath; with fewer than two cells nothing is removed.
std::vector<TileCell> TileBoard::removePathEnds() {
    if (_linkPath.size() < 2) return {};
    const TileCell first = _linkPath.front();
    const TileCell last = _linkPath.back();
    setKind(first, 0);
    setKind(last, 0);
    return {first, last};
}

// Overwrites the target without a check, so callers must pass an empty cell inside the grid. The
// record is appended right away, which keeps the list in playing order.
void TileBoard::moveTile(TileMoves& out, TileCell from, TileCell to, TileMotion motion) {
    _tiles[to.x][to.y] = _tiles[from.x][from.y];
    _tiles[from.x][from.y] = 0;
    out.moves.push_back({from, to, motion, false});
}

// Closes gaps of one or two cells towards column 1. A tile two cells away makes two recorded hops.
// When a gap and both cells after it are empty, the rest of the row stays where it is: in 0 0 0 A
// the A does not move.
TileMoves TileBoard::moveMethod() {
    TileMoves out;
    for (int y = 1; y <= kWideRows; ++y)
        for (int c = 1; c <= kWideColumns; ++c) {
            if (kindAt(c, y) != 0) continue;
            if (kindAt(c + 1, y) != 0) {
                moveTile(out, {c + 1, y}, {c, y}, hopInto(c));
            } else if (kindAt(c + 2, y) != 0) {
                moveTile(out, {c + 2, y}, {c + 1, y}, hopInto(c + 1));
                moveTile(out, {c + 1, y}, {c, y}, hopInto(c));
            } else {
                break;
            }
        }
    return out;
}

// Packs each row towards the high columns, keeping the tiles' order, by shifting everything left
// of a gap one step right. A 0 B 0 becomes 0 A B 0 at column 2 and 0 0 A B at column 4. The inner
// loop runs downwards so that each target has just been emptied.
TileMoves TileBoard::moveMethodL() {
    TileMoves out;
    for (int y = 1; y <= kWideRows; ++y)
        for (int c = 1; c <= kWideColumns; ++c) {
            if (_tiles[c][y] != 0) continue;
            for (int x = c; x >= 2; --x)
                if (_tiles[x - 1][y] != 0) moveTile(out, {x - 1, y}, {x, y}, instant());
        }
    return out;
}

TileMoves TileBoard::moveMethodD() {
    TileMoves out;
    for (int x = 1; x <= kWideColumns; ++x)
        for (int j = 1; j <= kWideRows; ++j) {
            // Pull down until a tile fills the cell or none is left above.
            while (_tiles[x][j] == 0) {
                // Without this look above, an empty cell with nothing over it would keep the while
                // loop running forever.
                bool above = false;
                for (int y = j + 1; y <= kWideRows && !above; ++y) above = _tiles[x][y] != 0;
                if (!above) break;
                for (int y = j; y < kWideRows; ++y)
                    if (_tiles[x][y + 1] != 0) moveTile(out, {x, y + 1}, {x, y}, instant());
            }
        }
    return out;
}

// Drops the nearest tile above into each gap, one move per tile. actionCount is a delay shared
// with the caller: while it is above 1, each empty cell met uses up one count instead of being
// filled. Starting at 3, the first two empty cells are skipped and the third is the first that can
// be filled. A gap with nothing above it sets the count to 0.
TileMoves TileBoard::moveMethodU(int& actionCount) {
    TileMoves out;
    for (int x = 1; x <= kWideColumns; ++x)
        for (int j = 1; j <= kWideRows; ++j) {
            if (_tiles[x][j] != 0) continue;
            int k = 0;
            while (j + k <= kWideRows && _tiles[x][j + k] == 0) ++k;
            if (actionCount > 1) {
                --actionCount;
                continue;
            }
            if (j + k <= kWideRows) moveTile(out, {x, j + k}, {x, j}, arc(0.3f, 20.f));
            else actionCount = 0;
        }
    return out;
}

// Packs rows towards column 1, pulling the nearest tile from the right. It takes the count by
// value and does nothing while that is above 1.
TileMoves TileBoard::moveMethodR(int actionCount) {
    TileMoves out;
    if (actionCount > 1) return out;
    for (int y = 1; y <= kWideRows; ++y)
        for (int j = 1; j <= kWideColumns; ++j) {
            if (_tiles[j][y] != 0) continue;
            int k = 0;
            while (j + k <= kWideColumns && _tiles[j + k][y] == 0) ++k;
            if (j + k <= kWideColumns) moveTile(out, {j + k, y}, {j, y}, arc(0.3f, 40.f));
        }
    return out;
}

namespace {
void append(TileMoves& into, const TileMoves& more) {
    into.moves.insert(into.moves.end(), more.moves.begin(), more.moves.end());
}
}  // namespace

TileMoves TileBoard::moveAll(int& actionCount) {
    // The sideways step must see the count before moveMethodU() lowers it. With a count of 2 only
    // the column step acts in this call, and rows close up in a later one.
    TileMoves out = moveMethodR(actionCount);
    append(out, moveMethodU(actionCount));
    return out;
}

TileMoves TileBoard::methodHalfUpMove() {
    // Rows are packed sideways first and columns dropped afterwards; the other order would give a
    // different board.
    TileMoves out = moveMethodL();
    append(out, moveMethodD());
    return out;
}

// Lists the playing cells in one winding line from the top row down, the top row running rightward
// and the next leftward, so consecutive entries are always neighbours on the board. It is built
// once and shared.
const std::vector<TileCell>& snakePath() {
    static const std::vector<TileCell> path = [] {
        std::vector<TileCell> cells;
        for (int y = kWideRows; y >= 1; --y) {
            const bool rightward = (kWideRows - y) % 2 == 0;
            for (int i = 0; i < kWideColumns; ++i) cells.push_back({rightward ? 1 + i : kWideColumns - i, y});
        }
        return cells;
    }();
    return path;
}

// Moves tiles along the winding path towards its start, closing gaps of one or two cells. The path
// runs on from row to row, so a gap at a row's end is filled from the next row. A wider gap ends
// the work on that row only.
TileMoves TileBoard::moveAllSna() {
    TileMoves out;
    const std::vector<TileCell>& path = snakePath();
    const int n = static_cast<int>(path.size());
    auto tileAt = [&](int i) { return i < n && hasTile(path[i]); };
    for (int row = 0; row < kWideRows; ++row)
        for (int i = row * kWideColumns; i < (row + 1) * kWideColumns; ++i) {
            if (hasTile(path[i])) continue;
            if (tileAt(i + 1)) {
                moveTile(out, path[i + 1], path[i], straight());
            } else if (tileAt(i + 2)) {
                moveTile(out, path[i + 2], path[i + 1], straight());
                moveTile(out, path[i + 1], path[i], straight());
            } else {
                break;
            }
        }
    return out;
}

// step +1 moves toward the high side (right or up), −1 toward the low side.
Conveyor TileBoard::conveyor(bool columns, int step, const char* endKey) {
    Conveyor out;
    out.endKey = endKey;
    const int lines = columns ? kWideColumns : kWideRows;  // lines that shift
    const int along = columns ? kWideRows : kWideColumns;  // cells of one line
    const int wrapping = step > 0 ? lines : 1;
    const int freed = step > 0 ? 1 : lines;
    auto cell = [columns](int line, int i) { return columns ? TileCell{line, i} : TileCell{i, line}; };
    int saved[kGridColumns > kGridRows ? kGridColumns : kGridRows] = {};
    out.shift.liftTagOffset = columns ? 1000 : 500;
    // The wrapping line is saved and emptied first, since the neighbouring line moves into it.
    for (int i = 1; i <= along; ++i) {
        const TileCell c = cell(wrapping, i);
        saved[i] = kindAt(c);
        setKind(c, 0);
        if (saved[i] != 0) out.shift.lift.push_back(c);
    }
    // Starts next to the wrapping line and walks away from it, so each line moves into one already
    // vacated. For step +1 and 8 lines, 7 goes to 8, then 6 to 7, down to 1 to 2.
    for (int line = wrapping - step; line >= 1 && line <= lines; line -= step)
        for (int i = 1; i <= along; ++i)
            if (kindAt(cell(line, i)) != 0) moveTile(out.shift, cell(line, i), cell(line + step, i), instant());
    for (int i = 1; i <= along; ++i) {
        if (saved[i] == 0) continue;
        setKind(cell(freed, i), saved[i]);
        // Time and height grow with the position along the line: the third cell flies for 0.15 at
        // height 120. The final true marks a tile that was listed in lift, as in jumpAll().
        const TileMotion flight{columns ? TileMotion::FlyRight : TileMotion::FlyDown, 0.05f * i, 40.f * i, 0.f};
        out.wrap.moves.push_back({cell(wrapping, i), cell(freed, i), flight, true});
    }
    return out;
}

Conveyor TileBoard::conveyorRight() { return conveyor(true, +1, "moveEnd"); }
Conveyor TileBoard::conveyorLeft() { return conveyor(true, -1, "moveHoriLeftEnd"); }
Conveyor TileBoard::conveyorUp() { return conveyor(false, +1, "moveUpEnd"); }
Conveyor TileBoard::conveyorDown() { return conveyor(false, -1, "moveUpBoderEnd"); }

// Lifts all tiles before placing any, so a tile may land on a cell another has left, or on its
// own. Landing cells come from the level's rectangle, which must have at least as many cells as
// there are tiles. If the draws keep hitting taken cells, the first free one in walk order is
// used.
TileMoves TileBoard::jumpAll(int level, const TileDraw& draw) {
    TileMoves out;
    const BoardGeometry geo = geometryOf(level);
    std::vector<std::pair<TileCell, int>> jumping;
    for (int x = 1; x <= kWideColumns; ++x)
        for (int y = 1; y <= kWideRows; ++y)
            if (_tiles[x][y] != 0) {
                jumping.push_back({{x, y}, _tiles[x][y]});
                out.lift.push_back({x, y});
                _tiles[x][y] = 0;
            }
    for (const auto& [from, kind] : jumping) {
        TileCell to;
        bool free = false;
        for (int i = 0; i < kCellDraws && !free; ++i) {
            to = {drawBelow(draw, geo.columns) + 1, drawBelow(draw, geo.rows) + 1};
            free = !hasTile(to);
        }
        for (int x = 1; x <= geo.columns && !free; ++x)
            for (int y = 1; y <= geo.rows && !free; ++y)
                if (_tiles[x][y] == 0) {
                    to = {x, y};
                    free = true;
                }
        _tiles[to.x][to.y] = kind;
        out.moves.push_back({from, to, arc(0.5f, 0.f), true});
    }
    return out;
}

// Gives a lone tile a second of its kind; with any other tile count it returns {0, 0} and changes
// nothing. No check for a taken cell is needed, as the rest of the board is empty, and for the
// same reason the two can be linked wherever the new one lands.
TileCell TileBoard::addPartner(int level, const TileDraw& draw) {
    if (tileCount() != 1) return {0, 0};
    TileCell lone;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (_tiles[x][y] != 0) lone = {x, y};
    const BoardGeometry geo = geometryOf(level);
    TileCell cell = lone;
    for (int i = 0; i < kCellDraws && cell == lone; ++i)
        cell = {drawBelow(draw, geo.columns) + 1, drawBelow(draw, geo.rows) + 1};
    if (cell == lone) cell = lone == TileCell{1, 1} ? TileCell{1, 2} : TileCell{1, 1};
    _tiles[cell.x][cell.y] = _tiles[lone.x][lone.y];
    return cell;
}

// Adds two tiles of one random kind and returns their cells, or nothing when fewer than two cells
// are empty. It prefers cells in different columns: the fallback pair is worked out first, and
// random draws replace it if one fits in time. When all empty cells lie in one column, no pair is
// drawn and the first two are used.
std::vector<TileCell> TileBoard::moreAndmore(int level, const TileDraw& draw) {
    const BoardGeometry geo = geometryOf(level);
    const int kind = drawBelow(draw, reliveKinds(level)) + 1;
    // The first fitting cells in walk order: an empty cell and an empty cell
    // of another column, else the first two empty cells.
    std::vector<TileCell> empties;
    for (int x = 1; x <= geo.columns; ++x)
        for (int y = 1; y <= geo.rows; ++y)
            if (_tiles[x][y] == 0) empties.push_back({x, y});
    if (empties.size() < 2) return {};
    std::vector<TileCell> pair = {empties[0], empties[1]};
    bool twoColumns = false;
    for (const TileCell& c : empties)
        if (c.x != empties[0].x) {
            pair[1] = c;
            twoColumns = true;
            break;
        }
    if (twoColumns) {
        for (int i = 0; i < kPairDraws; ++i) {
            const TileCell a{fractionBelow(draw, geo.columns) + 1, fractionBelow(draw, geo.rows) + 1};
            const TileCell b{fractionBelow(draw, geo.columns) + 1, fractionBelow(draw, geo.rows) + 1};
            if (!hasTile(a) && !hasTile(b) && a.x != b.x) {
                pair = {a, b};
                break;
            }
        }
    }
    for (const TileCell& c : pair) _tiles[c.x][c.y] = kind;
    return pair;
}

// Removes the tile and the first other one of its kind in walk order, whether or not they could be
// linked. A tile with no partner goes alone, and an empty cell gives an empty list.
std::vector<TileCell> TileBoard::bombAt(TileCell cell) {
    const int kind = kindAt(cell);
    if (kind == 0) return {};
    std::vector<TileCell> cells = {cell};
    for (int x = 1; x <= kWideColumns && cells.size() == 1; ++x)
        for (int y = 1; y <= kWideRows; ++y)
            if (_tiles[x][y] == kind && TileCell{x, y} != cell) {
                cells.push_back({x, y});
                break;
            }
    for (const TileCell& c : cells) setKind(c, 0);
    return cells;
}

TileBoard TileBoard::fromPicture(const std::vector<std::string>& rows) {
    TileBoard board;
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n && i < kWideRows; ++i) {
        // The first string is the top row, so the last one lands on row 1. Fewer rows than the
        // board has leave the upper part empty.
        const int y = n - i;
        if (y > kWideRows) continue;
        for (int j = 0; j < static_cast<int>(rows[i].size()) && j < kWideColumns; ++j) {
            const int kind = letterKind(rows[i][j]);
            if (kind > 0) board._tiles[j + 1][y] = kind;
        }
    }
    return board;
}

// Writes the playing area in the layout fromPicture() reads, top row first; tones and the outer
// cells are left out.
std::vector<std::string> TileBoard::picture() const {
    std::vector<std::string> rows;
    for (int y = kWideRows; y >= 1; --y) {
        std::string row;
        for (int x = 1; x <= kWideColumns; ++x) row += kindLetter(_tiles[x][y]);
        rows.push_back(row);
    }
    return rows;
}

std::string TileBoard::pictureText() const {
    std::string text;
    for (const std::string& row : picture()) text += row + "\n";
    return text;
}

// Compares the kinds only, so boards that differ just in tones or in the last link path are equal.
bool TileBoard::operator==(const TileBoard& o) const {
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (_tiles[x][y] != o._tiles[x][y]) return false;
    return true;
}

}  // namespace matching
