/*
 * Runs one puzzle on screen, from the loaded level to the stored result. init() reads the size,
 * level and best time from the settings and builds the labels and grid items; createGrid() must
 * then load the level before touches are taken. The end of a touch becomes a gesture, the board
 * makes the move, and the grid items are updated to match it. _state leads from Playing through
 * Solved, a one-second pause, to Result, and decides whether touches, the back button and the back
 * key act.
 */
#include "games/sliding/HRGameLayer.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/sliding/HRGameScene.h"
#include "games/sliding/HRGridItem.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRLevel.h"
#include "games/sliding/HRLevelFile.h"
#include "games/sliding/HRLook.h"
#include "games/sliding/HRPrompts.h"
#include "games/sliding/HRWinLayer.h"
#include "shell/HostBridge.h"

using engine::Vec2;
namespace keys = sliding::keys;
namespace look = sliding::look;

namespace {

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

engine::Label* numberLabel(const char* charMap, int width, int height, int value) {
    return engine::LabelAtlas::create(std::to_string(value), charMap, width, height, '0');
}

}  // namespace

HRGameLayer* HRGameLayer::create() { return engine::createWithInit<HRGameLayer>(); }

bool HRGameLayer::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    _side = look::boardSide(_visibleSize.width);

    _effectsOff = settings()->getIntegerForKey(keys::kYxIsSelect) != 0;
    const int stored = settings()->getIntegerForKey(keys::kHrWhichGame);
    // A stored size outside 3 … 10 is pulled into range and logged, because the grid and the
    // settings keys below are built from _n.
    _n = sliding::clampSize(stored);
    if (_n != stored) engine::log("HRGameLayer: board size %d is not 3 … 10; playing %d x %d", stored, _n, _n);
    _level = settings()->getIntegerForKey(keys::kHrAtPresentLevel);
    _board = sliding::HRBoard(_n);
    _seconds = 0;

    _clockLabel = engine::addIfMade(this, numberLabel(look::kClockNumbers, look::kClockWidth, look::kClockHeight, 0),
                                    look::clockAt(_visibleSize), look::kLabelScale);
    _clockSeconds = engine::addIfMade(this, engine::Sprite::create(look::kClockSeconds),
                                      look::clockSecondsAt(_visibleSize));

    // Read under the stored level, while udMintime() writes under the level last given to
    // createGrid(), so both must be the same level.
    _best = settings()->getIntegerForKey(keys::minTimeKey(_n, _level));
    _bestLabel = engine::addIfMade(this, numberLabel(look::kBestNumbers, look::kBestWidth, look::kBestHeight, _best),
                                   look::bestAt(_visibleSize), look::kLabelScale);
    engine::addIfMade(this, engine::Label::createWithSystemFont("s", "", 30), look::bestSecondsAt(_visibleSize));

    _steps = 0;
    _stepsLabel = engine::addIfMade(this, numberLabel(look::kStepNumbers, look::kStepWidth, look::kStepHeight, 0),
                                    look::stepsAt(_visibleSize), look::kLabelScale);

    if (auto* back = engine::ui::Button::create(look::kBackButton, look::kBackButtonPressed)) {
        back->addClickEventListener([this](engine::Ref*) { backClick(); });
        engine::addIfMade(this, back, look::backButtonAt(_visibleSize), 0.75f);
    }

    initBG();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    _quitPromptOpen = false;
    _state = State::Playing;

    // createGrid() and onTouchEnded() stop the clock by this name, so the strings must match.
    schedule([this](float dt) { updataTime(dt); }, 1.0f, "updataTime");
    return true;
}

void HRGameLayer::initBG() {
    if (auto* square = engine::DrawNode::create()) {
        square->drawSolidRect(Vec2(0, 0), Vec2(_side, _side), engine::Color4F::WHITE);
        square->drawRect(Vec2(0, 0), Vec2(_side, _side), engine::Color4F::WHITE);
        addChild(square);
    }
    // A side of 700 with n = 4 gives cells of 175, and the item for column 1, row 2 stands at
    // (175, 350).
    _cell = _side / static_cast<float>(_n);
    for (int i = 0; i < _n; ++i) {
        for (int j = 0; j < _n; ++j) {
            // An item that could not be made stays null here, which is why later loops test the
            // slot first.
            _items[i][j] = engine::addIfMade(this, HRGridItem::createItem(_cell),
                                             Vec2(static_cast<float>(i) * _cell, static_cast<float>(j) * _cell));
        }
    }
}

void HRGameLayer::onEnter() {
    Layer::onEnter();
    xGetBanner();
}

void HRGameLayer::onExit() {
    xCloseBanner();
    Layer::onExit();
}

// Loads the level's numbers into the board and the items. For a level that isLevel() rejects no
// file is read, and readLevelLine() gets empty text. A refused line leaves the old board, keeps
// touches out through _loaded and stops the clock.
bool HRGameLayer::createGrid(int level) {
    _level = level;
    const std::string file = sliding::levelFileName(_n);
    const std::string text = sliding::isLevel(level) ? engine::FileUtils::getInstance()->getStringFromFile(file) : "";
    const sliding::LevelLine line = sliding::readLevelLine(text, _n, level);
    if (!line.ok()) {
        engine::log("HRGameLayer: level %d of %s refused: %s (%s)", level, file.c_str(),
                    sliding::lineFaultName(line.fault), line.detail.c_str());
        _loaded = false;
        unschedule("updataTime");
        return false;
    }
    _board = sliding::HRBoard::fromNumbers(_n, line.numbers);
    const float scale = sliding::labelScale(_n);
    for (int i = 0; i < _n; ++i) {
        for (int j = 0; j < _n; ++j) {
            HRGridItem* item = _items[i][j];
            if (!item) continue;
            item->setNum(_board.at(i, j));
            item->getLabel()->setScale(scale);
        }
    }
    _loaded = true;
    return true;
}

