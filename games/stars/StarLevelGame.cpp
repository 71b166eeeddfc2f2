/*
 * Runs one board of the level mode, from dealing it to its result panel. init() reads the level
 * from the settings, has _run deal the board and _view draw it, then lays out the labels and
 * buttons. A tap goes to _run first; the view, the score label and the effects then follow what it
 * reports, and when the board ends selectUI() stores a win and picks the panel. The panels'
 * buttons replace the whole scene, and the next one learns its level from the settings. The score
 * is the shared variable grade, which outlives the scene, so each new game resets it.
 */
#include "games/stars/StarLevelGame.h"

#include <algorithm>
#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/Star.h"
#include "games/stars/StarFeedback.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLevel.h"
#include "games/stars/StarLevelData.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarPauseGame.h"
#include "hall/Store.h"
#include "net/UserData.h"
#include "shell/HostBridge.h"

using engine::Vec2;
using stars::grade;
namespace keys = stars::keys;
namespace look = stars::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// A scene that could not be made leaves the current one running.
void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

engine::Scene* StarLevelGame::createScene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = StarLevelGame::create()) scene->addChild(layer);
    return scene;
}

StarLevelGame* StarLevelGame::create() { return engine::createWithInit<StarLevelGame>(); }

bool StarLevelGame::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    settings()->setIntegerForKey(keys::kWhichPicture, 2);
    settings()->flush();
    addPicture(this, look::kBackground, Vec2(_visibleSize.width / 2, _visibleSize.height / 2));

    _musicOff = settings()->getIntegerForKey(keys::kYyIsSelect) != 0;
    _effectsOff = settings()->getIntegerForKey(keys::kYxIsSelect) != 0;
    if (!_effectsOff) audio()->playEffect(look::kReadyGoSound);

    // startResultMusic() later hands its timer callback to this countdown, so it is set afresh for
    // each board.
    _musicCountdown = 5;
    _tickCounter = 0;
    // The level and the zero score must both be in place before the deal, because _run was
    // constructed on these two variables.
    _currentLevel = settings()->getIntegerForKey(keys::kStarAtPresentLevel);
    grade = 0;
    // A failed deal is only logged: the screen is still built, over whatever board _run holds.
    if (!_run.deal()) engine::log("StarLevelGame: no board for level %d", _currentLevel);
    if (!_view.show(_run.board())) return false;

    // Comes after the level and grade are set, since the number labels are made from their current
    // values.
    initLayout();
    _pauseOpen = false;
    _storeOpen = false;
    _result = Result::None;

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    return true;
}

// Returns the sprite so that callers can animate it or put children on it; they check it for null
// first.
engine::Sprite* StarLevelGame::addPicture(engine::Node* parent, const char* file, const Vec2& at, float scale) {
    return engine::addIfMade(parent, engine::Sprite::create(file), at, scale);
}

// The action is a member function without arguments, called on this layer when the touch ends on
// the button. A button that cannot be made is left out, and the rest of the layout goes on.
void StarLevelGame::addButton(engine::Node* parent, const char* normal, const char* pressed, const Vec2& at,
                              void (StarLevelGame::*action)(), float scale) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (!button) return;
    button->addTouchEventListener([this, action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) (this->*action)();
    });
    engine::addIfMade(parent, button, at, scale);
}

// Positions are offsets from fractions of the visible size: on a view 720 wide, the back button is
// at x = 720 / 4 - 80 = 100. The labels that change during play get a tag, because later code
// finds them with getChildByTag() and keeps no pointers.
void StarLevelGame::initLayout() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    addButton(this, "game/moreclick.png", "game/moreclick1.png", Vec2(W / 4 - 80, H / 2 + 220),
              &StarLevelGame::backClick);
    addPicture(this, "game/level.png", Vec2(W / 4 - 60, H - 100));
    engine::addIfMade(this, stars::numberLabel(look::kNumbers, _currentLevel), Vec2(W / 4 - 60, H - 100), 0.55f, 0,
                      kLevelNumberTag);
    addPicture(this, "game/level_aim.png", Vec2(W / 2, H - 60));
    engine::addIfMade(this, stars::numberLabel(look::kNumbers, grade), Vec2(W / 2, H / 2 + 300), 0.75f, 0, kScoreTag);
    // Starts empty; the first removed group fills it.
    auto* message = engine::Label::createWithSystemFont("", "", 25);
    if (message) message->setColor(engine::Color3B(231, 132, 4));
    engine::addIfMade(this, message, Vec2(W / 2, H / 2 + 350), 1, 0, kMessageTag);
    addPicture(this, "game/jewel_bg.png", Vec2(W / 4 - 50, H / 2 + 300));
    addPicture(this, "level/zuanshi.png", Vec2(W / 4 - 105, H / 2 + 300));
    addButton(this, "level/enter_store1.png", "level/enter_store2.png", Vec2(W / 4, H / 2 + 300),
              &StarLevelGame::storeBut, 0.55f);
    auto* jewels = engine::Label::createWithSystemFont(std::to_string(UserData::getInstance()->gold), "", 25);
    if (jewels) jewels->setColor(engine::Color3B(0, 79, 168));
    engine::addIfMade(this, jewels, Vec2(W / 4 - 50, H / 2 + 300), 1, 0, kJewelCountTag);
}

