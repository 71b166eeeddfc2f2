#pragma once
// The falling-block game's prompts, of the common dialog make:
//   ElsfkBuyJewelLayer     go to the jewel store (the play screen, on "n76");
//   ElsfkFinishTipsLayer   all levels are done (the level map, on a level
//                          above the last).
#include "hall/PromptLayer.h"

class ElsfkBuyJewelLayer : public PromptLayer {
public:
    static constexpr char kUpdateEvent[] = "updata_num";
    static constexpr int kStoreZ = 30;
    static ElsfkBuyJewelLayer* create();
    bool init() override;
};

class ElsfkFinishTipsLayer : public PromptLayer {
public:
    static ElsfkFinishTipsLayer* create();
    bool init() override;
};
