/*
 * Keeps a grid of sprite pointers, one slot per cell, matching the cells of a StarBoard. show
 * builds the grid from a whole board; after that showRemoval, applyMoves and take replay the
 * results of single operations, so these must arrive in the order the board made them, with none
 * left out. The slots are plain pointers to sprites the layer holds, so a slot is emptied whenever
 * its sprite leaves the layer.
 */
#include "games/stars/StarBoardView.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "games/stars/Star.h"
#include "games/stars/StarFeedback.h"
#include "games/stars/StarLook.h"

namespace stars {

bool StarBoardView::show(const StarBoard& board) {
    // Asks for marks for the full count, since no removal can take more stars than are dealt here:
    // 100 for a full board.
    _marks.prepare(static_cast<size_t>(board.totalStarNum()), engine::Director::getInstance()->getVisibleSize());
    bool all = true;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (_stars[c][r]) _stars[c][r]->removeFromParentAndCleanup(true);
            _stars[c][r] = nullptr;
            if (!board.hasStar(c, r)) continue;
            Star* star = Star::create(board.colourAt(c, r), c, r);
            if (!star) {
                all = false;
                continue;
            }
            _layer->addChild(star);
            _stars[c][r] = star;
        }
    }
    return all;
}

Star* StarBoardView::at(int column, int row) const {
    return StarBoard::inBoard(column, row) ? _stars[column][row] : nullptr;
}

// Tests live positions, not cells: during a slide a star is found where it is drawn, while its
// column and row already name the cell it is going to.
Star* StarBoardView::pointToStar(const engine::Vec2& point) const {
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            Star* star = _stars[c][r];
            if (!star) continue;
            // Half-open squares: a point on the edge of two stars belongs to one.
            const engine::Vec2 p = star->getPosition();
            if (point.x >= p.x && point.x < p.x + kStarSide && point.y >= p.y && point.y < p.y + kStarSide)
                return star;
        }
    }
    return nullptr;
}

void StarBoardView::showRemoval(const Removal& removal, const engine::Size& visible) {
    const int n = static_cast<int>(removal.stars.size());
    if (n > 0) _marks.bringToFront();
    for (const RemovedStar& removed : removal.stars) {
        Star* star = _stars[removed.cell.column][removed.cell.row];
        if (!star) continue;
        const engine::Vec2 p = star->getPosition();
        _marks.show(p, removed.value, visible);
        _marks.burst(removed.colour, p, 3 * n);
        star->removeFromParentAndCleanup(true);
        _stars[removed.cell.column][removed.cell.row] = nullptr;
    }
    _marks.endRemoval();
    // The removed stars' slots must be empty by now, as falling stars are written into them.
    applyMoves(removal.moves);
}

// When a star goes from (3,5) to (3,2) and then to (2,2), the second move finds it in the slot the
// first one wrote, so the order matters.
void StarBoardView::applyMoves(const std::vector<StarMove>& moves) {
    for (const StarMove& move : moves) {
        Star* star = _stars[move.from.column][move.from.row];
        _stars[move.from.column][move.from.row] = nullptr;
        _stars[move.to.column][move.to.row] = star;
        if (!star) continue;
        star->setColumn(move.to.column);
        star->setRow(move.to.row);
        // A star that falls and then closes left runs only its last move.
        star->stopAllActions();
        star->runAction(engine::MoveTo::create(0.1f, positionOfItem(move.to.column, move.to.row)));
    }
}

void StarBoardView::take(const StarCell& cell, int particles) {
    Star* star = at(cell.column, cell.row);
    if (!star) return;
    _stars[cell.column][cell.row] = nullptr;
    _marks.burst(star->getStarColor(), star->getPosition(), particles);
    star->removeFromParentAndCleanup(true);
}

}  // namespace stars
