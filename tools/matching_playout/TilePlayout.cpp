/*
 * Plays whole boards through the matching rules and checks the bookkeeping after every step.
 * checkPlayouts() runs each case through playOut(), which builds one Play for it. TileRun changes
 * the real board; Play replays the moves it reports on Stand's pictures and keeps its own count of
 * tiles per kind. agree() then compares board, pictures and counts, and the first disagreement
 * ends the run with a drawing of the board. The draws come from a generator seeded by the case.
 */
#include "tools/matching_playout/TilePlayout.h"

#include <map>
#include <random>
#include <sstream>

#include "games/matching/TilePictures.h"
#include "games/matching/TileRun.h"

namespace matching {
namespace {

const char* modeName(int mode) {
    switch (mode) {
        case kHistory: return "history";
        case kRelive: return "relive";
        case kFast: return "fast";
        case kMove: return "move";
        default: return "?";
    }
}

// The stand-in pictures: an id per tile picture, with its kind and its tag.
class Stand {
public:
    // The callback keeps the latest tag given to each id, for agree() to compare. pictures is
    // constructed before tags, so the callback must not run until Stand is complete.
    Stand() : pictures([this](int id, int tag) { tags[id] = tag; }) {}

    // Ids start at 1 because 0 stands for "no picture" in drop() and agree().
    void put(TileCell c, int kind) {
        const int id = ++lastId;
        kinds[id] = kind;
        if (!pictures.place(c, id)) problems.push_back("a second picture placed on " + cellText(c));
    }
    void drop(TileCell c) {
        const int id = pictures.remove(c);
        if (id == 0) problems.push_back("no picture to remove at " + cellText(c));
        kinds.erase(id);
        tags.erase(id);
    }
    void play(const TileMoves& batch) { pictures.play(batch, &problems); }
    // A missing picture is noted but the swap still goes ahead; agree() reports the note later.
    void swaps(const std::vector<TileSwap>& s) {
        for (const TileSwap& w : s) {
            if (!pictures.has(w.first) || !pictures.has(w.second))
                problems.push_back("a swap of " + cellText(w.first) + " and " + cellText(w.second) + " without both pictures");
            pictures.swap(w.first, w.second);
        }
    }

    TilePictures<int> pictures;
    std::map<int, int> kinds;
    std::map<int, int> tags;
    std::vector<std::string> problems;
    int lastId = 0;
};

// Scans the whole grid, so stray tiles outside the board count too. A kind without tiles gets no
// entry.
std::map<int, int> kindCounts(const TileBoard& board) {
    std::map<int, int> counts;
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y)
            if (board.hasTile({x, y})) ++counts[board.kindAt(x, y)];
    return counts;
}

// Plays one case. _draw captures this, so a copied Play would draw from the generator of the
// original; playOut() uses the object in place. _draw also relies on _rng being declared before
// it.
class Play {
public:
    // The shift drops one of the 32 random bits, so the result fits a non-negative int: the
    // largest is 2147483647.
    explicit Play(const PlayoutCase& c)
        : _case(c), _run(c.mode, c.level), _rng(c.seed), _draw([this] { return static_cast<int>(_rng() >> 1); }) {}