// Pairs with onExit(): the observer and the banner last only while the layer is on stage. The
// observer captures this, so it must be removed before the layer goes away.
void StarLevelGame::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [this](engine::Ref*) {
            // The label may not have been made, so the lookup is checked; the amount is read
            // afresh from UserData on each notification.
            if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kJewelCountTag))) {
                label->setString(std::to_string(UserData::getInstance()->gold));
            }
        },
        "updateGameInfo");
    xGetBanner();
}

void StarLevelGame::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

Star* StarLevelGame::pointToStar(const Vec2& point) const { return _view.pointToStar(point); }

// Returns false in one case only: a star was hit but its group was not removed. A finished board,
// a tap beside the stars and a removal all return true.
bool StarLevelGame::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A finished board takes no more taps (its result panel is on the way).
    if (_run.isEnded()) return true;
    // The stars are drawn on this layer, so the touch has to be in the layer's own coordinates
    // before it is compared with them.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    _lastTouch = point;
    Star* hit = pointToStar(point);
    if (!hit) return true;
    // This changes the board in _run at once; the star nodes on screen still show the old state
    // until delSameStar() runs.
    const stars::RunTap tap = _run.tap(hit->getColumn(), hit->getRow());
    _groupSize = tap.board.groupSize;
    // Nothing was removed, so the score, the message and the nodes stay as they are.
    if (!tap.board.removed) return false;

    delSameStar(tap.board.removal);
    // Reads grade after the tap, so the label shows the total with this group included.
    if (auto* score = dynamic_cast<engine::Label*>(getChildByTag(kScoreTag))) score->setString(std::to_string(grade));
    // The effects switch silences the click sounds and also skips addEffect().
    if (!_effectsOff) {
        clickDelect(tap.board.groupSize);
        addEffect(tap.board.groupSize);
    }
    if (auto* message = dynamic_cast<engine::Label*>(getChildByTag(kMessageTag))) {
        message->setString(stars::removalMessage(stars::StarMode::Level, tap.board.groupSize, tap.board.score));
    }
    // No bonus and no sweep here: the result follows at once, over the stars left.
    if (tap.ended) selectUI();
    return true;
}

void StarLevelGame::onTouchMoved(engine::Touch*, engine::Event*) {}
void StarLevelGame::onTouchEnded(engine::Touch*, engine::Event*) {}

void StarLevelGame::delSameStar(const stars::Removal& removal) { _view.showRemoval(removal, _visibleSize); }

void StarLevelGame::clickDelect(int n) { stars::clickDelect(this, n, &_tickCounter); }

void StarLevelGame::addEffect(int n) { stars::addEffect(this, n, _visibleSize); }

// The order of the checks matters. The store comes first, so the key can still close it once the
// board is finished; the end check then blocks the pause panel. With the board still in play, the
// key closes an open pause panel or opens a new one.
void StarLevelGame::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (_storeOpen) {
        if (engine::Node* store = getChildByTag(kStoreTag)) store->removeFromParentAndCleanup(true);
        // Cleared even when no store node is found, so the key cannot get stuck on a store that is
        // no longer there.
        _storeOpen = false;
        return;
    }
    if (_run.isEnded()) return;
    if (_pauseOpen) {
        if (engine::Node* pause = getChildByTag(kPauseTag)) pause->removeFromParentAndCleanup(true);
        _pauseOpen = false;
        return;
    }
    openPause();
}

// Follows the same rule as the back key: no pause once the board has ended, since the result panel
// takes over.
void StarLevelGame::backClick() {
    if (_run.isEnded()) return;
    openPause();
}

