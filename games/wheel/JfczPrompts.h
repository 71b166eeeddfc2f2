#pragma once
// The wheel game's prompts, in the common make (art folder "goBack/"):
//   JfczBuyJewelLayer     go to the jewel store (the server's "n76");
//   JfczCnthintLayer      no revive left: buy five for five jewels (c82);
//   JfczEscCouncilLayer   quit the level for the map ("stop", the back key);
//   JfczIsUserToolsLayer  after a hit: use a revive, or see the fail screen.
#include "hall/PromptLayer.h"

class HelloWorld;

// Holder form. Yes: the jewel store over the prompt, the custom event
// "updata_num", the holder gone; cancel: the holder gone.
class JfczBuyJewelLayer : public PromptLayer {
public:
    static JfczBuyJewelLayer* create();
    bool init() override;
};

// Holder form over a shade. Yes: c82 for revives (item 1), then the prompt
// leaves its parent; cancel: the holder gone.
class JfczCnthintLayer : public PromptLayer {
public:
    static JfczCnthintLayer* create();
    bool init() override;
};

// Direct form. Yes: the level map; cancel: the prompt gone and the play
// scene's back-key layer renewed.
class JfczEscCouncilLayer : public PromptLayer {
public:
    static JfczEscCouncilLayer* create();
    bool init() override;
};

// Direct form over a shade. Yes with a revive left: one fewer, and play
// goes on; with none: the purchase prompt over this one, which stays.
// Cancel: the fail screen.
class JfczIsUserToolsLayer : public PromptLayer {
public:
    static JfczIsUserToolsLayer* create();
    bool init() override;

    void useRevive();
    void decline();

private:
    HelloWorld* playScene() const;
};
