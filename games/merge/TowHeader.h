#pragma once
// The header both merge screens draw above their board: the background, the
// score and the best score as character-map numbers, and the jewel panel.
// update() shows the play layer's score every frame, and the score as the
// best too once it reaches the stored best.
#include "engine/base/Geometry.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class TowHeader {
public:
    // Builds the header on `screen`; the best label stands at `bestAt`.
    // `shrinkLong`: a number past 9999 is drawn at 0.75 (the swipe game).
    void build(engine::Node* screen, const engine::Vec2& bestAt, int storedBest, bool shrinkLong);
    void update(int score, int storedBest);

    engine::Label* getScoreLabel() const { return _score; }
    engine::Label* getBestLabel() const { return _best; }

private:
    engine::Label* _score = nullptr;
    engine::Label* _best = nullptr;
    bool _shrinkLong = false;
};
