#pragma once
// Which picture stands on which cell, kept in step with the board by playing
// the board's results on it: the play layer's sprites and the play-out
// check's stand-ins run the same steps. A Picture is a cheap handle (a node
// pointer, an id); Picture{} is none. Every picture carries its cell's tag:
// the tag callback is told each time a picture takes a cell (or, while
// lifted, its tile tag plus the batch's offset).
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "games/matching/TileBoard.h"

namespace matching {

template <class Picture>
class TilePictures {
public:
    using TagFn = std::function<void(Picture, int)>;

    // The moves one picture plays in a batch, in order.
    struct Played {
        Picture picture{};
        std::vector<TileMove> moves;
    };

    explicit TilePictures(TagFn tag = {}) : _tag(std::move(tag)) {}

    Picture at(TileCell c) const {
        auto it = _cells.find(c);
        return it == _cells.end() ? Picture{} : it->second;
    }
    bool has(TileCell c) const { return _cells.count(c) != 0; }
    size_t count() const { return _cells.size(); }
    size_t liftedCount() const { return _lifted.size(); }

    // Puts a picture on a cell; false (and nothing changes) when the cell has one.
    bool place(TileCell c, Picture p) {
        if (has(c)) return false;
        _cells[c] = p;
        tag(p, genSpriteTag(c));
        return true;
    }
    // Takes the picture off a cell; Picture{} when it has none.
    Picture remove(TileCell c) {
        auto it = _cells.find(c);
        if (it == _cells.end()) return Picture{};
        Picture p = it->second;
        _cells.erase(it);
        return p;
    }
    // A reshuffle swap: each picture takes the other's cell and tag.
    void swap(TileCell a, TileCell b) {
        Picture pa = remove(a);
        Picture pb = remove(b);
        if (pb != Picture{}) place(a, pb);
        if (pa != Picture{}) place(b, pa);
    }

    // Plays a batch of moves. A move from a cell without a picture, or onto
    // a cell that still has one, is reported in `problems` and skipped.
    std::vector<Played> play(const TileMoves& batch, std::vector<std::string>* problems = nullptr) {
        for (const TileCell& c : batch.lift) {
            Picture p = remove(c);
            if (p == Picture{}) {
                report(problems, "nothing to lift at " + cellText(c));
                continue;
            }
            _lifted[c] = p;
            tag(p, genSpriteTag(c) + batch.liftTagOffset);
        }
        std::vector<Played> played;
        std::map<Picture, size_t> index;
        for (const TileMove& m : batch.moves) {
            Picture p{};
            if (m.lifted) {
                auto it = _lifted.find(m.from);
                if (it != _lifted.end()) {
                    p = it->second;
                    _lifted.erase(it);
                }
            } else {
                p = remove(m.from);
            }
            if (p == Picture{}) {
                report(problems, "no picture to move from " + cellText(m.from));
                continue;
            }
            if (!place(m.to, p)) {
                report(problems, "a picture moved onto another at " + cellText(m.to));
                if (m.lifted) _lifted[m.from] = p;
                else _cells[m.from] = p;
                continue;
            }
            auto it = index.find(p);
            if (it == index.end()) {
                index[p] = played.size();
                played.push_back({p, {m}});
            } else {
                played[it->second].moves.push_back(m);
            }
        }
        return played;
    }

    template <class F>
    void forEach(F f) const {
        for (const auto& [cell, picture] : _cells) f(cell, picture);
    }
    void clear() {
        _cells.clear();
        _lifted.clear();
    }

private:
    void tag(Picture p, int t) {
        if (_tag) _tag(p, t);
    }
    static void report(std::vector<std::string>* problems, std::string text) {
        if (problems) problems->push_back(std::move(text));
    }

    TagFn _tag;
    std::map<TileCell, Picture> _cells;
    std::map<TileCell, Picture> _lifted;
};

}  // namespace matching
