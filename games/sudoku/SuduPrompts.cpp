/*
 * Builds the sudoku dialogs by filling a PromptLayer::Spec with pictures, a text and buttons, and
 * handing it to initWithSpec(), whose result becomes the result of init(). What a dialog does lies
 * in the button actions: some just close the prompt, others send a request, run the caller's
 * callback or change the scene. The callbacks are copied into the button lambdas, so they outlive
 * the init() call that received them.
 */
#include "games/sudoku/SuduPrompts.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "games/sudoku/SuduGame.h"
#include "games/sudoku/SuduLevel.h"
#include "games/sudoku/SuduLook.h"
#include "hall/HallScene.h"
#include "net/SocketSend.h"
#include "shell/HostBridge.h"
#include "shell/HostGlobals.h"

namespace look = sudoku::look;

namespace {

// The sudoku prompts' pictures have no art folder.
constexpr const char* kArt = "";

// A null scene is skipped, so the current screen keeps running when the next one could not be
// made.
void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

SuduBuyJewelLayer* SuduBuyJewelLayer::create() { return engine::createWithInit<SuduBuyJewelLayer>(); }

bool SuduBuyJewelLayer::init() {
    PromptLayer::Spec spec;
    spec.logo = look::kJewelLogo;
    spec.text = look::kBuyJewelText;
    spec.buttons = {PromptLayer::pairYes(kArt, PromptLayer::openStoreAction()),
                    PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

SuduCnthintLayer* SuduCnthintLayer::create(std::function<void()> videoAsked) {
    return engine::createWithInit<SuduCnthintLayer>(std::move(videoAsked));
}

bool SuduCnthintLayer::init(std::function<void()> videoAsked) {
    PromptLayer::Spec spec;
    spec.backdrop = look::kPromptShade;
    spec.backdropScale = 0.75f;
    // The store type is read once, while the prompt is built; a later change of it does not alter
    // an open prompt.
    if (game_store_type == 1) {
        spec.logo = look::kPropLogo;
        spec.text = look::kBuyHintsText;
        spec.buttons = {PromptLayer::pairYes(kArt,
                                             [](PromptLayer* p) {
                                                 // This just sends the request. The hint count is not
                                                 // touched here, so the prompt can close without
                                                 // waiting for an answer.
                                                 SocketSend::instance()->useItemById(sudoku::wh_prop);
                                                 p->close();
                                             }),
                        PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    } else if (game_store_type == 2) {
        spec.logo = look::kVideoHintLogo;
        spec.logoDrop = 40;
        spec.text = look::kVideoHintText;
        spec.buttons = {
            {look::kVideoHintButton, look::kVideoHintButtonPressed, PanelPoint{0.5f, 0.5f, 0, -60},
             [videoAsked](PromptLayer* p) {
                 // The host is asked first, then the caller is told. The callback is tested
                 // because create() defaults it to an empty function, and calling an empty
                 // std::function throws.
                 xGetRedioAd();
                 if (videoAsked) videoAsked();
                 p->close();
             }},
            {look::kPromptClose, look::kPromptClosePressed, PanelPoint{1, 1, -50, -50}, PromptLayer::closeAction()}};
    } else {
        // Neither way of getting props: only the holder and the backdrop.
        spec.panel.clear();
    }
    return initWithSpec(spec);
}

SuduEscCouncilLayer* SuduEscCouncilLayer::create(std::function<void()> cancelled) {
    return engine::createWithInit<SuduEscCouncilLayer>(std::move(cancelled));
}

bool SuduEscCouncilLayer::init(std::function<void()> cancelled) {
    PromptLayer::Spec spec;
    spec.form = Form::Direct;
    spec.logo = look::kQuitLogo;
    spec.text = look::kQuitText;
    spec.textRise = 60;
    spec.textColor = PromptLayer::kBlue;
    spec.buttonKind = ButtonKind::TouchEnded;
    spec.buttons = {PromptLayer::pairYes(kArt,
                                         [](PromptLayer*) {
                                             // The play screen saves its clock and its continue value.
                                             auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
                                             // Both events go out before the map scene is built
                                             // and put in place, while the play screen is still
                                             // the running scene. This action does not close the
                                             // prompt, so it stays open if no map scene could be
                                             // made.
                                             dispatcher->dispatchCustomEvent(sudoku::kUsedTimeEvent);
                                             dispatcher->dispatchCustomEvent(sudoku::kContinueNumEvent);
                                             replaceWith(SuduLevel::createScene());
                                         }),
                    PromptLayer::pairCancel(kArt, [cancelled](PromptLayer* p) {
                        // The caller hears of the cancel before the prompt goes, so it can bring
                        // its own quit-prompt state back in line with the screen. An empty
                        // callback is allowed, as above.
                        if (cancelled) cancelled();
                        p->close();
                    })};
    return initWithSpec(spec);
}

SuduPassLevelLayer* SuduPassLevelLayer::create() { return engine::createWithInit<SuduPassLevelLayer>(); }

bool SuduPassLevelLayer::init() {
    PromptLayer::Spec spec;
    spec.form = Form::Direct;
    spec.backdrop = look::kLockedShade;
    spec.backdropScale = 0.75f;
    spec.logo = look::kLockedLogo;
    spec.text = look::kLockedText;
    spec.textColor = PromptLayer::kBlue;
    spec.buttonKind = ButtonKind::MenuItem;
    spec.buttons = {PromptLayer::singleYes(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

SuduFinishTipsLayer* SuduFinishTipsLayer::create() { return engine::createWithInit<SuduFinishTipsLayer>(); }

bool SuduFinishTipsLayer::init() {
    PromptLayer::Spec spec;
    spec.form = Form::Direct;
    spec.backdrop = look::kPromptShade;
    spec.backdropScale = 1;
    spec.logo = look::kAllDoneLogo;
    spec.logoDrop = 40;
    spec.text = look::kAllDoneText;
    spec.buttons = {PromptLayer::singleYes(kArt, [](PromptLayer* p) {
        // The prompt closes before the hall is built; if no hall scene comes back, the screen
        // beneath is left without the dialog.
        p->close();
        replaceWith(HallScene::createScene());
    })};
    return initWithSpec(spec);
}