    PlayoutResult run() {
        TileBoard& board = _run.board();
        // fill() takes no draw, so for a forced shape the seed first comes in through change().
        if (_case.forcedShape) {
            board.fill(_case.level, _case.shape);
            board.change(_case.level, _draw);
        } else {
            _run.deal(_draw);
        }
        for (int x = 0; x < kGridColumns; ++x)
            for (int y = 0; y < kGridRows; ++y)
                if (board.hasTile({x, y})) _stand.put({x, y}, board.kindAt(x, y));
        _expected = kindCounts(board);
        if (!agree("deal")) return _result;
        if (board.isDead()) return fail("the dealt board has no pair that links");
        // Each turn either reshuffles a dead board or takes one pair, and both are counted against
        // a bound, so a board that never empties still ends the loop.
        while (!board.isEmpty()) {
            if (_result.pairs > kMaxPairs) return fail("the board did not empty within the bound of pairs");
            if (board.isDead()) {
                // Counts reshuffles over the whole board, not in a row.
                if (++_result.reshuffles > kMaxReshuffles) return fail("dead boards were reshuffled past the bound");
                _stand.swaps(board.changeMap(_case.level, _draw));
                if (!agree("reshuffle")) return _result;
                continue;
            }
            if (!takePair()) return _result;
            // The board has already been through the rescue and the mode step when this returns.
            // The pictures catch up in the same order, and agree() has to wait for both.
            const AfterMatch after = _run.clearMatched(_draw);
            applyRescue(after.rescue);
            applyMode(after.mode);
            if (!agree("after-match step")) return _result;
        }
        _result.ok = true;
        return _result;
    }

private:
    // Takes the pair the hint would take: the path isDead() left.
    bool takePair() {
        TileBoard& board = _run.board();
        std::vector<TileCell> removed;
        if (_case.useHint) {
            const PropOutcome hint = _run.autoClear(1 << 20, _draw);
            _run.shakeEnded();
            if (hint.kind != PropOutcome::Removed) {
                fail("the hint removed nothing on a live board");
                return false;
            }
            removed = hint.removed;
        } else {
            // Called for the path it leaves behind, not for its answer: run() has already found
            // the board live.
            board.isDead();
            removed = board.removePathEnds();
        }
        if (removed.size() != 2) {
            fail("the path of the last linking pair is empty");
            return false;
        }
        for (const TileCell& c : removed) {
            if (!_stand.pictures.has(c)) {
                fail("a removed cell " + cellText(c) + " had no picture");
                return false;
            }
            // The kind must be read before drop(), which erases the id. A count that reaches zero
            // is cleared in agree(); a negative one stays and shows up as a mismatch.
            --_expected[_stand.kinds[_stand.pictures.at(c)]];
            _stand.drop(c);
        }
        ++_result.pairs;
        return true;
    }

    // The one place where the expected counts grow after the deal, so a tile that appears any
    // other way is reported as made.
    void added(TileCell c, int kind) {
        ++_expected[kind];
        ++_result.added;
        _stand.put(c, kind);
    }

    void applyRescue(const Rescue& r) {
        _stand.swaps(r.reshuffle);
        // Counts rescues with jumps, not the tiles that jumped.
        if (!r.jumps.empty()) ++_result.jumps;
        _stand.play(r.jumps);
        // A partner left at the default cell adds nothing, even when partnered is set.
        if (r.partnered && r.partner != TileCell{}) {
            ++_result.partners;
            added(r.partner, r.partnerKind);
        }
    }

    void applyMode(const ModeStep& m) {
        _stand.play(m.moves);
        if (m.conveyor) {
            _stand.play(m.belt.shift);
            _stand.play(m.belt.wrap);
        }
        // New pictures come last, so put() judges each cell as the moves and the belt left it.
        // They all share one kind.
        for (const TileCell& c : m.added) added(c, m.addedKind);
    }

    // Gathers every fault of the step into one message and returns true only when there is none.
    // On false, _result is already filled in and run() just returns it.
    bool agree(const char* after) {
        const TileBoard& board = _run.board();
        std::ostringstream out;
        for (const std::string& p : _stand.problems) out << p << "; ";
        std::map<int, int> counts = kindCounts(board);
        // kindCounts() has no entry for a kind that is gone, so zeros must go before the maps are
        // compared. If the last pair of kind 3 was taken, _expected holds 3 -> 0 and counts holds
        // nothing.
        for (auto it = _expected.begin(); it != _expected.end();) it = it->second == 0 ? _expected.erase(it) : std::next(it);
        if (counts != _expected) out << "tiles were lost or made; ";
        const BoardGeometry geo = geometryOf(_case.level);
        for (int x = 0; x < kGridColumns; ++x)
            for (int y = 0; y < kGridRows; ++y) {
                const TileCell c{x, y};
                const int kind = board.kindAt(c);
                // Board cells are numbered from 1, so a tile in column 0 or row 0 is already
                // outside.
                const bool inside = x >= 1 && x <= geo.columns && y >= 1 && y <= geo.rows;
                if (kind != 0 && !inside) out << "a tile outside the board at " << cellText(c) << "; ";
                const int id = _stand.pictures.at(c);
                if ((kind != 0) != (id != 0)) {
                    out << (kind != 0 ? "no picture on the tile at " : "a picture on the empty cell ") << cellText(c) << "; ";
                } else if (id != 0 && (_stand.kinds[id] != kind || _stand.tags[id] != genSpriteTag(c))) {
                    out << "the picture at " << cellText(c) << " shows kind " << _stand.kinds[id] << " tag "
                        << _stand.tags[id] << "; ";
                }
            }
        if (_stand.pictures.liftedCount() != 0) out << "pictures left lifted; ";
        if (out.str().empty()) return true;
        fail(std::string("after the ") + after + ": " + out.str());
        return false;
    }

