#pragma once
// The pop-the-stars game's prompts, all of the common dialog make with the
// panel "preson/tk_bg.png" and the "game/" logos and buttons:
//   StarBuyJewelLayer   go to the jewel store (opened on "n76" and by a
//                       continue without enough jewels);
//   StarCnthintLayer    buy five of the prop `stars::wh_property` for five
//                       jewels (request c82; the answer comes as "n75"/"n76");
//   StarPassLevelLayer  the level map's locked-level tip.
#include "hall/PromptLayer.h"

class StarBuyJewelLayer : public PromptLayer {
public:
    static StarBuyJewelLayer* create();
    bool init() override;
};

class StarCnthintLayer : public PromptLayer {
public:
    static StarCnthintLayer* create();
    // Fails (with a log line) when `stars::wh_property` is not a prop kind.
    bool init() override;
    // The offer's text of a prop kind 1 … 3; empty for any other value.
    static const char* offerText(int prop);
};

class StarPassLevelLayer : public PromptLayer {
public:
    static StarPassLevelLayer* create();
    bool init() override;
};
