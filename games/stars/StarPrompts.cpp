/*
 * Describes three prompts and leaves the building of each to the shared dialog base. Each init()
 * starts from the same panel, adds its logo, text and buttons, and calls initWithSpec() last,
 * because the description must be complete by then; that call's result becomes its own. What
 * varies at run time comes from outside: the prop kind from a global, the tip's key from the
 * settings.
 */
#include "games/stars/StarPrompts.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/stars/StarGame.h"
#include "games/stars/StarKeys.h"
#include "net/SocketSend.h"

namespace {

constexpr const char* kArt = "game/";
constexpr const char* kPanel = "preson/tk_bg.png";

// Returns a fresh description each time, so what one prompt sets does not reach another.
PromptLayer::Spec baseSpec(PromptLayer::Form form) {
    PromptLayer::Spec spec;
    spec.form = form;
    spec.panel = kPanel;
    return spec;
}

}  // namespace

StarBuyJewelLayer* StarBuyJewelLayer::create() { return engine::createWithInit<StarBuyJewelLayer>(); }

bool StarBuyJewelLayer::init() {
    PromptLayer::Spec spec = baseSpec(Form::Holder);
    spec.logo = "game/jewel_logo.png";
    spec.text = "是否前往商城购买钻石?";
    spec.buttons = {PromptLayer::pairYes(kArt, PromptLayer::openStoreAction()),
                    PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

StarCnthintLayer* StarCnthintLayer::create() { return engine::createWithInit<StarCnthintLayer>(); }

// The price and amount are part of the fixed texts and are not computed, so a change of either
// means editing all three.
const char* StarCnthintLayer::offerText(int prop) {
    switch (prop) {
        case 1: return "是否用5钻石购买5个'炸弹'道具?";
        case 2: return "是否用5钻石购买5个'单个换色'道具?";
        case 3: return "是否用5钻石购买5个'随机换色'道具?";
        default: return "";
    }
}

bool StarCnthintLayer::init() {
    // Copied once, so the check, the text and the request sent later agree even if the global
    // changes while the prompt is open.
    const int prop = stars::wh_property;
    if (prop < 1 || prop > 3) {
        engine::log("StarCnthintLayer: no prop of kind %d", prop);
        return false;
    }
    PromptLayer::Spec spec = baseSpec(Form::Holder);
    spec.backdrop = "game/black_bg.png";
    spec.backdropScale = 0.75f;
    spec.logo = "game/daoju_logo.png";
    spec.text = offerText(prop);
    spec.buttons = {PromptLayer::pairYes(kArt,
                                         [prop](PromptLayer* p) {
                                             // The prop was captured by value because init() has
                                             // long returned when the button is pressed. The
                                             // prompt closes right after sending and does not wait
                                             // for the answer.
                                             SocketSend::instance()->useItemById(prop);
                                             p->removeFromParentAndCleanup(true);
                                         }),
                    PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

StarPassLevelLayer* StarPassLevelLayer::create() { return engine::createWithInit<StarPassLevelLayer>(); }

// With any other key value the text keeps the description's default, and the dialog is built all
// the same.
bool StarPassLevelLayer::init() {
    PromptLayer::Spec spec = baseSpec(Form::Direct);
    spec.backdrop = "game/black_bg.png";
    spec.backdropScale = 0.75f;
    spec.logo = "game/tips_logo.png";
    // The map stores the tip's key as 1 before it opens the tip.
    if (engine::SettingsStore::getInstance()->getIntegerForKey(stars::keys::kWenxinTips) == 1)
        spec.text = "您需要完成前面关卡\n才能玩本关哦";
    spec.textColor = PromptLayer::kBlue;
    spec.buttonKind = ButtonKind::MenuItem;
    spec.buttons = {PromptLayer::singleYes(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}
