#pragma once
// The game's prompts, in the common make (art folder "goBack/"): the
// buy-jewels prompt over a run that the server refused a continue, and the
// quit prompt of the back key during play.
#include "engine/base/Create.h"
#include "hall/PromptLayer.h"

// Holder form. Yes: the jewel store over the prompt, which stays beneath it
// (the run can then only end); cancel: the result screen.
class DtwBuyJewelLayer : public PromptLayer {
public:
    static DtwBuyJewelLayer* create();
    bool init() override;
};

// Direct form. Yes: back to the song list, nothing merged; cancel: play
// resumes through the countdown.
class DtwEscCouncilLayer : public PromptLayer {
public:
    static DtwEscCouncilLayer* create();
    bool init() override;
};
