/*
 * Fills and wires the time-out, result and pause dialogs. Each init loads a layout, writes values
 * from the shared UserGData into it where the dialog shows any, and binds buttons to private
 * handlers. The handlers run once the dialog sits on the scene: they either resume the game and
 * remove the dialog, or put another dialog or scene in its place.
 */
#include "games/bubbles/BubbleDialogs.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Helper.h"
#include "games/bubbles/BubbleLook.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"
#include "hall/HallScene.h"

using engine::ui::Helper;
namespace look = bubbles::look;

namespace {

// Every way back to the lobby: a new hall, with the hall this game was pushed
// over (and anything else on the stack) cut away.
void backToHall() {
    // Built before the stack is touched, so a failure leaves the player on the current scene.
    engine::Scene* hall = HallScene::createScene();
    if (!hall) {
        engine::log("bubbles: the hall could not be built");
        return;
    }
    engine::Director::getInstance()->replaceSceneAndClearStack(hall);
}

}  // namespace

// --- time-out ----------------------------------------------------------------------

FailLayer* FailLayer::create() { return engine::createWithInit<FailLayer>(); }

bool FailLayer::init() {
    if (!initWithLayout(look::kFailLayout)) return false;
    if (engine::Node* holder = child(look::fail::kCountHolder))
        Helper::setString(holder->getChildByTag(look::fail::kCountText),
                          std::to_string(UserGData::getInstance()->getRebirth()));
    bindButton(look::fail::kRevive, [this] { onRevive(); });
    bindButton(look::fail::kGiveUp, [this] { onGiveUp(); });
    return true;
}

void FailLayer::onRevive() {
    UserGData* data = UserGData::getInstance();
    // Without a revive left the click does nothing and the dialog stays open.
    if (data->getRebirth() < 1) return;
    engine::AudioEngine::getInstance()->playEffect(look::kReviveSound);
    GameScene* s = scene();
    if (s) s->mResume();
    data->addRebirth(-1);
    if (s && s->getPropLayer()) s->getPropLayer()->setTime(60);
    // Comes last, since removal can release the dialog and its handlers.
    removeFromParent();
}

void FailLayer::onGiveUp() {
    GameScene* s = scene();
    // The scene is looked up while this dialog still has its parent; after the removal below,
    // scene() would find none.
    if (auto* result = GameoverPLayer::create(); result && s) s->addChild(result);
    removeFromParent();
}

// --- result ------------------------------------------------------------------------

GameoverPLayer* GameoverPLayer::create() { return engine::createWithInit<GameoverPLayer>(); }

bool GameoverPLayer::init() {
    if (!initWithLayout(look::kGameoverLayout)) return false;
    UserGData* data = UserGData::getInstance();
    engine::Node* score = child(look::result::kScoreText);
    engine::Node* best = child(look::result::kBestText);
    Helper::setString(score, std::to_string(data->getScore()));
    Helper::setString(best, std::to_string(data->getBestScore()));
    Helper::setString(child(look::result::kGoldText), std::to_string(data->getGold()));
    // The badge compares the two texts as shown: 120 against 120 shows it, 120 against 300 hides
    // it. It also stays hidden when either text node is missing.
    if (engine::Node* badge = child(look::result::kBadge))
        badge->setVisible(score && best && Helper::getString(score) == Helper::getString(best));
    bindButton(look::result::kHall, [this] { onHall(); });
    bindButton(look::result::kAgain, [this] { onAgain(); });
    return true;
}

void GameoverPLayer::onHall() { backToHall(); }

void GameoverPLayer::onAgain() {
    GameScene* again = GameScene::create();
    if (!again) {
        engine::log("bubbles: a new game could not be built");
        return;
    }
    // Replaces the running scene alone, so the hall below it stays on the stack, unlike in
    // backToHall.
    engine::Director::getInstance()->replaceScene(again);
}

// --- pause -------------------------------------------------------------------------

PausePLayer* PausePLayer::create() { return engine::createWithInit<PausePLayer>(); }

bool PausePLayer::init() {
    if (!initWithLayout(look::kPauseLayout)) return false;
    // The shared pause layout's other parts (the first, fifth and sixth
    // children, and node 37 in node 133) are not this game's.
    const auto children = root()->getChildren();
    // The bounds test lets a layout with fewer children pass without an invalid access.
    for (size_t i : {0u, 4u, 5u})
        if (i < children.size()) children.at(i)->setVisible(false);
    if (engine::Node* holder = child(look::pause::kHolder))
        if (engine::Node* hidden = holder->getChildByTag(look::pause::kHidden)) hidden->setVisible(false);
    // Both buttons move up by 100 from where the layout put them, which keeps the distance between
    // them.
    for (int tag : {look::pause::kContinue, look::pause::kHome})
        if (engine::Node* button = child(tag)) button->setPosition(button->getPosition() + engine::Vec2(0, 100));
    bindButton(look::pause::kContinue, [this] { onContinue(); });
    bindButton(look::pause::kHome, [this] { onHome(); });
    return true;
}

void PausePLayer::onContinue() {
    // Resumes through the parent scene, so it has to run before the dialog is removed.
    if (GameScene* s = scene()) s->mResume();
    removeFromParent();
}

void PausePLayer::onHome() {
    // Saved before the scene change, so the data is written even if the hall cannot be built.
    UserGData::getInstance()->saveData();
    backToHall();
}
