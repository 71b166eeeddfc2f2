/*
 * Runs one sudoku level on screen: it loads the level, draws it, times it, takes entries and saves
 * them. Touches, pad buttons, hints and video answers go to _play, which decides what happens to
 * the board in _store; showEntry then brings the view, the saved digits and the win up to date,
 * and checkGrid repaints from the board. The clock is a timer under kClockKey, stopped for the
 * rules page and at the win. init builds the parts in a fixed order, while onEnter and onExit pair
 * the event listeners and observers.
 */
#include "games/sudoku/SuduGameScene.h"

#include <cstdio>
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/sudoku/GlobalFather.h"
#include "games/sudoku/RuelLayer.h"
#include "games/sudoku/SuduGame.h"
#include "games/sudoku/SuduGameOver.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLevel.h"
#include "games/sudoku/SuduLook.h"
#include "games/sudoku/SuduPrompts.h"
#include "net/ItemAnswer.h"
#include "shell/HostBridge.h"

using engine::Vec2;
using TouchType = engine::ui::Widget::TouchEventType;
namespace keys = sudoku::keys;
namespace look = sudoku::look;

namespace {

// The "n75" item of hints.
constexpr int kHintItem = 1;
constexpr const char* kClockKey = "timeUp";

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// A picture button acting when a touch ends on it.
engine::ui::Button* touchButton(const char* normal, const char* pressed, std::function<void()> action) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (button)
        button->addTouchEventListener([action](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) action();
        });
    return button;
}

engine::ui::Button* clickButton(const char* normal, const char* pressed, std::function<void()> action) {
    auto* button = engine::ui::Button::create(normal, pressed);
    if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
    return button;
}

}  // namespace

engine::Scene* SuduGameScene::createScene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* layer = SuduGameScene::create();
    // create() gives null when init fails, for an unknown variant or a level that cannot be
    // loaded; the player then lands on the level map instead of an empty screen.
    if (!layer) {
        engine::log("SuduGameScene: nothing to play; back to the level map");
        return SuduLevel::createScene();
    }
    scene->addChild(layer);
    return scene;
}

SuduGameScene* SuduGameScene::create() { return engine::createWithInit<SuduGameScene>(); }