void StarLevelGame::openPause() {
    // The level mode keeps only the level to come back to: no board save.
    settings()->setIntegerForKey(keys::kStarAtPresentLevel, _currentLevel);
    if (auto* pause = StarPauseGame::create()) addChild(pause, 5, kPauseTag);
    _pauseOpen = true;
}

void StarLevelGame::storeBut() {
    _storeOpen = true;
    if (auto* store = Store::create()) addChild(store, 5, kStoreTag);
}

// Only a pass reaches the code below the switch; the other two results show their panel and return
// without storing anything. For example, winning level 12 with 300 points stores 300 as its grade
// and 13 as the level to play. A "max_level" of 12 becomes 13, while one of 40 stays 40.
void StarLevelGame::selectUI() {
    switch (_run.result()) {
        case stars::RunResult::Failed:
            _result = Result::Lost;
            gameOver();
            return;
        case stars::RunResult::Completed:
            // Nothing is stored after the last level.
            _result = Result::Completed;
            openGame();
            return;
        case stars::RunResult::Passed:
            break;
    }
    _result = Result::Won;
    const int won = _currentLevel;
    // Overwrites the score of an earlier win, even a higher one.
    settings()->setIntegerForKey(keys::levelGradeKey(won), grade);
    settings()->setIntegerForKey(keys::kStarAtPresentLevel, won + 1);
    // The falling-block game raises "max_level" too: never lower it.
    settings()->setIntegerForKey(keys::kMaxLevel, std::max(settings()->getIntegerForKey(keys::kMaxLevel, 0), won + 1));
    // Everything is written before the panel opens, because its next button relies on the level
    // stored here.
    settings()->flush();
    nextLevel();
}

// Passes on both sound switches and a callback that runs updataMusciTime() on this layer, which
// counts _musicCountdown down.
void StarLevelGame::startResultMusic(const char* effect, float interval) {
    stars::startResultMusic(this, effect, interval, _effectsOff, _musicOff,
                            [this](float dt) { updataMusciTime(dt); });
}

void StarLevelGame::updataMusciTime(float) { stars::countMusicDown(this, &_musicCountdown); }

void StarLevelGame::addScore(engine::Node* parent, const Vec2& at) {
    engine::addIfMade(parent, stars::numberLabel(look::kNumbers, grade), at, 0.55f);
}

// Shows the win panel. The pictures go on the overlay in view coordinates, while the buttons are
// children of the panel and use its own coordinates, so they move with it.
void StarLevelGame::nextLevel() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    engine::Node* overlay = stars::addResultOverlay(this, kOverlayTag);
    startResultMusic(look::kWinSound, 0.5f);
    addPicture(overlay, "game/color_bg.png", Vec2(W / 2, H / 2));
    if (auto* light = addPicture(overlay, "game/level_light.png", Vec2(W / 2, H / 2 + 200))) {
        // 30 degrees each half second makes a full turn in 6 seconds, repeated without end.
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 30)));
    }
    addPicture(overlay, "game/animal.png", Vec2(W / 2 + 30, H / 2 + 200));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2 - 50));
    addPicture(overlay, "game/win.png", Vec2(W / 2, H / 2 + 80), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 65));
    // The buttons hang on the panel, so without it there is nothing to attach them to.
    if (!panel) return;
    const engine::Size size = panel->getContentSize();
    const float y = size.height / 2 - 150;
    // nextGame() passes no level: selectUI() has already stored the following one.
    addButton(panel, "over/next.png", "over/next_1.png", Vec2(size.width / 2 + 130, y), &StarLevelGame::nextGame, 1);
    if (auto* back = engine::ui::Button::create("over/back.png", "over/back_1.png")) {
        back->addClickEventListener([this](engine::Ref*) { backToMap(); });
        engine::addIfMade(panel, back, Vec2(size.width / 2 - 130, y));
    }
    if (auto* again = engine::ui::Button::create("over/again.png", "over/again_1.png")) {
        // Copied, so the handler needs nothing from this layer. After a win on level 12 the stored
        // level is 13; again puts 12 back, while "max_level" stays raised.
        const int won = _currentLevel;
        again->addClickEventListener([won](engine::Ref*) {
            // The win stored the next level; again goes back to this one.
            grade = 0;
            settings()->setIntegerForKey(keys::kStarAtPresentLevel, won);
            settings()->flush();
            replaceWith(StarLevelGame::createScene());
        });
        engine::addIfMade(panel, again, Vec2(size.width / 2, y));
    }
}

