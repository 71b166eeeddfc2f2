/*
 * Fills in the specs of the puzzle's two prompts and passes them to PromptLayer: one for leaving
 * the running game, one for a tap on a locked level. Both start from tipsSpec(), then set their
 * own logo, text and buttons.
 */
#include "games/sliding/HRPrompts.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "games/sliding/HRGameScene.h"
#include "hall/HallScene.h"

namespace {

constexpr const char* kArt = "tips/";

PromptLayer::Spec tipsSpec() {
    PromptLayer::Spec spec;
    spec.form = PromptLayer::Form::Direct;
    spec.backdrop = "tips/black_bg.png";
    spec.backdropScale = 0.75f;
    spec.panel = "tips/tk_bg.png";
    spec.textColor = PromptLayer::kBlue;
    return spec;
}

}  // namespace

HREscCouncilLayer* HREscCouncilLayer::create() { return engine::createWithInit<HREscCouncilLayer>(); }

bool HREscCouncilLayer::init() {
    PromptLayer::Spec spec = tipsSpec();
    spec.logo = "tips/esc_logo1.png";
    spec.text = "确定退出本局游戏吗?";
    spec.textRise = 60;
    spec.buttonKind = ButtonKind::TouchEnded;
    spec.buttons = {PromptLayer::pairYes(kArt,
                                         [](PromptLayer*) {
                                             // The current play screen is forgotten first, so the
                                             // next game gets a fresh one even when the hall's
                                             // scene cannot be made; in that case the running
                                             // scene stays.
                                             HRGameScene::clear();
                                             if (engine::Scene* hall = HallScene::createScene())
                                                 engine::Director::getInstance()->replaceScene(hall);
                                         }),
                    PromptLayer::pairCancel(kArt, [this](PromptLayer* p) {
                        // With a cancel callback set, closing is left to it, so the owner can
                        // clear its own open flag in the same step; without one the prompt closes
                        // itself.
                        if (_onCancel) {
                            _onCancel();
                        } else {
                            p->close();
                        }
                    })};
    return initWithSpec(spec);
}

HRPassLevelLayer* HRPassLevelLayer::create() { return engine::createWithInit<HRPassLevelLayer>(); }

bool HRPassLevelLayer::init() {
    PromptLayer::Spec spec = tipsSpec();
    spec.logo = "tips/tips_logo.png";
    spec.text = "您需要完成前面关卡\n才能玩本关哦";
    spec.buttonKind = ButtonKind::MenuItem;
    spec.buttons = {PromptLayer::singleYes(kArt, PromptLayer::closeAction())};
    return initWithSpec(spec);
}
