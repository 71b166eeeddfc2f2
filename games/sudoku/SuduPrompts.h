#pragma once
// The sudoku game's prompts, all of the common dialog make with the panel
// "tk_bg.png" and every picture named from the root of the assets:
//   SuduBuyJewelLayer    go to the jewel store (the server's "n76");
//   SuduCnthintLayer     no hints left: buy five for five jewels (store type
//                        1, request c82) or earn one with a rewarded video
//                        (store type 2);
//   SuduEscCouncilLayer  quit the level for the map (the play screen's back
//                        key);
//   SuduPassLevelLayer   the map's locked-level tip;
//   SuduFinishTipsLayer  every level done (the result screen's next button
//                        after the last level).
#include <functional>

#include "hall/PromptLayer.h"

class SuduBuyJewelLayer : public PromptLayer {
public:
    static SuduBuyJewelLayer* create();
    bool init() override;
};

class SuduCnthintLayer : public PromptLayer {
public:
    // `videoAsked` runs when the store-type-2 prompt asks the host for a
    // rewarded video.
    static SuduCnthintLayer* create(std::function<void()> videoAsked = {});
    bool init(std::function<void()> videoAsked);
};

class SuduEscCouncilLayer : public PromptLayer {
public:
    // `cancelled` runs when its cancel removes it.
    static SuduEscCouncilLayer* create(std::function<void()> cancelled = {});
    bool init(std::function<void()> cancelled);
};

class SuduPassLevelLayer : public PromptLayer {
public:
    static SuduPassLevelLayer* create();
    bool init() override;
};

class SuduFinishTipsLayer : public PromptLayer {
public:
    static SuduFinishTipsLayer* create();
    bool init() override;
};