// Takes a touch only when it starts on the board square, whose lower left corner is the layer's
// own origin. Returning false means no end call comes for that touch.
bool HRGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_loaded || _state != State::Playing) return false;
    _touchStart = touch->getLocation();
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    return engine::Rect(origin.x, origin.y, _side, _side).containsPoint(_touchStart);
}

void HRGameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Tested again because the state can change between a touch's start and its end.
    if (!_loaded || _state != State::Playing) return;
    _touchEnd = touch->getLocation();
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const sliding::Gesture gesture = sliding::readGesture(_touchStart.x, _touchStart.y, _touchEnd.x, _touchEnd.y,
                                                          origin.x, origin.y, _cell, _n);
    // Steps follow the gesture, not the shift, so a counted gesture adds one even if no tile
    // moves.
    if (gesture.counted) {
        ++_steps;
        if (_stepsLabel) _stepsLabel->setString(std::to_string(_steps));
    }
    const sliding::MoveResult move = _board.move({gesture.column, gesture.row}, gesture.direction);
    showShift(move.shift);
    if (!_effectsOff) {
        if (const char* sound = look::shiftSound(move.shift.result)) engine::AudioEngine::getInstance()->playEffect(sound);
    }
    // Leaving Playing at once refuses further touches, and the clock stops before udMintime()
    // stores _seconds. The unlock and the win layer follow a second later in gameOver().
    if (_board.hadOver()) {
        _state = State::Solved;
        unschedule("updataTime");
        udMintime();
        scheduleOnce([this](float) { gameOver(); }, 1.0f, "gameOver");
    }
    checkOut();
}

void HRGameLayer::showShift(const sliding::ShiftResult& shift) {
    // The moves must be shown in order, since one move's from cell is the next one's to cell: the
    // 0 written there is then replaced by the next tile's number, and just the last cell stays
    // blank.
    for (const sliding::TileMove& m : shift.moves) {
        if (HRGridItem* to = _items[m.to.column][m.to.row]) to->setNum(m.number);
        if (HRGridItem* from = _items[m.from.column][m.from.row]) from->setNum(0);
    }
}

void HRGameLayer::checkOut() {
    for (int i = 0; i < _n; ++i) {
        for (int j = 0; j < _n; ++j) {
            if (HRGridItem* item = _items[i][j])
                item->getLabel()->setColor(_board.onGoal(i, j) ? look::kOnGoalColour : look::kOffGoalColour);
        }
    }
}

// Counts calls, not the time passed, so _seconds relies on the one-second interval set in init().
void HRGameLayer::updataTime(float) {
    ++_seconds;
    if (_clockLabel) _clockLabel->setString(std::to_string(_seconds));
    if (sliding::clockShrunk(_seconds)) {
        if (_clockLabel) _clockLabel->setScale(sliding::kClockShrunkScale);
        if (_clockSeconds) _clockSeconds->setScale(sliding::kClockShrunkScale);
    }
}

void HRGameLayer::udMintime() {
    auto* store = settings();
    // The level's time is replaced by this run's, whatever it was; bestAfter() decides what is
    // kept as the best.
    store->setIntegerForKey(keys::levelTimeKey(_n, _level), _seconds);
    store->flush();
    _best = sliding::bestAfter(_best, _seconds);
    store->setIntegerForKey(keys::minTimeKey(_n, _level), _best);
    store->flush();
}

void HRGameLayer::gameOver() {
    const int next = _level + 1;
    xGetInsert(next);
    auto* store = settings();
    const std::string unlockKey = keys::maxLevelKey(_n);
    // The larger value wins, so replaying an early level locks nothing: with 8 stored, finishing
    // level 3 stores max(8, 4) = 8.
    store->setIntegerForKey(unlockKey, std::max(store->getIntegerForKey(unlockKey), next));
    store->flush();
    // Result lets the back button and key act again, while touches stay refused because they need
    // Playing.
    _state = State::Result;
    if (auto* holder = engine::addIfMade(this, engine::Layer::create(), look::kHolderAt, 1, kDialogZ)) {
        engine::addIfMade(holder, HRWinLayer::create(), Vec2::ZERO, 1, kDialogZ);
    }
}

void HRGameLayer::backClick() {
    // No way back during the pause after solving, because the next level is unlocked only in
    // gameOver().
    if (_state == State::Solved) return;
    HRGameScene::clear();
    if (engine::Scene* map = HRLevel::createScene()) engine::Director::getInstance()->replaceScene(map);
}

void HRGameLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || _state == State::Solved) return;
    if (_quitPromptOpen) {
        closeQuitPrompt();
        return;
    }
    openQuitPrompt();
}

void HRGameLayer::openQuitPrompt() {
    // The tag is how closeQuitPrompt() finds this holder again; no pointer to it is kept.
    auto* holder = engine::addIfMade(this, engine::Layer::create(), look::kHolderAt, 1, kDialogZ, kQuitHolderTag);
    if (!holder) return;
    if (auto* prompt = HREscCouncilLayer::create()) {
        prompt->setOnCancel([this] { closeQuitPrompt(); });
        holder->addChild(prompt, kDialogZ);
    }
    // Set even if the prompt was not made, so the next back key removes the empty holder instead
    // of adding a second one.
    _quitPromptOpen = true;
}

void HRGameLayer::closeQuitPrompt() {
    if (engine::Node* holder = getChildByTag(kQuitHolderTag)) holder->removeFromParentAndCleanup(true);
    _quitPromptOpen = false;
}
