/*
 * Assembles the game screen and passes calls between its two layers. A prop button in the HUD
 * calls the scene, which hands the request to the board, and cannon aims go to the HUD the same
 * way. Pausing walks the whole node tree, and dialogs are added after that walk so that they stay
 * live. gameOver and mResume share the _ended flag, which lets one ending through until play
 * resumes.
 */
#include "games/bubbles/GameScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "games/bubbles/BubbleDialogs.h"
#include "games/bubbles/BubbleLayer.h"
#include "games/bubbles/BubbleLook.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"
#include "shell/HostBridge.h"

namespace look = bubbles::look;

GameScene* GameScene::create() { return engine::createWithInit<GameScene>(); }

bool GameScene::init() {
    if (!Scene::init()) return false;
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(look::kSheet)) return false;
    _background = engine::CSLoader::createNode(look::kBackgroundLayout);
    if (!_background) return false;
    _background->setContentSize(engine::Director::getInstance()->getVisibleSize());
    // The root needs its new size first, because doLayout arranges the children to fit it.
    engine::ui::Helper::doLayout(_background);
    addChild(_background);
    engine::AudioEngine::getInstance()->playBackgroundMusic(look::kMusic, true);

    _bubbleLayer = BubbleLayer::create();
    _propLayer = PropLayer::create();
    if (!_bubbleLayer || !_propLayer) return false;
    addChild(_bubbleLayer);
    // The HUD must be a direct child of the scene: PropLayer finds its scene by casting its
    // parent.
    addChild(_propLayer);

    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

void GameScene::onEnter() {
    Scene::onEnter();
    xGetBanner();
}

void GameScene::onExit() {
    xCloseBanner();
    Scene::onExit();
}

void GameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK) openPause();
}

void GameScene::openPause() {
    // Pausing comes first. Were the dialog added before it, the walk over the children would reach
    // the dialog too and freeze its buttons.
    mPause();
    if (auto* dialog = PausePLayer::create()) addChild(dialog);
}

void GameScene::gameOver(bool final) {
    // One end at a time: a second call in the same frame finds the dialog up.
    if (_ended) return;
    // Set before anything else happens, so a repeated call cannot save, play the sound or open a
    // dialog twice.
    _ended = true;
    xGetInsert(6);
    UserGData::getInstance()->saveData();
    mPause();
    auto* audio = engine::AudioEngine::getInstance();
    if (!final) {
        audio->playEffect(look::kTimeOutSound);
        if (auto* dialog = FailLayer::create()) addChild(dialog);
    } else {
        audio->playEffect(look::kEndingSound);
        if (auto* dialog = GameoverPLayer::create()) addChild(dialog);
    }
}

void GameScene::setCannonAngle(const engine::Vec2& point) {
    if (_propLayer) _propLayer->setCannonAngle(point);
}

void GameScene::bombBubble() {
    if (_bubbleLayer) _bubbleLayer->bombBubble();
}

void GameScene::colorBubble() {
    if (_bubbleLayer) _bubbleLayer->colorBubble();
}

void GameScene::mPause() { operateAllSchedulerAndActions(this, 0); }

void GameScene::mResume() {
    // Without this reset a later time-out would return at once from gameOver, with no dialog and
    // the clock still running.
    _ended = false;
    operateAllSchedulerAndActions(this, 1);
}

// A node that is not running is left as it is, but its children are still visited. Any flag other
// than 0 resumes.
void GameScene::operateAllSchedulerAndActions(engine::Node* node, int flag) {
    if (!node) return;
    if (node->isRunning()) {
        if (flag == 0) {
            node->pause();
        } else {
            node->resume();
        }
    }
    // A copy: nothing here changes the children, but a pause must not
    // depend on that.
    const auto children = node->getChildren();
    for (engine::Node* child : children) operateAllSchedulerAndActions(child, flag);
}
