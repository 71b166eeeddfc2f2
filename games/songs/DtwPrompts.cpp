/*
 * Fills in one spec per prompt and hands it to the shared PromptLayer, so only the texts, art and
 * button callbacks live here. The callbacks keep no pointer to the play layer; they look for it
 * among the prompt's ancestors when pressed. A prompt therefore has to hang beneath a DtwLayerGame
 * for its cancel to reach the run.
 */
#include "games/songs/DtwPrompts.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "games/songs/DtwBlock.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwLook.h"
#include "games/songs/DtwSelectQU.h"
#include "hall/Store.h"

namespace {

// Starts at the parent and climbs until a node casts to DtwLayerGame. Null for a null or detached
// prompt, so callers check the result.
DtwLayerGame* playLayerOf(engine::Node* prompt) {
    for (engine::Node* n = prompt ? prompt->getParent() : nullptr; n; n = n->getParent())
        if (auto* play = dynamic_cast<DtwLayerGame*>(n)) return play;
    return nullptr;
}

// The make of both prompts: the "goBack/" panel, a logo and a text.
PromptLayer::Spec promptSpec(PromptLayer::Form form, const char* logo, const char* text) {
    PromptLayer::Spec spec;
    spec.form = form;
    spec.panel = songs::look::kPromptPanel;
    spec.logo = logo;
    spec.text = text;
    return spec;
}

}  // namespace

DtwBuyJewelLayer* DtwBuyJewelLayer::create() { return engine::createWithInit<DtwBuyJewelLayer>(); }

bool DtwBuyJewelLayer::init() {
    Spec spec = promptSpec(Form::Holder, songs::look::kJewelLogo, "是否前往商城购买钻石?");
    spec.buttons = {pairYes(songs::look::kPromptArt,
                            [](PromptLayer* p) {
                                // The store is a child of the prompt, so the prompt must stay open
                                // while it shows. The event goes out even when no store was made.
                                if (Store* store = Store::create()) p->addChild(store, 55);
                                p->getEventDispatcher()->dispatchCustomEvent("updata_num");
                            }),
                    pairCancel(songs::look::kPromptArt, [](PromptLayer* p) {
                        p->close();
                        if (DtwLayerGame* play = playLayerOf(p)) play->layerBack(4);
                    })};
    return initWithSpec(spec);
}

DtwEscCouncilLayer* DtwEscCouncilLayer::create() { return engine::createWithInit<DtwEscCouncilLayer>(); }

bool DtwEscCouncilLayer::init() {
    Spec spec = promptSpec(Form::Direct, songs::look::kQuitLogo, "确定退出本局游戏吗?");
    spec.textRise = 60;
    spec.textFont = songs::look::kQuitFont;
    spec.textColor = kBlue;
    spec.buttonKind = ButtonKind::TouchEnded;
    spec.buttons = {pairYes(songs::look::kPromptArt,
                            [](PromptLayer*) {
                                // Emptied through a static call, before the scene changes; if the
                                // list scene cannot be made, the current scene stays.
                                DtwBlock::clearBlocksArray();
                                if (engine::Scene* list = DtwSelectQU::scene())
                                    engine::Director::getInstance()->replaceScene(list);
                            }),
                    pairCancel(songs::look::kPromptArt, [](PromptLayer* p) {
                        // The prompt closes itself only when no play layer is above it.
                        if (DtwLayerGame* play = playLayerOf(p)) play->closeQuitPrompt();
                        else p->close();
                    })};
    return initWithSpec(spec);
}