// The order matters: variant and store give the level, the level gives the keys for the continue
// value and the clock, and the board has to be filled before _play is made. The HUD reads the hint
// count from _play and the first repaint reads its selection, so both come after it.
bool SuduGameScene::init() {
    if (!Layer::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    const int code = settings()->getIntegerForKey(keys::kSuWhichGame);
    _variant = sudoku::findVariant(code);
    _store = SuduStore::forVariant(code);
    if (!_variant || !_store) {
        engine::log("SuduGameScene: no sudoku variant %d", code);
        return false;
    }
    // The level's answer and question; a level outside the table loads nothing.
    if (!_store->createSudoku()) return false;
    _level = _store->presentLevel();
    _continueValue = settings()->getIntegerForKey(keys::continueKey(*_variant, _level));
    const bool continued = _continueValue == sudoku::kSavedBoard;
    // A saved board goes on from its stored seconds: with 95 stored the clock starts at 95, while
    // a fresh start ignores that value and starts at 0.
    _clock.start(continued ? settings()->getIntegerForKey(keys::timeKey(*_variant, _level)) : 0, continued);
    initBoard();
    // The selection starts on the last empty cell of the board as shown.
    _play = std::make_unique<sudoku::SuduPlay>(_store->board(), settings()->getIntegerForKey(keys::kGivePresent));

    initHud();
    initPad();
    _view.build(this, _store->board(), _visibleSize.height);
    // build gives each cell a first picture only; this shows the selection, the conflicts and the
    // open cells.
    checkGrid();
    initClock();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    startClock();
    return true;
}

void SuduGameScene::initHud() {
    const float W = _visibleSize.width, H = _visibleSize.height;
    // Added first, so that the other children of the same z-order are drawn over it.
    engine::addIfMade(this, engine::Sprite::create(look::kBackground), Vec2(W / 2, H / 2), 0.75f);

    engine::addIfMade(this, touchButton(look::kHintButton, look::kHintButtonPressed, [this] { useHint(); }),
                      Vec2(W / 2 - 50, H / 2 + 350), 0.75f);
    if (auto* badge =
            engine::addIfMade(this, engine::Sprite::create(look::kHintBadge), Vec2(W / 2 - 10, H / 2 + 375))) {
        const engine::Size size = badge->getContentSize();
        auto* counter = engine::Label::createWithSystemFont(std::to_string(_play->hints()), "", look::kHintCounterSize);
        if (counter)
            counter->setTextColor(engine::Color4B(look::kHintCounterColour[0], look::kHintCounterColour[1],
                                                  look::kHintCounterColour[2], 255));
        _hintLabel = engine::addIfMade(badge, counter, Vec2(size.width / 2, size.height / 2), 1, 0, kHintCounterTag);
    }

    if (auto* rules = engine::MenuItemImage::create(look::kRuleButton, look::kRuleButtonPressed,
                                                    [this](engine::Ref*) { ruleLayer(); })) {
        rules->setPosition(Vec2(W / 2 - 135, H / 2 + 350));
        rules->setScale(0.75f);
        engine::addIfMade(this, engine::Menu::create(rules, nullptr), Vec2(0, 0));
    }

    _yesButton = engine::addIfMade(this, clickButton(look::kYesButton, look::kYesButtonPressed, [this] { yesClick(); }),
                                   Vec2(3 * W / 4 + 30, H / 2 + 350), 0.65f);
    _cancelButton =
        engine::addIfMade(this, clickButton(look::kCancelButton, look::kCancelButtonPressed, [this] { cancelClick(); }),
                          Vec2(3 * W / 4 + 100, H / 2 + 350), 0.65f);
    _signButton =
        engine::addIfMade(this, clickButton(look::kSignButton, look::kSignButtonPressed, [this] { signClick(); }),
                          Vec2(3 * W / 4 + 50, H / 2 + 350), 0.75f);
    // The three buttons share one corner, so only those for the present mode are shown; a board
    // opens outside sign mode.
    showSignButtons(false);

    // The index takes variant codes in steps of 2 from kFour: kFour picks logo 0 and kFour + 2
    // picks logo 1.
    const char* logo = look::kVariantLogos[(_variant->code - sudoku::kFour) / 2];
    engine::addIfMade(this, engine::Sprite::create(logo), Vec2(W / 4 + 55, H - 35), 0.75f);
    engine::addIfMade(this, engine::Sprite::create(logo), Vec2(W / 2, H / 4 - 55), 0.75f);
    engine::addIfMade(this, engine::Sprite::create(look::kLevelCaption), Vec2(W / 2 + 120, H - 35), 0.75f);
    // Three digits need more room, so level 99 is drawn at 0.65 and level 100 at 0.55.
    engine::addIfMade(this, look::timeDigits(_level), Vec2(W / 2 + 125, H - 38), _level > 99 ? 0.55f : 0.65f);
}

void SuduGameScene::initPad() {
    const float W = _visibleSize.width, H = _visibleSize.height;
    // One place per digit and one for the eraser at 0: with n = 9, ten buttons for 0 to 9.
    _pad.assign(_variant->n + 1, nullptr);
    for (int k = 0; k <= _variant->n; ++k) {
        char picture[32];
        std::snprintf(picture, sizeof picture, look::kPadDigitPattern, k);
        const std::string normal = k == 0 ? look::kEraseButton : picture;
        const std::string pressed = k == 0 ? look::kEraseButtonPressed : picture;
        auto* button = engine::ui::Button::create(normal, pressed);
        if (button)
            button->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
                if (type == TouchType::ENDED) clickNum(sender);
            });
        _pad[k] = engine::addIfMade(this, button, sudoku::padPosition(*_variant, k, W, H), 0.75f, 1, kPadTag + k);
    }
}

// Pencil flags are not saved, so a pencil digit comes back as an ordinary one. The question is
// already on the board, and only open cells take saved digits over it.
void SuduGameScene::initBoard() {
    sudoku::SuduBoard& board = _store->board();
    if (_continueValue == sudoku::kSavedBoard) {
        // A saved digit is taken only from a stored key, for an open cell and
        // within 0 … n; anything else keeps the question's cell.
        for (int r = 0; r < _variant->n; ++r)
            for (int c = 0; c < _variant->n; ++c) {
                const std::string key = keys::cellKey(*_variant, r, c, _level);
                if (!settings()->isKnownKey(key)) continue;
                const int value = settings()->getIntegerForKey(key);
                // The test for a given comes first, so a saved digit on a given cell is passed
                // over without a log line.
                if (!board.cell(r, c).given && !board.restoreValue(_variant->index(r, c), value))
                    engine::log("SuduGameScene: saved %s = %d is not a digit of the board; kept empty", key.c_str(),
                                value);
            }
    } else {
        // A fresh start saves the question, so that a level left before any
        // entry continues from it and not from an older save.
        saveBoard();
    }
}

