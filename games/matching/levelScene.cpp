/*
 * Builds one scene around the map that Level::createScene() returns and decides what a released
 * back key does. The key handler picks between three outcomes, leaving for the hall, opening the
 * prompt and closing it, from _quitShown and findFunctionNum. The prompt's two buttons lead to the
 * same ends as the key: the hall, or closeQuitPrompt().
 */
#include "games/matching/levelScene.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Sprite.h"
#include "games/matching/Level.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/TileLook.h"
#include "hall/HallScene.h"
#include "hall/PromptLayer.h"

namespace matching {

levelScene* levelScene::create(int mode) {
    // Has to be set before createWithInit(): init() takes no argument and reads the mode from
    // here.
    levelType = mode;
    return engine::createWithInit<levelScene>();
}

bool levelScene::init() {
    if (!Scene::init()) return false;
    // While this is 1 the back key leaves at once; with another value it asks first. Each new
    // scene starts from 1.
    findFunctionNum = 1;
    _visible = engine::Director::getInstance()->getVisibleSize();
    engine::Scene* map = Level::createScene(levelType);
    if (!map) return false;
    addChild(map, 1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void levelScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // The open prompt is tested first. Otherwise a second press during play would put another
    // prompt over the first instead of closing it.
    if (_quitShown) {
        closeQuitPrompt();
    } else if (findFunctionNum == 1) {
        engine::Director::getInstance()->replaceScene(HallScene::createScene());
    } else {
        openQuitPrompt();
    }
}

void levelScene::openQuitPrompt() {
    PromptLayer::Spec spec;
    spec.holderColor = engine::Color4B(60, 80, 60, 80);
    spec.logo = "esc_logo1.png";
    spec.text = "确定退出本局游戏吗?";
    spec.textRise = 60;
    spec.textFont = "fonts/Marker Felt.ttf";
    spec.textColor = PromptLayer::kBlue;
    spec.buttonKind = PromptLayer::ButtonKind::TouchEnded;
    spec.buttons = {PromptLayer::pairYes("",
                                         [this](PromptLayer*) {
                                             _quitShown = false;
                                             engine::Director::getInstance()->replaceScene(HallScene::createScene());
                                         }),
                    PromptLayer::pairCancel("", [this](PromptLayer*) { closeQuitPrompt(); })};
    PromptLayer* prompt = PromptLayer::create(spec);
    // _quitShown is still false here, so the next back key simply tries again.
    if (!prompt) return;
    // The backdrop stands off the centre, by its anchor.
    if (auto* backdrop = engine::Sprite::create(look::kBlackBg)) {
        backdrop->setOpacity(255);
        // A negative anchor puts the picture's lower left corner right of and above its position,
        // by 0.1 of its width and 0.6 of its height. At the scale of 0.75, a picture 400 wide
        // starts 400 · 0.1 · 0.75 = 30 right of the middle.
        backdrop->setAnchorPoint(engine::Vec2(-0.1f, -0.6f));
        backdrop->setPosition(engine::Vec2(_visible.width / 2, _visible.height / 2));
        backdrop->setScale(0.75f);
        prompt->getHolder()->addChild(backdrop, -1);
    }
    prompt->setName(kQuitName);
    addChild(prompt, kQuitZ);
    _quitPrompt = prompt;
    _quitShown = true;
}

void levelScene::closeQuitPrompt() {
    // The pointer does not own the prompt, and removal may free it. It is cleared right after, so
    // that a repeated call skips the removal.
    if (_quitPrompt) _quitPrompt->removeFromParent();
    _quitPrompt = nullptr;
    _quitShown = false;
}

}  // namespace matching
