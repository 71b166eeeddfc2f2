/*
 * Turns board state and the moves returned by board steps into sprites on the layer. A full draw
 * builds the tile sprites and records them by cell in the picture table; later calls look sprites
 * up there, so the table and the layer must change together. Background squares and path lines go
 * onto the layer without being recorded. Positions and tile scales are worked out from the level,
 * so a cell maps to the same centre in every method.
 */
#include "games/matching/TileBoardView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "games/matching/Parabola.h"
#include "games/matching/TileLook.h"

namespace matching {

void TileBoardView::tagSprite(engine::Sprite* sprite, int tag) { sprite->setTag(tag); }

// Returns null when the picture cannot be created. The sprite joins the layer here but not the
// picture table, so the caller must place it there.
engine::Sprite* TileBoardView::makeTile(TileCell cell, int kind, int z) {
    auto* sprite = engine::Sprite::create(fruitPicture(kind));
    if (!sprite) return nullptr;
    sprite->setPosition(cellCentre(_level, cell));
    sprite->setScale(tileScale(_level));
    _layer->addChild(sprite, z, genSpriteTag(cell));
    return sprite;
}

bool TileBoardView::show(const TileBoard& board) {
    // Sprites leave the layer before the table is cleared, because the table is what leads back to
    // them.
    _pictures.forEach([](TileCell, engine::Sprite* s) { s->removeFromParent(); });
    _pictures.clear();
    bool all = true;
    // Tiles are looked for on the whole grid, while squares below cover only the level's
    // rectangle, which starts at column 1, row 1.
    for (int x = 0; x < kGridColumns; ++x)
        for (int y = 0; y < kGridRows; ++y) {
            const TileCell c{x, y};
            if (!board.hasTile(c)) continue;
            engine::Sprite* s = makeTile(c, board.kindAt(c), look::kTileZ);
            if (s) _pictures.place(c, s);
            else all = false;
        }
    const BoardGeometry geo = geometryOf(_level);
    for (int x = 1; x <= geo.columns; ++x)
        for (int y = 1; y <= geo.rows; ++y) {
            const TileCell c{x, y};
            const int tone = board.toneAt(c);
            if (tone != 1 && tone != 2) continue;
            auto* square = engine::Sprite::create(tone == 1 ? look::kTone : look::kToneGray);
            if (!square) {
                all = false;
                continue;
            }
            square->setPosition(cellCentre(_level, c));
            square->setScale(squareScale(_level));
            _layer->addChild(square, look::kSquareZ, onlyOneTag(c));
        }
    return all;
}

void TileBoardView::setTileScale(TileCell cell, float scale) {
    if (engine::Sprite* s = at(cell)) s->setScale(scale);
}

void TileBoardView::add(TileCell cell, int kind, int z) {
    // A sprite already on the cell goes first; otherwise it would stay on the layer with its table
    // entry taken over.
    if (_pictures.has(cell)) remove(cell);
    if (engine::Sprite* s = makeTile(cell, kind, z)) _pictures.place(cell, s);
}

void TileBoardView::remove(TileCell cell) {
    if (engine::Sprite* s = _pictures.remove(cell)) s->removeFromParent();
}

void TileBoardView::swaps(const std::vector<TileSwap>& swaps) {
    // Order matters: each swap works on the result of the one before, so a cell named twice passes
    // its picture on.
    for (const TileSwap& w : swaps) {
        _pictures.swap(w.first, w.second);
        for (const TileCell& c : {w.first, w.second})
            if (engine::Sprite* s = at(c)) s->setPosition(cellCentre(_level, c));
    }
}

void TileBoardView::play(const TileMoves& moves) {
    std::vector<std::string> problems;
    // The table takes in the whole batch before any sprite moves, so a lookup during the animation
    // already follows the finished board step.
    const auto played = _pictures.play(moves, &problems);
    for (const std::string& p : problems) engine::log("TileBoardView: %s", p.c_str());
    for (const auto& p : played) {
        engine::Sprite* sprite = p.picture;
        // A move still running would fight the new one and may have left the sprite between cells,
        // hence the stop and the reset to the first start cell.
        sprite->stopActionByTag(kMoveActionTag);
        sprite->setPosition(cellCentre(_level, p.moves.front().from));
        std::vector<engine::FiniteTimeAction*> steps;
        for (const TileMove& m : p.moves) {
            const engine::Vec2 from = cellCentre(_level, m.from), to = cellCentre(_level, m.to);
            const TileMotion& mo = m.motion;
            switch (mo.kind) {
                case TileMotion::Instant: steps.push_back(engine::Place::create(to)); break;
                case TileMotion::Arc: steps.push_back(Parabola::create(mo.duration, from, to, mo.height, mo.angle)); break;
                case TileMotion::HopUp: steps.push_back(Parabola::create_horLeft_up(mo.duration, from, to, mo.height)); break;
                case TileMotion::HopDown:
                    steps.push_back(Parabola::create_horLeft_down(mo.duration, from, to, mo.height));
                    break;
                case TileMotion::FlyRight: steps.push_back(Parabola::create_horRight(mo.duration, from, to, mo.height)); break;
                case TileMotion::FlyDown: steps.push_back(Parabola::create_down(mo.duration, from, to, mo.height)); break;
                case TileMotion::Straight: steps.push_back(engine::MoveTo::create(mo.duration, to)); break;
            }
        }
        // When every move is instant the sprite is set straight to its last cell, with no action
        // to wait for. A mixed list keeps its instant steps as Place actions inside the sequence.
        bool instant = true;
        for (const TileMove& m : p.moves) instant = instant && m.motion.kind == TileMotion::Instant;
        if (instant) {
            sprite->setPosition(cellCentre(_level, p.moves.back().to));
            continue;
        }
        engine::Action* action = engine::Sequence::create(steps);
        action->setTag(kMoveActionTag);
        sprite->runAction(action);
    }
}

void TileBoardView::drawLine(const std::vector<TileCell>& path) {
    for (const LineSegment& s : lineSegments(_level, path)) {
        auto* line = engine::Sprite::create(s.picture);
        if (!line) continue;
        line->setPosition(s.at);
        line->setScaleX(s.scaleX);
        line->setScaleY(s.scaleY);
        _layer->addChild(line, look::kLineZ);
        line->runAction(engine::Sequence::create(engine::DelayTime::create(look::kLineSeconds),
                                                 engine::RemoveSelf::create(), nullptr));
    }
}

void TileBoardView::shake(TileCell cell) {
    engine::Sprite* s = at(cell);
    if (!s) return;
    // The turns of -30, 30, -30 and 30 degrees add up to zero, so after 0.4 s the sprite has its
    // starting angle again.
    s->runAction(engine::Sequence::create(engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.1f, 30),
                                          engine::RotateBy::create(0.1f, -30), engine::RotateBy::create(0.1f, 30),
                                          nullptr));
}

}  // namespace matching
