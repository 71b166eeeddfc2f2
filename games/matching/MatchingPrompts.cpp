/*
 * Describes the game's three prompts as specs and leaves building them to PromptLayer. Each init()
 * starts from withBackdrop(), adds its text and buttons, and ends in initWithSpec(), so the spec
 * must be complete by then. The button actions run later, when the player taps.
 */
#include "games/matching/MatchingPrompts.h"

#include "engine/base/Create.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/TileLook.h"
#include "net/SocketSend.h"

namespace matching {
namespace {

constexpr const char* kArt = "";  // the root of the assets

// Fills in what the three prompts have in common; text and buttons stay unset for the caller to
// add.
PromptLayer::Spec withBackdrop(PromptLayer::Form form, const char* logo) {
    PromptLayer::Spec spec;
    spec.form = form;
    spec.backdrop = look::kBlackBg;
    spec.backdropScale = 0.75f;
    spec.logo = logo;
    return spec;
}

}  // namespace

BuyJewelLayer* BuyJewelLayer::create() { return engine::createWithInit<BuyJewelLayer>(); }

bool BuyJewelLayer::init() {
    PromptLayer::Spec spec = withBackdrop(Form::Holder, "jewel_logo.png");
    spec.text = "是否前往商城购买钻石?";
    spec.buttons = {PromptLayer::pairYes(kArt, PromptLayer::openStoreAction()),
                    PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

CnthintLayer* CnthintLayer::create(int kind) {
    // The kind also goes into JudgeNum, where code outside the prompt can read which prop was last
    // offered.
    JudgeNum = kind;
    return engine::createWithInit<CnthintLayer>(kind);
}

const char* CnthintLayer::offerText(int kind) {
    switch (kind) {
        case 1: return "是否用5钻石购买5个炸弹道具?";
        case 2: return "是否用5钻石购买5个变换道具?";
        case 3: return "是否用5钻石购买5个提示道具?";
        default: return "";
    }
}

// The prompt's kinds and the server's item numbers run in opposite order: 1 becomes 3, 2 stays 2
// and 3 becomes 1. The 0 for other kinds tells init() to leave out the text and buttons.
int CnthintLayer::itemOf(int kind) {
    switch (kind) {
        case 1: return 3;
        case 2: return 2;
        case 3: return 1;
        default: return 0;
    }
}

bool CnthintLayer::init(int kind) {
    PromptLayer::Spec spec = withBackdrop(Form::Holder, "daoju_logo.png");
    const int item = itemOf(kind);
    if (item != 0) {
        spec.text = offerText(kind);
        // The item is captured by value, since the action outlives init(). The request is sent
        // first and the prompt closed last.
        spec.buttons = {PromptLayer::pairYes(kArt,
                                             [item](PromptLayer* p) {
                                                 SocketSend::instance()->useItemById(item);
                                                 p->close();
                                             }),
                        PromptLayer::pairCancel(kArt, PromptLayer::closeAction())};
    }
    return initWithSpec(spec);
}

PassLevelLayer* PassLevelLayer::create() { return engine::createWithInit<PassLevelLayer>(); }

bool PassLevelLayer::init() {
    PromptLayer::Spec spec = withBackdrop(Form::Direct, "tips_logo.png");
    spec.text = "您需要完成前面关卡\n才能玩本关哦";
    spec.textColor = PromptLayer::kBlue;
    spec.buttonKind = ButtonKind::MenuItem;
    spec.buttons = {PromptLayer::singleYes(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

}  // namespace matching
