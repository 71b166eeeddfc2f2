#pragma once
// The tile-matching game's prompts, of the common dialog make with the
// panel, logos and buttons from the root of the assets:
//   BuyJewelLayer   go to the jewel store (on "n76", and from a buy button
//                   when the player has 4 jewels or fewer);
//   CnthintLayer    buy five of a prop for five jewels (kind 1 bomb,
//                   2 reshuffle, 3 hint; request c82, answered by "n75" or
//                   "n76");
//   PassLevelLayer  the level map's locked-level tip.
#include "hall/PromptLayer.h"

namespace matching {

class BuyJewelLayer : public PromptLayer {
public:
    static BuyJewelLayer* create();
    bool init() override;
};

class CnthintLayer : public PromptLayer {
public:
    // Stores the kind in JudgeNum; a kind other than 1 … 3 builds the panel
    // and its logo without text or buttons.
    static CnthintLayer* create(int kind);
    using PromptLayer::init;
    bool init(int kind);
    // The offer of a kind, empty for any other; the item the yes button asks
    // the server for (3 bombs, 2 reshuffles, 1 hints), 0 for none.
    static const char* offerText(int kind);
    static int itemOf(int kind);
};

class PassLevelLayer : public PromptLayer {
public:
    static PassLevelLayer* create();
    bool init() override;
};

}  // namespace matching