void SuduGameScene::initClock() {
    const float W = _visibleSize.width, H = _visibleSize.height;
    _secondsLabel = engine::addIfMade(this, look::timeDigits(_clock.seconds()), Vec2(W / 2 + 100, H / 2 + 350), 0.5f);
    engine::addIfMade(this, look::timeColon(), Vec2(W / 2 + 65, H / 2 + 350));
    _minutesLabel = engine::addIfMade(this, look::timeDigits(_clock.minutes()), Vec2(W / 2 + 30, H / 2 + 350), 0.5f);
}

void SuduGameScene::startClock() {
    // One call a second. The key lets ruleLayer and gameEnd stop the timer.
    schedule([this](float dt) { updateGame(dt); }, 1.0f, kClockKey);
}

void SuduGameScene::onEnter() {
    Layer::onEnter();
    auto* dispatcher = getEventDispatcher();
    // Registered on entry and dropped in onExit, so each stay on the stage has one set. The
    // returned pointers are kept because onExit needs them to remove exactly these listeners.
    _customListeners = {
        dispatcher->addCustomEventListener(sudoku::kBackStepEvent,
                                           [this](engine::EventCustom*) {
                                               // A finished board keeps its clock stopped.
                                               if (!_play->finished()) startClock();
                                           }),
        dispatcher->addCustomEventListener(sudoku::kUsedTimeEvent, [this](engine::EventCustom*) { udPastTime(); }),
        dispatcher->addCustomEventListener(sudoku::kContinueNumEvent,
                                           [this](engine::EventCustom*) { isContinueData(); }),
    };
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](engine::Ref* object) { onSceneCallBack(object); }, "kEventVideoCallBack", nullptr);
    // The jewel count is not shown on this screen.
    centre->addObserver(
        this, [](engine::Ref*) {}, "updateGameInfo", nullptr);
    centre->addObserver(
        this, [this](engine::Ref* object) { onReceiveGamePropNumAndId(object); }, "n75", nullptr);
    centre->addObserver(
        this, [this](engine::Ref* object) { onReceiveGameBuyJewel(object); }, "n76", nullptr);
    xGetBanner();
}

void SuduGameScene::onExit() {
    // The fixed-priority listeners belong to no node: they leave with the
    // screen, so that no event reaches it once it is gone.
    for (engine::EventListenerCustom* listener : _customListeners) getEventDispatcher()->removeEventListener(listener);
    _customListeners.clear();
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

// --- the board ----------------------------------------------------------------

int SuduGameScene::get_tag(const Vec2& point) {
    // Every hit test first puts the open backgrounds back to normal scale, so no earlier change of
    // size stays behind.
    _view.resetScales(_store->board());
    return sudoku::hitCell(_store->board(), point, _visibleSize.height);
}

bool SuduGameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const int hit = get_tag(touch->getLocation());
    // Refusing a touch outside the open cells leaves it to other listeners, and no move or end
    // follows here for it.
    if (hit < 0) return false;
    _view.label(hit)->setScale(1);
    return true;
}

void SuduGameScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const int hit = get_tag(touch->getLocation());
    if (hit >= 0) _view.label(hit)->setScale(1);
}

// The cell under the lifted finger counts, not the one where the touch began, so sliding to
// another open cell changes the choice.
void SuduGameScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const int hit = get_tag(touch->getLocation());
    if (hit < 0 || !_play->select(hit)) return;
    // Kept so that a video answer can name its cell; onSceneCallBack reads it back.
    settings()->setIntegerForKey(keys::kWhIdx, hit);
    checkGrid();
}

engine::ui::Button* SuduGameScene::getPadButton(int k) const {
    return k >= 0 && k < static_cast<int>(_pad.size()) ? _pad[k] : nullptr;
}

void SuduGameScene::clickNum(engine::Ref* sender) {
    // Finds the digit by comparing pointers: the button at place 5 of _pad enters 5, the one at 0
    // erases.
    for (int k = 0; k < static_cast<int>(_pad.size()); ++k)
        if (_pad[k] && _pad[k] == sender) return fillGrid(k);
}

void SuduGameScene::fillGrid(int k) { showEntry(_play->enter(k)); }

