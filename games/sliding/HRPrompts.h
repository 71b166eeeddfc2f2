#pragma once
// The sliding puzzle's two prompts, of the common dialog make with the
// "tips/" panel, logos and buttons, both in the direct form over the
// "tips/black_bg.png" backdrop:
//   HREscCouncilLayer  the play screen's quit prompt (back key): yes leaves
//                      for the hall, cancel closes it;
//   HRPassLevelLayer   the level map's locked-level tip.
#include <functional>

#include "hall/PromptLayer.h"

class HREscCouncilLayer : public PromptLayer {
public:
    static HREscCouncilLayer* create();
    bool init() override;
    // What cancel does instead of closing the prompt alone: the play screen
    // takes the prompt's holder away with it and clears its quit-prompt
    // flag, so that the next back key opens the prompt again.
    void setOnCancel(std::function<void()> onCancel) { _onCancel = std::move(onCancel); }

private:
    std::function<void()> _onCancel;
};

class HRPassLevelLayer : public PromptLayer {
public:
    static HRPassLevelLayer* create();
    bool init() override;
};
