/*
 * Builds the wheel game's four prompts and carries out what their buttons choose. Each create()
 * leads to an init() that fills a Spec with pictures, text and button actions and hands it to
 * initWithSpec(). The revive prompt also spends the stored revive count, reports to the play scene
 * above it in the node tree, and opens the purchase prompt when no revive is left.
 */
#include "games/wheel/JfczPrompts.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/AddIfMade.h"
#include "engine/storage/SettingsStore.h"
#include "games/wheel/HelloWorld.h"
#include "games/wheel/JfczGoBack.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLevel.h"
#include "games/wheel/JfczLook.h"
#include "hall/Store.h"
#include "net/SocketSend.h"

namespace keys = wheel::keys;
namespace look = wheel::look;

namespace {

constexpr int kReviveItem = 1;

// Sets what the four prompts share; each init() adds its own fields before initWithSpec(), and the
// rest keep the Spec's defaults.
PromptLayer::Spec promptSpec(PromptLayer::Form form, const char* logo, const char* text) {
    PromptLayer::Spec spec;
    spec.form = form;
    spec.panel = look::kPromptPanel;
    spec.logo = logo;
    spec.text = text;
    return spec;
}

}  // namespace

JfczBuyJewelLayer* JfczBuyJewelLayer::create() { return engine::createWithInit<JfczBuyJewelLayer>(); }

bool JfczBuyJewelLayer::init() {
    Spec spec = promptSpec(Form::Holder, look::kJewelLogo, look::kBuyJewelText);
    spec.buttons = {pairYes(look::kPromptArt,
                            [](PromptLayer* p) {
                                // If no store can be made, the event is still sent and the prompt
                                // still closes.
                                if (Store* store = Store::create()) p->addChild(store, 15);
                                p->getEventDispatcher()->dispatchCustomEvent("updata_num");
                                p->close();
                            }),
                    pairCancel(look::kPromptArt, closeAction())};
    return initWithSpec(spec);
}

JfczCnthintLayer* JfczCnthintLayer::create() { return engine::createWithInit<JfczCnthintLayer>(); }

bool JfczCnthintLayer::init() {
    Spec spec = promptSpec(Form::Holder, look::kPropLogo, look::kBuyRevivesText);
    spec.backdrop = look::kPromptShade;
    spec.backdropScale = 0.75f;
    spec.buttons = {pairYes(look::kPromptArt,
                            [](PromptLayer* p) {
                                // Only sends the request; the stored count under keys::kProps is
                                // not changed here.
                                SocketSend::instance()->useItemById(kReviveItem);
                                p->removeFromParent();
                            }),
                    pairCancel(look::kPromptArt, closeAction())};
    return initWithSpec(spec);
}

JfczEscCouncilLayer* JfczEscCouncilLayer::create() { return engine::createWithInit<JfczEscCouncilLayer>(); }

bool JfczEscCouncilLayer::init() {
    Spec spec = promptSpec(Form::Direct, look::kQuitLogo, look::kQuitText);
    spec.textRise = 60;
    spec.textFont = look::kQuitFont;
    spec.textColor = kBlue;
    spec.buttonKind = ButtonKind::TouchEnded;
    spec.buttons = {pairYes(look::kPromptArt,
                            [](PromptLayer*) {
                                // The scene is replaced only if the map could be made; otherwise
                                // the level stays on screen.
                                if (engine::Scene* map = JfczLevel::createScene())
                                    engine::Director::getInstance()->replaceScene(map);
                            }),
                    pairCancel(look::kPromptArt, [](PromptLayer* p) {
                        // Taken before close(), because a prompt that has left the tree has no
                        // parent to pass to renew().
                        engine::Node* parent = p->getParent();
                        p->close();
                        JfczGoBack::renew(parent);
                    })};
    return initWithSpec(spec);
}

JfczIsUserToolsLayer* JfczIsUserToolsLayer::create() { return engine::createWithInit<JfczIsUserToolsLayer>(); }

bool JfczIsUserToolsLayer::init() {
    Spec spec = promptSpec(Form::Direct, look::kTipsLogo, look::kReviveText);
    spec.backdrop = look::kPromptShade;
    spec.backdropScale = 1;
    spec.logoDrop = 40;
    const std::string art = look::kPromptArt;
    spec.buttons = {
        {art + "yes.png", art + "yes1.png", PanelPoint{0.75f, 0.5f, -40, -80}, [this](PromptLayer*) { useRevive(); }},
        {art + "esc.png", art + "esc1.png", PanelPoint{0.25f, 0.5f, 40, -80}, [this](PromptLayer*) { decline(); }},
    };
    return initWithSpec(spec);
}

// Climbs from the parent, so the prompt may sit at any depth below the play scene; null when none
// is above it. Call it while the prompt is still attached.
HelloWorld* JfczIsUserToolsLayer::playScene() const {
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* play = dynamic_cast<HelloWorld*>(n)) return play;
    return nullptr;
}

void JfczIsUserToolsLayer::useRevive() {
    auto* store = engine::SettingsStore::getInstance();
    // Read afresh at each press, a missing key counting as 0. The prompt stays under the purchase
    // prompt, so a later yes sees a count that has changed meanwhile.
    const int revives = store->getIntegerForKey(keys::kProps, 0);
    if (revives < 1) {
        engine::addIfMade(this, JfczCnthintLayer::create(), engine::Vec2(0, 0));
        return;
    }
    // The spent revive is saved before play goes on: with 3 stored, 2 is written here and handed
    // to setHeart() below.
    store->setIntegerForKey(keys::kProps, revives - 1);
    store->flush();
    HelloWorld* play = playScene();
    if (play) play->continueGame();
    removeFromParent();
    // Uses only locals, since removeFromParent() may have destroyed this prompt.
    if (play) play->setHeart(std::to_string(revives - 1));
}

void JfczIsUserToolsLayer::decline() {
    // The play scene is looked up through the parent, so this has to come before the removal.
    if (HelloWorld* play = playScene()) play->gameOverFail();
    removeFromParent();
}
