/*
 * Builds the end-of-level panel in one pass and later swaps the play layers. create() leaves kind
 * and mode in two globals, init() copies them into members, draws the won or failed picture set
 * and, after a win, moves the current level and the stored progress on. Two timers started at the
 * end of init() bring back the music and set off fireworks. The buttons lead to playNext(), which
 * relies on the panel being a child of the ended play layer and on that layer being a child of the
 * scene.
 */
#include "games/matching/GameOverLayer.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "games/matching/EffectManager.h"
#include "games/matching/GameData.h"
#include "games/matching/GameLayer.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/TileKeys.h"
#include "games/matching/TileLook.h"
#include "games/matching/TileRules.h"

using engine::Vec2;

namespace matching {
namespace {
constexpr float kScale = 0.75f;
// Over the box, which stands at z-order 1 with the backdrop.
constexpr int kPictureZ = 1;
}  // namespace

GameOverLayer* GameOverLayer::create(int kind, int mode) {
    // init() takes no arguments, so both values must be in the globals before createWithInit runs
    // it.
    type = kind;
    gameTip = mode;
    return engine::createWithInit<GameOverLayer>();
}

bool GameOverLayer::init() {
    if (!Layer::init()) return false;
    _kind = type;
    _mode = gameTip;
    const engine::Size vs = engine::Director::getInstance()->getVisibleSize();
    const float W = vs.width, H = vs.height;
    auto* audio = engine::AudioEngine::getInstance();
    auto* store = engine::SettingsStore::getInstance();
    audio->stopBackgroundMusic();
    GameData* data = GameData::getInstance();
    const int level = data->getCurLevel();
    // The key is built from the level just played, before setCurLevel() below moves on to the next
    // one.
    const std::string starKey = keys::passStarKey(_mode, level);

    auto add = [this](const char* picture, Vec2 at, const char* name, int z) {
        auto* sprite = engine::Sprite::create(picture);
        if (sprite && name) sprite->setName(name);
        return engine::addIfMade(this, sprite, at, kScale, z);
    };
    add(look::kBlackBg, Vec2(W / 2, H / 2), "blackBg", 1);
    add(look::kTipBox, Vec2(W / 2, H / 2), "dialog", 1);

    auto* menu = engine::Menu::create();
    menu->setName(kMenuName);
    // Button positions are relative to the menu, which is placed at (W/2, H/2 - 30) further down:
    // (-90, -130) ends up at (W/2 - 90, H/2 - 160).
    auto button = [this, menu](const char* picture, Vec2 at) {
        auto* item = engine::MenuItemImage::create(picture, picture, [this](engine::Ref*) { playNext(); });
        if (!item) return;
        item->setPosition(at);
        item->setScale(kScale);
        menu->addChild(item);
    };
    const bool won = _kind == 1;
    if (won) {
        audio->playEffect(look::kWinSound);
        // The stars are only read here, so the result of this play has to be stored before the
        // panel is created.
        _stars = store->getIntegerForKey(starKey.c_str());
        add(look::kCatSmile, Vec2(W / 2, H / 2 + 160), "cat_1", kPictureZ);
        add(look::kTipBall, Vec2(W / 2, H / 2 + 15), "tipBall", kPictureZ);
        add(look::kCongratulation, Vec2(W / 2, H / 2 - 80), "congratulation", kPictureZ);
        add(look::kWinTip, Vec2(W / 2, H / 2 + 45), "tip", kPictureZ);
        button(look::kTryAgain, Vec2(-90, -130));
        button(look::kNextLevel, Vec2(150, -130));
        // The last level is played again after it is won.
        const int next = levelAfterWin(level);
        // GameLayer::create() is given the mode alone, so the level to play next travels through
        // GameData. The failure branch leaves it untouched, which repeats the same level.
        data->setCurLevel(next);
        const char* progressKey = keys::progressKey(_mode);
        // Progress only ever rises: with 12 stored, a replayed early level whose next is 6 writes
        // nothing. A mode without a stored value counts as 1.
        if (next > store->getIntegerForKey(progressKey, 1)) {
            store->setIntegerForKey(progressKey, next);
            store->flush();
        }
    } else {
        audio->playEffect(look::kFailSound);
        _stars = 0;
        add(look::kCatCry, Vec2(W / 2, H / 2 + 160), "cat_1", kPictureZ);
        add(look::kTipBall, Vec2(W / 2, H / 2 + 15), "tipBall", kPictureZ);
        add(look::kTipLabel, Vec2(W / 2, H / 2 - 80), "fail_tipLabel", kPictureZ);
        add(look::kFailTip, Vec2(W / 2, H / 2 + 45), "tip", kPictureZ);
        button(look::kTryAgain, Vec2(50, -130));
    }
    engine::addIfMade(this, menu, Vec2(W / 2, H / 2 - 30), 1, 2);

    // The middle star sits 40 points higher than the outer two, at x = W/6 + 50, W/6 + 180 and W/6
    // + 310. With _stars = 2 the first two use the won picture and the third the failed one.
    for (int k = 1; k <= 3; ++k) {
        auto* star = engine::Sprite::create(k <= _stars ? look::kOverStarWin : look::kOverStarFail);
        engine::addIfMade(this, star, Vec2(W / 6 + 130 * k - 80, H / 2 + (k % 2 == 1 ? 370 : 410)), kScale, 2,
                          kStarTag + k);
    }

    scheduleOnce([this](float dt) { openBgMusic(dt); }, 5, "openMusic");
    schedule([this](float dt) { goBoom(dt); }, 1, 5, 1, "goBoom");
    return true;
}

void GameOverLayer::openBgMusic(float) { engine::AudioEngine::getInstance()->playBackgroundMusic(look::kMusic, false); }

void GameOverLayer::goBoom(float) {
    const int x = drawBelow(engine::crand, 540);
    const int y = drawBelow(engine::crand, 400) + 500;
    EffectManager::getInstance()->test_over(this, Vec2(static_cast<float>(x), static_cast<float>(y)));
}

void GameOverLayer::playNext() {
    // The pending music and firework timers are dropped first; otherwise openMusic could start the
    // track again after the restart below.
    unscheduleAllCallbacks();
    auto* audio = engine::AudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playBackgroundMusic(look::kMusic, false);
    // The ended play layer is removed first (its exit closes the banner, the
    // new one's entry asks for it again), so that one play layer answers the
    // server's prop events and one board is drawn.
    engine::Node* ended = getParent();
    engine::Node* scene = ended ? ended->getParent() : nullptr;
    if (!scene) return;
    // Removing the ended layer also takes this panel, its child, out of the scene and may destroy
    // it. The mode is therefore copied to a local, and no member is touched after the removal.
    const int mode = _mode;
    ended->removeFromParentAndCleanup(true);
    if (auto* next = GameLayer::create(mode)) scene->addChild(next, 1, GameLayer::kName);
}

}  // namespace matching