void SuduGameScene::showEntry(const sudoku::SuduPlay::Entry& entry) {
    // This is the common end of pad entries, hints and video answers. A refused entry leaves view
    // and store as they are.
    if (!entry.entered) return;
    const int index = _play->selected();
    // Read from the board, because the digit may come from a hint and not from the pad.
    _view.showDigit(index, _store->board().cell(index).value);
    _view.popDigit(index);
    // One digit can start or end conflicts in other cells, so the whole board is repainted.
    checkGrid();
    if (entry.finishedNow) gameEnd();
    saveBoard();
}

void SuduGameScene::saveBoard() {
    // Every cell is written, empty ones as 0, so that an erased digit does not come back from an
    // older save; on a 9 by 9 board that is 81 values and one flush.
    const sudoku::SuduBoard& board = _store->board();
    for (int r = 0; r < _variant->n; ++r)
        for (int c = 0; c < _variant->n; ++c)
            settings()->setIntegerForKey(keys::cellKey(*_variant, r, c, _level), board.cell(r, c).value);
    settings()->flush();
}

void SuduGameScene::checkGrid() { _view.repaint(_store->board(), _play->selected()); }

bool SuduGameScene::isIllegal(int r, int c) const { return _store->board().isIllegal(r, c); }

bool SuduGameScene::isFinish() const { return _store->board().isFinish(); }

// --- sign mode ------------------------------------------------------------------

void SuduGameScene::showSignButtons(bool signMode) {
    if (_yesButton) _yesButton->setVisible(signMode);
    if (_cancelButton) _cancelButton->setVisible(signMode);
    if (_signButton) _signButton->setVisible(!signMode);
}

// Ignored on a finished board, whose buttons stay as gameEnd left them. The repaint follows
// startSign, so any flag it set gets its pencil at once.
void SuduGameScene::signClick() {
    if (_play->finished()) return;
    _play->startSign();
    if (_play->takeSignTip()) showSignTip();
    checkGrid();
    showSignButtons(true);
}

// The pencil flags have to be cleared before the repaint, which adds a sprite for each flag still
// set; repainting first would bring the pencils back or leave old ones standing.
void SuduGameScene::yesClick() {
    _play->acceptSign();
    _view.removePencils();
    checkGrid();
    showSignButtons(false);
}

void SuduGameScene::cancelClick() {
    // cancelSign returns the cells it emptied, and their labels are cleared here because a repaint
    // does not touch digits.
    for (int index : _play->cancelSign()) _view.showDigit(index, 0);
    _view.removePencils();
    checkGrid();
    showSignButtons(false);
    saveBoard();  // the emptied pencil cells
}

void SuduGameScene::showSignTip() {
    removeAllByTag(kSignTipTag);
    auto* tip =
        engine::addIfMade(this, engine::Sprite::create(look::kSignTip),
                          Vec2(_visibleSize.width / 2, _visibleSize.height / 2 + 150), 1, kSignTipZ, kSignTipTag);
    if (!tip) return;
    const engine::Size size = tip->getContentSize();
    // The button is a child of the tip, so the captured pointer is valid whenever the button can
    // be pressed.
    engine::addIfMade(tip, clickButton(look::kSignTipClose, look::kSignTipClose, [tip] { tip->removeFromParent(); }),
                      Vec2(size.width - 50, size.height - 90));
}

// --- hints, rules, clock ----------------------------------------------------------

void SuduGameScene::useHint() {
    sudoku::wh_prop = 1;
    sudoku::SuduPlay::Entry entry;
    // _play picks one of three outcomes. entry is read only for Used, where the hint's digit is
    // shown and saved like any other entry.
    switch (_play->useHint(&entry)) {
        case sudoku::SuduPlay::Hint::OpenPrompt:
            engine::addIfMade(this, SuduCnthintLayer::create([this] { _play->videoRequested(); }), Vec2(0, 0), 1,
                              kDialogZ, kHintPromptTag);
            break;
        case sudoku::SuduPlay::Hint::Used:
            showEntry(entry);
            if (_hintLabel) _hintLabel->setString(std::to_string(_play->hints()));
            settings()->setIntegerForKey(keys::kGivePresent, _play->hints());
            settings()->flush();
            break;
        case sudoku::SuduPlay::Hint::Ignored: break;
    }
}

void SuduGameScene::ruleLayer() {
    _play->overlayOpened();
    // The clock rests while the page is open; the page's button or the back key raises
    // kBackStepEvent, which starts it again.
    unschedule(kClockKey);
    engine::addIfMade(this, RuelLayer::create(), Vec2(0, 0), 1, kDialogZ, kRulesTag);
}