// A loss stores nothing, so the settings still name the level just lost. Both xGetInsert() and the
// again button depend on that.
void StarLevelGame::gameOver() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    xGetInsert(settings()->getIntegerForKey(keys::kStarAtPresentLevel));
    engine::Node* overlay = stars::addResultOverlay(this, kOverlayTag);
    startResultMusic(look::kDefeatSound, 0.8f);
    addPicture(overlay, "game/color_bg.png", Vec2(W / 2, H / 2));
    addPicture(overlay, "game/level_unlight.png", Vec2(W / 2, H / 2 + 200));
    addPicture(overlay, "game/cry.png", Vec2(W / 2, H / 2 + 200));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2 - 50));
    addPicture(overlay, "game/defeat.png", Vec2(W / 2, H / 2 + 80), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 65));
    // Sits on the overlay, not on the panel, so the way back to the map is there even if the panel
    // picture could not be made.
    addButton(overlay, "over/cls.png", "over/cls1.png", Vec2(50, H - 50), &StarLevelGame::backToMap);
    if (panel) {
        const engine::Size size = panel->getContentSize();
        addButton(panel, "game/again.png", "game/again1.png", Vec2(size.width / 2, size.height / 2 - 150),
                  &StarLevelGame::againGame, 1);
    }
    // Adds a new pair of tears each second for as long as the layer stays scheduled.
    schedule([this](float dt) { createTear(dt); }, 1.0f, "createTear");
}

// Drops one tear on each side of the crying picture. They are added to the layer at z 5, not to
// the overlay.
void StarLevelGame::createTear(float) {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    const struct {
        const char* picture;
        float dx;
        float turn;
    } tears[] = {{"game/tear.png", -60, -15}, {"game/tear1.png", 60, 15}};
    for (const auto& t : tears) {
        auto* tear =
            engine::addIfMade(this, engine::Sprite::create(t.picture), Vec2(W / 2 + t.dx, H / 2 + 230), 0.75f, 5);
        if (!tear) continue;
        // Each tear drifts outwards on its own side: on a view 720 wide, the left one starts at x
        // = 300 and ends at 280, 100 lower.
        const float drift = t.dx < 0 ? -20.0f : 20.0f;
        // The three motions run together and the longest, the move, takes 2.5 seconds. RemoveSelf
        // comes after them, so tears do not pile up: at one pair a second, about three pairs are
        // on screen at once.
        tear->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(1.5f, 1.2f), engine::MoveBy::create(2.5f, Vec2(drift, -100)),
                                  engine::RotateBy::create(2, t.turn), nullptr),
            engine::RemoveSelf::create(), nullptr));
    }
}

// Shown after the last level. There is no next level to offer, so its one button leads to the map.
void StarLevelGame::openGame() {
    const float W = _visibleSize.width;
    const float H = _visibleSize.height;
    engine::Node* overlay = stars::addResultOverlay(this, kOverlayTag);
    startResultMusic(look::kWinSound, 0.5f);
    if (auto* light = addPicture(overlay, "game/level_light.png", Vec2(W / 2, H / 2 + 250))) {
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, 30)));
    }
    addPicture(overlay, "game/animal.png", Vec2(W / 2 + 30, H / 2 + 250));
    engine::Sprite* panel = addPicture(overlay, "game/level_bg.png", Vec2(W / 2, H / 2));
    addPicture(overlay, "game/tongguan.png", Vec2(W / 2, H / 2 + 130), 0.55f);
    addScore(overlay, Vec2(W / 2 + 40, H / 2 - 15));
    if (panel) {
        const engine::Size size = panel->getContentSize();
        addButton(panel, "game/yes.png", "game/yes1.png", Vec2(size.width / 2, size.height / 2 - 150),
                  &StarLevelGame::backToMap, 1);
    }
}

// Plays the lost level again, because the new scene reads the level key that the loss left
// unchanged.
void StarLevelGame::againGame() { replaceWith(StarLevelGame::createScene()); }

// Same call as againGame(), but after a win the key already holds the next level.
void StarLevelGame::nextGame() { replaceWith(StarLevelGame::createScene()); }

// The new map reads "max_level" again, so a level opened by this win can be entered there.
void StarLevelGame::backToMap() {
    grade = 0;
    replaceWith(StarLevel::createScene());
}
