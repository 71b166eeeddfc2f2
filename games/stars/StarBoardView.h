#pragma once
// What the board looks like on a play layer: one Star sprite per occupied
// cell, kept in step with a StarBoard by replaying what each board operation
// returned (removals with their feedback, moves, pops); each sprite keeps
// its cell (Star::getColumn, getRow). Both play screens
// draw their board through one of these; the layer owns the sprites.
#include <array>
#include <vector>

#include "engine/base/Geometry.h"
#include "games/stars/StarBoard.h"
#include "games/stars/StarFeedback.h"

namespace engine {
class Node;
}
class Star;

namespace stars {

class StarBoardView {
public:
    explicit StarBoardView(engine::Node* layer) : _layer(layer), _marks(layer) {}

    // Drops every sprite and makes one for each star of the board (and the
    // removal marks its stars will need); false when a star's picture could
    // not be shown (that cell stays without a sprite).
    bool show(const StarBoard& board);

    Star* at(int column, int row) const;
    // The first star, column by column, whose 54-point square at its current
    // (perhaps still moving) position holds the layer point; else null.
    Star* pointToStar(const engine::Vec2& point) const;

    // A removed group: each star flashes, shows its value flying to the
    // score, bursts into 3·n particles and goes; then the rest move as the
    // board moved them.
    void showRemoval(const Removal& removal, const engine::Size& visible);
    const RemovalMarks& marks() const { return _marks; }
    // Each move slides its star to its new cell over 0.1 s.
    void applyMoves(const std::vector<StarMove>& moves);
    // A star taken by a prop or the sweep, with its burst (none for 0).
    void take(const StarCell& cell, int particles);

private:
    engine::Node* _layer;
    RemovalMarks _marks;
    std::array<std::array<Star*, kRows>, kColumns> _stars{};
};

}  // namespace stars