    // Returns the result so that run() can end with it directly; takePair() and agree() ignore the
    // value and return false instead. The counters keep what was reached.
    PlayoutResult fail(const std::string& problem) {
        _result.ok = false;
        _result.problem = problem + "\n" + _run.board().pictureText();
        return _result;
    }

    PlayoutCase _case;
    TileRun _run;
    std::mt19937 _rng;
    TileDraw _draw;
    Stand _stand;
    std::map<int, int> _expected;
    PlayoutResult _result;
};

}  // namespace

// Labels a failure so that the case can be found again, for example "fast level 77 dealt seed 3
// hint".
std::string PlayoutCase::name() const {
    std::ostringstream out;
    out << modeName(mode) << " level " << level << " "
        << (forcedShape ? shapeName(shape) : "dealt") << " seed " << seed << (useHint ? " hint" : "");
    return out.str();
}

PlayoutResult playOut(const PlayoutCase& c) { return Play(c).run(); }

std::vector<PlayoutCase> playoutCases(int seeds, uint32_t firstSeed) {
    // Levels and the shapes they are played with.
    std::vector<std::pair<int, HoleShape>> boards;
    boards.push_back({5, HoleShape::None});  // 5 x 7
    for (int i = 0; i < kShapeCount; ++i) boards.push_back({30, allShapes()[i]});
    for (int moveKind = 1; moveKind <= 10; ++moveKind) {
        const int level = 50 + moveKind;  // 51 … 60: moves of the history mode, relive every third
        std::vector<HoleShape> shapes;
        // Different r may give the same shape; the search keeps each shape once per move kind, so
        // no board is played twice for it.
        for (int r = 1; r <= 6; ++r) {
            const HoleShape s = shapeOfMoveKind(moveKind, r);
            bool seen = false;
            for (HoleShape t : shapes) seen = seen || t == s;
            if (!seen) shapes.push_back(s);
        }
        for (HoleShape s : shapes) boards.push_back({level, s});
    }
    boards.push_back({100, HoleShape::None});
    boards.push_back({400, HoleShape::None});
    const int dealtLevels[] = {7, 25, 77, 250};

    std::vector<PlayoutCase> cases;
    for (int s = 0; s < seeds; ++s) {
        // One seed serves every mode and board of its round. Odd seeds use the hint, so it takes
        // at least two consecutive seeds to cover both ways of removing pairs; zero seeds give an
        // empty list.
        const uint32_t seed = firstSeed + static_cast<uint32_t>(s);
        for (int mode = 1; mode <= kModeCount; ++mode) {
            for (const auto& [level, shape] : boards) {
                PlayoutCase c;
                c.mode = mode;
                c.level = level;
                c.forcedShape = true;
                c.shape = shape;
                c.seed = seed;
                c.useHint = seed % 2 == 1;
                cases.push_back(c);
            }
            // forcedShape stays false here, so run() lets deal() set up the board.
            for (int level : dealtLevels) {
                PlayoutCase c;
                c.mode = mode;
                c.level = level;
                c.seed = seed;
                c.useHint = seed % 2 == 1;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

// Failed boards add to the totals too, with the counts they reached. keepProblems limits only the
// stored texts; failures counts every one.
PlayoutSummary checkPlayouts(const std::vector<PlayoutCase>& cases, size_t keepProblems) {
    PlayoutSummary summary;
    for (const PlayoutCase& c : cases) {
        const PlayoutResult r = playOut(c);
        ++summary.boards;
        summary.pairs += r.pairs;
        summary.reshuffles += r.reshuffles;
        summary.jumps += r.jumps;
        summary.partners += r.partners;
        if (r.pairs > summary.mostPairs) summary.mostPairs = r.pairs;
        if (r.reshuffles > summary.mostReshuffles) summary.mostReshuffles = r.reshuffles;
        if (!r.ok) {
            ++summary.failures;
            if (summary.problems.size() < keepProblems) summary.problems.push_back(c.name() + ": " + r.problem);
        }
    }
    return summary;
}

}  // namespace matching
