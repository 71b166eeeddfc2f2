#pragma once
// The bubble shooter's three dialogs, each over the paused scene.
#include "games/bubbles/BubbleDialog.h"

// The clock ran out: revive (when a revive is left) or give up.
class FailLayer : public BubbleDialog {
public:
    static FailLayer* create();
    bool init() override;

private:
    void onRevive();
    void onGiveUp();
};

// The result: score, best score, gold, the best-score badge; to the hall or
// play again.
class GameoverPLayer : public BubbleDialog {
public:
    static GameoverPLayer* create();
    bool init() override;

private:
    void onHall();
    void onAgain();
};

// Pause: continue, or save and go home.
class PausePLayer : public BubbleDialog {
public:
    static PausePLayer* create();
    bool init() override;

private:
    void onContinue();
    void onHome();
};