void SuduGameScene::updateGame(float) {
    // tick() stands on the left, so the clock advances even without a minutes label. Its result
    // tells when the minutes text has to change; the seconds text is set on each call.
    if (_clock.tick() && _minutesLabel) _minutesLabel->setString(std::to_string(_clock.minutes()));
    if (_secondsLabel) _secondsLabel->setString(std::to_string(_clock.seconds()));
}

// --- back key -----------------------------------------------------------------

void SuduGameScene::removeAllByTag(int tag) {
    while (getChildByTag(tag)) removeChildByTag(tag);
}

void SuduGameScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    switch (_play->back()) {
        case sudoku::BackAction::Nothing: break;
        case sudoku::BackAction::CloseOverlays:
            removeAllByTag(kRulesTag);
            // The key removes the page without its button, so the event the button would raise is
            // sent from here to restart the clock.
            getEventDispatcher()->dispatchCustomEvent(sudoku::kBackStepEvent);
            removeAllByTag(kHintPromptTag);
            removeAllByTag(kSignTipTag);
            break;
        case sudoku::BackAction::OpenQuitPrompt:
            engine::addIfMade(this, SuduEscCouncilLayer::create([this] { _play->quitPromptClosed(); }), Vec2(0, 0), 1,
                              kDialogZ, kQuitPromptTag);
            removeAllByTag(kSignTipTag);
            break;
        case sudoku::BackAction::CloseQuitPrompt: removeAllByTag(kQuitPromptTag); break;
    }
}

// --- the win ------------------------------------------------------------------

void SuduGameScene::gameEnd() {
    xGetInsert(_level);
    _view.removePencils();
    showSignButtons(false);
    unschedule(kClockKey);
    // Times are written before the result screen is made, because its init reads both. The
    // saved-board mark also has to come first: that init writes the level under the same key, and
    // the later write wins.
    udTime();
    isContinueData();
    engine::addIfMade(this, SuduGameOver::create(), Vec2(0, 0), 1, kDialogZ);
}

void SuduGameScene::udTime() {
    const int elapsed = _clock.elapsed();
    settings()->setIntegerForKey(keys::timeKey(*_variant, _level), elapsed);
    const std::string bestKey = keys::bestTimeKey(*_variant, _level);
    // The former best goes in with the new time and the outcome replaces it, so the result screen
    // compares against a best that includes this run.
    settings()->setIntegerForKey(bestKey, sudoku::bestTimeAfter(elapsed, settings()->getIntegerForKey(bestKey)));
    settings()->flush();
}

void SuduGameScene::udPastTime() {
    // Only the time used is stored; an unfinished board must not touch the best time.
    settings()->setIntegerForKey(keys::timeKey(*_variant, _level), _clock.elapsed());
    settings()->flush();
}

void SuduGameScene::isContinueData() {
    // Makes the next init read the saved digits and time instead of starting from the question.
    settings()->setIntegerForKey(keys::continueKey(*_variant, _level), sudoku::kSavedBoard);
    settings()->flush();
}

// --- host and server ---------------------------------------------------------------

void SuduGameScene::onSceneCallBack(engine::Ref* object) {
    auto* flag = dynamic_cast<engine::Bool*>(object);
    // -1 stands for no stored cell, because 0 is a real index and would be taken for the first
    // cell.
    const int stored = settings()->isKnownKey(keys::kWhIdx) ? settings()->getIntegerForKey(keys::kWhIdx) : -1;
    // A null object or one of another type counts as false.
    showEntry(_play->answerVideo(flag && flag->getValue(), stored));
}

void SuduGameScene::onReceiveGamePropNumAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object);
    if (!answer) return;
    const int count = answer->count;
    engine::log("tempBean:%lld,Bean %d", static_cast<long long>(answer->item), count);
    if (answer->item != kHintItem) return;
    // Refused before label, store and _play are touched, so the three keep the same count; 0
    // passes.
    if (count < 0) {
        engine::log("SuduGameScene: n75 gives %d hints; ignored", count);
        return;
    }
    if (_hintLabel) _hintLabel->setString(std::to_string(count));
    // Flushed, so that bought hints survive the program's end.
    settings()->setIntegerForKey(keys::kGivePresent, count);
    settings()->flush();
    _play->setHints(count);
}

void SuduGameScene::onReceiveGameBuyJewel(engine::Ref*) {
    engine::addIfMade(this, SuduBuyJewelLayer::create(), Vec2(0, 0), 1, kDialogZ);
}
