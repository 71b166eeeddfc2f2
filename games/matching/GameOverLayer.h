#pragma once
// The panel over the play layer when a level ends: the result with its
// stars, the stored progress of a won level, the result sounds and the
// fireworks, and the buttons that start the next play layer (after a win the
// next level, after a failure the same one). It has no touch blocker of its
// own; the ended play layer beneath ignores taps.
#include "engine/scene/Layer.h"

namespace matching {

class GameOverLayer : public engine::Layer {
public:
    static constexpr char kMenuName[] = "menu";
    static constexpr int kStarTag = 300;  // + 1 … 3

    // kind 1 won, 2 failed; kept in `type` and `gameTip` with the mode.
    static GameOverLayer* create(int kind, int mode);
    bool init() override;

    // The music again, without looping.
    void openBgMusic(float dt);
    // One firework at a random place in the upper part of the screen.
    void goBoom(float dt);
    // Every button: the next play layer takes the ended one's place.
    void playNext();

    int getShownStars() const { return _stars; }

private:
    int _kind = 1;
    int _mode = 1;
    int _stars = 0;
};

}  // namespace matching
