/*
 * Runs the play screen in the task and the endless mode. build() picks the mode from
 * blocks::selectGameType, loads its layout, puts a board into it and starts the game. From then on
 * the buttons drive the board, and the board answers through three callbacks: rows cleared, next
 * kinds and game over. Dialogs, the speed notice and purchases stop the fall by taking a hold in
 * _holds, so that one of them ending does not restart a well another still needs stopped. While
 * _gameOver is set the controls are ignored. A new game either rebuilds this screen in place or
 * replaces the scene.
 */
#include "games/blocks/ElsfkGamesScence.h"

#include <string>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "games/blocks/ElsfkBackgroundBoard.h"
#include "games/blocks/ElsfkDefine.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGoBack.h"
#include "games/blocks/ElsfkKeys.h"
#include "games/blocks/ElsfkLevel.h"
#include "games/blocks/ElsfkLook.h"
#include "games/blocks/ElsfkPrompts.h"
#include "games/blocks/ElsfkTetromino.h"
#include "hall/HallScene.h"
#include "net/ItemAnswer.h"
#include "net/PokerInputPackage.h"
#include "net/SocketSend.h"
#include "shell/HostBridge.h"

using engine::ui::Helper;
using engine::ui::Widget;
using Touch = engine::ui::Widget::TouchEventType;
using Hold = blocks::WellHolds::Hold;
namespace look = blocks::look;

namespace {

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

void resetTimeScale() { engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f); }

}  // namespace

// init() builds the whole game, so a layout that fails to load ends up here as a null scene, and
// leaveTo() then keeps the current one.
engine::Scene* ElsfkGamesScence::scene() {
    auto* scene = engine::Scene::create();
    if (!scene) return nullptr;
    auto* layer = ElsfkGamesScence::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

ElsfkGamesScence* ElsfkGamesScence::create() { return engine::createWithInit<ElsfkGamesScence>(); }

bool ElsfkGamesScence::init() {
    if (!Layer::init()) return false;
    return build();
}

// Runs for a new screen and again from restartInPlace(), so the holds, the rules and the speed of
// the last game are set back here rather than in the constructor. It returns false when the
// layout, the board or its holder could not be had; no game has been started by then.
bool ElsfkGamesScence::build() {
    _direction = 0;
    _holdTime = 0;
    ElsfkDefine::getInstance();
    _cell = look::kCell;
    _preview.clear();
    _holds.clear();
    _gameOver = false;
    _interval = 1.0f;
    _restoreInterval = 1.0f;
    _endless = blocks::EndlessGame();
    _task.reset();
    _level = 0;
    _awaitedItem = 0;

    if (blocks::selectGameType > 0) {
        if (!buildTask()) return false;
    } else {
        _root = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kEndlessLayout);
        if (!_root) return false;
        addChild(_root, 0);
        showText("gaofen", settings()->getStringForKey(blocks::keys::kHistoryMaxPoint, "1"));
        showText("NowP", "0");
    }
    showText("backStepNum", std::to_string(blocks::Elsfk_props));

    _well = ElsfkBackgroundBoard::create(_cell);
    Widget* holder = widget("bj1");
    if (!_well || !holder) {
        engine::log("ElsfkGamesScence: %s has no well holder bj1", isTaskMode() ? look::kTaskLayout : look::kEndlessLayout);
        return false;
    }
    _well->setAnchorPoint(engine::Vec2(0, 0));
    _well->setPosition(look::kWellX, 0);
    _well->setScale(look::kWellScaleX, look::kWellScaleY);
    _well->setInterval(look::kFirstInterval);
    // The callbacks have to be set before startGame(): the first spawn happens inside start(), and
    // its report of the next kinds is what fills the empty preview.
    _well->setLinesCallback([this](int n) { onAddScore(n); });
    _well->setNextCallback([this](const std::array<int, 3>& kinds) { onNextBlock(kinds); });
    _well->setGameOverCallback([this] { onGameOver(); });
    holder->addChild(_well, 0);

    widget("nextBlack");  // the preview box is 100 x 100 wherever the layout draws it
    bindControls();

    if (Widget* undo = widget("back")) {
        // There is no lock to take back yet. onBackStep() turns the button on after a lock that
        // can be undone.
        undo->setBright(false);
        undo->setTouchEnabled(false);
    }
    // A fixed-priority listener outlives nodes: it is held only while the
    // screen is in the running scene (a new game in place runs this again).
    if (isRunning()) addBackStepListener();

    startGame();
    engine::addIfMade(this, ElsfkGoBack::create(1), engine::Vec2(0, 0), 1.0f, kGoBackZ);
    return true;
}

// The first spawn runs under kFirstInterval, which build() gave the board; kGameInterval reaches
// the board only after start() has returned.
void ElsfkGamesScence::startGame() {
    _interval = look::kGameInterval;
    _well->start();
    _well->setInterval(_interval);
    engine::log("####22");
}

// A missing button is logged and skipped, so a layout without it still gives a playable screen.
// The listener keeps its own copy of the action, which may therefore be a temporary.
void ElsfkGamesScence::bindClick(Widget* parent, const std::string& name, std::function<void()> action) {
    Widget* button = parent ? Helper::seekWidgetByName(parent, name) : nullptr;
    if (!button) {
        engine::log("ElsfkGamesScence: no button %s", name.c_str());
        return;
    }
    button->addClickEventListener([action](engine::Ref*) { action(); });
}

// Rotation and pause act once per click. The other three buttons need the separate touch phases,
// because they act for as long as they are held. The repeat of the side buttons comes from the
// scheduled tick, which runs all the time and returns early while no direction is set.
void ElsfkGamesScence::bindControls() {
    bindClick(_root, "rotate", [this] { rotation(); });
    if (Widget* down = widget("down")) {
        down->addTouchEventListener([this](engine::Ref*, Touch type) { onDownTouch(type); });
    }
    if (Widget* left = widget("left")) {
        left->addTouchEventListener([this](engine::Ref*, Touch type) { onSideTouch(1, type); });
    }
    if (Widget* right = widget("right")) {
        right->addTouchEventListener([this](engine::Ref*, Touch type) { onSideTouch(2, type); });
    }
    schedule([this](float dt) { blockMoveLeftRight(dt); }, look::kRepeatTick, "blockMoveLeftRight");
    bindClick(_root, "stop", [this] { back(); });
}

Widget* ElsfkGamesScence::widget(const std::string& name) const {
    return _root ? Helper::seekWidgetByName(_root, name) : nullptr;
}

void ElsfkGamesScence::showText(const std::string& name, const std::string& text) const {
    Helper::setString(widget(name), text);
}

int ElsfkGamesScence::getScore() const { return _task ? _task->score() : _endless.score(); }
int ElsfkGamesScence::getRowsTotal() const { return _task ? _task->rowsTotal() : _endless.rowsTotal(); }

// --- controls ----------------------------------------------------------------------

void ElsfkGamesScence::rotation() {
    if (_gameOver || _holds.held()) return;
    _well->roration();
    audio()->playEffect(look::kMoveSound);
}

void ElsfkGamesScence::onDownTouch(Touch type) {
    switch (type) {
        case Touch::BEGAN:
            if (_gameOver || _holds.held()) return;
            _interval = look::kFastInterval;
            // The wait in progress was started with the slow interval. Dropping it and starting a
            // new step makes the fast fall begin at once and keeps two chains from running side by
            // side.
            _well->stopAllActions();
            _well->setInterval(_interval);
            _well->tetrominoMove();
            blocks::isLongTounch = true;
            break;
        case Touch::ENDED:
            // The flag and the interval are put back before the check below, so a release during a
            // dialog or after the end does not leave the fast fall switched on.
            blocks::isLongTounch = false;
            _interval = _restoreInterval;
            _well->setInterval(_interval);
            // After the end, or while held, the fall does not restart here
            // (a held wait reads the interval when it runs).
            if (_gameOver || _holds.held()) return;
            _well->stopAllActions();
            _well->tetrominoMove();
            break;
        default:
            break;  // a cancelled touch keeps the fast fall until the next release
    }
}

// The first step is taken at the touch itself; further steps come from blockMoveLeftRight() while
// _direction stays set. Direction 1 is left and 2 is right.
void ElsfkGamesScence::onSideTouch(int direction, Touch type) {
    if (type == Touch::BEGAN) {
        if (_gameOver || _holds.held()) return;
        // Set before the step, because Blockleft() and Blockright() play their sound only while
        // this flag is on.
        blocks::isLongTounch = true;
        _direction = direction;
        if (direction == 1) {
            engine::log("DIR_LEFT");
            Blockleft();
        } else {
            Blockright();
        }
    } else if (type == Touch::ENDED || type == Touch::CANCELED) {
        // Releasing "right" leaves isLongTounch as it was.
        if (direction == 1) blocks::isLongTounch = false;
        stopSideMove();
    }
}

// Also called when a dialog opens or the game ends, where the release of the button may come late.
// The time scale belongs to the director's scheduler, so a scale left raised would speed up
// everything else on it.
void ElsfkGamesScence::stopSideMove() {
    _direction = 0;
    _holdTime = 0;
    resetTimeScale();
}

void ElsfkGamesScence::Blockleft() {
    _well->left();
    if (blocks::isLongTounch) audio()->playEffect(look::kMoveSound);
}

void ElsfkGamesScence::Blockright() {
    _well->right();
    if (blocks::isLongTounch) audio()->playEffect(look::kMoveSound);
}

// Repeats the side step while a button is held. The hold time is compared before dt is added, so
// the tick that takes it past kRepeatHold does not move the piece yet; the next one does. The
// scale is set anew from this tick's dt and stays raised until stopSideMove().
void ElsfkGamesScence::blockMoveLeftRight(float dt) {
    if (_direction == 0 || _gameOver || _holds.held()) return;
    if (_holdTime > look::kRepeatHold) {
        if (_direction == 1) Blockleft();
        else Blockright();
    }
    _holdTime += dt;
    engine::Director::getInstance()->getScheduler()->setTimeScale(1 + look::kHeldTimeScale * dt);
}

// --- holding the well -------------------------------------------------------------

void ElsfkGamesScence::holdWell(Hold what) {
    _holds.hold(what);
    _well->pasueDrop();
}

// The fall goes on only when release() reports that it may, and not after the end. A caller that
// has already given up its hold uses continueDrop() instead, which checks what is still held.
void ElsfkGamesScence::releaseWell(Hold what) {
    if (_holds.release(what) && !_gameOver) _well->continueDrop();
}

// Pauses nothing itself: the caller must have stopped the well already, as backStepF() does
// through holdWell(). Earlier purchase holds are dropped first, so that repeated requests leave
// one hold for one answer to release. The hold and the item are recorded before the request goes
// out, so the answer finds both in place.
void ElsfkGamesScence::awaitPurchase(int item) {
    _holds.releaseAll(Hold::kPurchase);
    _holds.hold(Hold::kPurchase);
    _awaitedItem = item;
    SocketSend::instance()->useItemById(item);
}

void ElsfkGamesScence::continueDrop() {
    if (!_gameOver && !_holds.held()) _well->continueDrop();
}

// Takes a hold besides stopping the actions, so the checks of held() also keep the well still.
// build() clears this hold with the others when the next game starts.
void ElsfkGamesScence::endGame() {
    _holds.hold(Hold::kEnd);
    _well->stopAllActions();
    _well->pasueDrop();
    stopSideMove();
}

// --- scoring, the next piece, the end ------------------------------------------------

void ElsfkGamesScence::onAddScore(int n) {
    if (n <= 0) return;
    if (_task) {
        taskLines(n);
        return;
    }
    addNum(n);
}

void ElsfkGamesScence::addNum(int n) {
    const blocks::EndlessGame::Lines lines = _endless.onLines(n);
    showText("NowP", std::to_string(lines.score));
    addSpeed(lines.score);
    if (lines.tierUp) SpeedNoice();
    showText("deleteNum", std::to_string(lines.rowsTotal));
}

// Writes both intervals, so that a later release of "down" goes back to the speed of the new tier
// and not to that of the old one.
void ElsfkGamesScence::addSpeed(int score) {
    const blocks::SpeedTier tier = blocks::speedTier(score);
    _interval = tier.interval;
    _restoreInterval = tier.interval;
    _well->setInterval(_interval);
    showText("speed", std::to_string(tier.tier));
}

void ElsfkGamesScence::SpeedNoice() {
    Widget* notice = widget("speedSprite");
    if (!notice) return;
    // The hold lasts until the callback at the end of the sequence: half a second of sliding and
    // half a second of fading, 1 s in all at normal time scale. The fade leaves the notice at
    // opacity 0 and the slide leaves it at its target, so both are set back before each run.
    holdWell(Hold::kNotice);
    notice->stopAllActions();
    notice->setVisible(true);
    notice->setOpacity(255);
    notice->setPositionX(look::kNoticeStartX);
    notice->runAction(engine::Sequence::create(engine::EaseOut::create(engine::MoveTo::create(0.5f, look::kNoticeTarget), 0.5f),
                                               engine::FadeTo::create(0.5f, 0),
                                               engine::CallFunc::create([this] { releaseWell(Hold::kNotice); }), nullptr));
    audio()->playEffect(look::kSpeedSound);
}

// Keeps three preview pieces in step with the well. The first call makes all three; each later
// call drops the front one, moves the others up and makes only the last. With kinds 2, 5, 1 and
// then 5, 1, 4, piece 2 goes, 5 takes the slot, 1 is parked and 4 is new. This relies on the first
// two kinds of a call being the last two of the call before.
void ElsfkGamesScence::onNextBlock(const std::array<int, 3>& kinds) {
    if (_task && !blocks::isWin) setStepNum();
    const bool task = isTaskMode();
    auto makePiece = [this](int kind) {
        // Asking for a colour also appends one to the shared queue while there is room, so making
        // an extra piece here would shift the colours of the pieces after it.
        const int colour = blocks::ColourQueue::shared().forPiece(false).shown;
        engine::RefPtr<ElsfkTetromino> piece = ElsfkTetromino::create(kind, colour, _cell, this);
        if (!piece) return piece;
        piece->setScale(look::kPreviewScale);
        reorderChild(piece.get(), look::kPreviewZ);  // under every dialog
        return piece;
    };
    auto lowered = [](const engine::Vec2& slot, const ElsfkTetromino* piece) {
        // Taller pieces are set lower: a piece of two rows goes down by twice kPreviewLower.
        return engine::Vec2(slot.x, slot.y - look::kPreviewLower * piece->getTetrominoSize().rows);
    };
    if (_preview.empty()) {
        for (int i = 0; i < 3; ++i) {
            engine::RefPtr<ElsfkTetromino> piece = makePiece(kinds[i]);
            if (!piece) continue;
            engine::Vec2 at = lowered(blocks::previewSlot(piece->getKind(), task, true), piece.get());
            if (i > 0) at.x = look::kPreviewOffX;
            piece->setPosition(at);
            _preview.push_back(piece);
        }
        return;
    }
    ElsfkTetromino::destory(_preview.front());
    _preview.erase(_preview.begin());
    // A piece that could not be made is left out of the list, so it may be shorter than three and
    // each position is checked before use.
    if (!_preview.empty()) {
        ElsfkTetromino* second = _preview[0].get();
        // The Show is needed because this piece was hidden when it was parked on the spawn before.
        second->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.05f, blocks::previewSlot(second->getKind(), task, false)), engine::Show::create(),
            nullptr));
    }
    if (_preview.size() > 1) {
        ElsfkTetromino* third = _preview[1].get();
        third->setVisible(false);
        third->runAction(engine::MoveTo::create(0.3f, look::kPreviewParked));
    }
    engine::RefPtr<ElsfkTetromino> piece = makePiece(kinds[2]);
    if (!piece) return;
    piece->setPosition(lowered(look::kPreviewBorn, piece.get()));
    piece->setVisible(false);
    // Appears after 0.3 s, just as the piece ahead of it finishes its move to the parking place.
    piece->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(), nullptr));
    _preview.push_back(piece);
}

void ElsfkGamesScence::onGameOver() {
    if (_gameOver) return;  // one end per game
    _gameOver = true;
    audio()->pauseBackgroundMusic();
    endGame();
    if (_task) {
        taskGameOver();
        return;
    }
    Widget* over = addDialog(look::kEndlessOverLayout, kEndlessOverZ);
    if (!over) return;
    const int score = _endless.score();
    Helper::setString(Helper::seekWidgetByName(over, "now_pint"), std::to_string(score));
    // Read before the new record is stored, so the dialog shows the old best score even when this
    // game beat it.
    Helper::setString(Helper::seekWidgetByName(over, "history_pint"),
                      settings()->getStringForKey(blocks::keys::kHistoryMaxPoint, "0"));
    // With nothing stored the best score counts as 1, so a first game needs at least 2 points for
    // a record.
    const bool record = settings()->getIntegerForKey(blocks::keys::kHistoryMaxPoint, 1) < score;
    if (Widget* fresh = Helper::seekWidgetByName(over, "new")) fresh->setVisible(record);
    if (Widget* old = Helper::seekWidgetByName(over, "noNew")) old->setVisible(!record);
    if (record) {
        settings()->setIntegerForKey(blocks::keys::kHistoryMaxPoint, score);
        settings()->flush();
        audio()->playEffect(look::kVictorySound);
        // A negative mode also plays the endless game, but its score is not sent.
        if (blocks::selectGameType == 0) SocketSend::instance()->submitScore(score);
    } else {
        audio()->playEffect(look::kFailSound);
    }
    // Gives the end sound 5.5 s before the music returns. The buttons below bring the music back
    // themselves, for a player who leaves sooner.
    runAction(engine::Sequence::create(engine::DelayTime::create(5.5f), engine::CallFunc::create([this] { setBJMusic(); }),
                                       nullptr));
    bindClick(over, "rect", [this] {
        blocks::isWin = false;
        setBJMusic();
        restartInPlace();
    });
    bindClick(over, "next", [this] {
        setBJMusic();
        blocks::reset();
        settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, _level + 1);
        leaveTo(ElsfkGamesScence::scene());
    });
    bindClick(over, "back", [this] {
        setBJMusic();
        blocks::reset();
        leaveTo(HallScene::create());
    });
}

// --- the undo prop ----------------------------------------------------------------------

void ElsfkGamesScence::onBackStep() {
    Widget* undo = widget("back");
    if (!undo) return;
    const bool offered = !blocks::isClear && !_gameOver;
    undo->setBright(offered);
    undo->setTouchEnabled(offered);
    if (offered) undo->addClickEventListener([this](engine::Ref*) { backStepF(); });
}

void ElsfkGamesScence::backStepF() {
    if (_gameOver || _undoDialog) return;
    stopSideMove();
    holdWell(Hold::kUndo);
    _undoDialog = addDialog(look::kUndoLayout, kUndoZ);
    if (!_undoDialog) {
        releaseWell(Hold::kUndo);
        return;
    }
    bindClick(_undoDialog, "queding", [this] {
        closeDialog(_undoDialog);
        // Only the record of the hold is dropped; the board itself stays paused. Each way on from
        // here then decides: a purchase takes a new hold, the other two call continueDrop().
        _holds.release(Hold::kUndo);
        if (blocks::Elsfk_props < 1) {
            awaitPurchase(kUndoItem);
            return;
        }
        // A prop is spent only on a lock the rules can take back.
        if (!_well->deleBlack()) {
            continueDrop();
            return;
        }
        // The reduced count is stored and shown first, and the shared value follows below: with 3
        // props left, 2 is written and displayed, then Elsfk_props becomes 2.
        settings()->setIntegerForKey(blocks::keys::kFhdj, blocks::Elsfk_props - 1);
        settings()->flush();
        showText("backStepNum", std::to_string(blocks::Elsfk_props - 1));
        blocks::isFH = true;
        blocks::isClear = true;
        getEventDispatcher()->dispatchCustomEvent(ElsfkBackgroundBoard::kBackStepEvent);
        blocks::Elsfk_props -= 1;
        continueDrop();  // the undone state keeps running
    });
    bindClick(_undoDialog, "no", [this] {
        closeDialog(_undoDialog);
        releaseWell(Hold::kUndo);
    });
}

// --- dialogs -----------------------------------------------------------------------------

Widget* ElsfkGamesScence::addDialog(const char* layout, int z) {
    // A side button may still be held when a dialog opens; without this the dialog would run on
    // the raised time scale.
    resetTimeScale();
    Widget* dialog = engine::GUIReader::getInstance()->widgetFromJsonFile(layout);
    if (!dialog) return nullptr;
    addChild(dialog, z);
    return dialog;
}

// Takes the pointer by reference, so the member itself becomes null. backStepF() opens no second
// dialog while _undoDialog is set.
void ElsfkGamesScence::closeDialog(Widget*& dialog) {
    if (dialog) dialog->removeFromParent();
    dialog = nullptr;
}

void ElsfkGamesScence::back() {
    if (_gameOver) return;  // the result screen is up: nothing resumes the well
    stopSideMove();
    Widget* dialog = addDialog(look::kPauseLayout, kPauseZ);
    if (!dialog) return;
    // Taken only once the dialog exists; otherwise a layout that fails to load would stop the well
    // with no button to release it.
    holdWell(Hold::kPause);
    if (auto* label = engine::Label::createWithSystemFont(look::kPauseText, "", look::kPauseTextSize)) {
        label->setPosition(look::kPauseTextAt);
        label->setColor(look::kPauseTextColour);
        dialog->addChild(label);
    }
    bindClick(dialog, "no", [this, dialog] {
        dialog->removeFromParent();
        // A purchase whose answer never came no longer holds the game.
        _holds.releaseAll(Hold::kPurchase);
        _awaitedItem = 0;
        releaseWell(Hold::kPause);
    });
    bindClick(dialog, "rect", [this] {
        deleteMemory();
        restartInPlace();
    });
    bindClick(dialog, "back", [this] {
        blocks::NowSpecicalBlocks = 0;
        deleteMemory();
        settings()->flush();
        blocks::reset();
        if (_task) {
            leaveTo(ElsfkLevel::createScene());
            return;
        }
        // An unset total counts as 1, so 2 rows is the smallest total that gets stored. A lower or
        // equal total leaves the stored one as it is.
        if (settings()->getIntegerForKey(blocks::keys::kJindianTotal, 1) < _endless.rowsTotal()) {
            settings()->setIntegerForKey(blocks::keys::kJindianTotal, _endless.rowsTotal());
            settings()->flush();
        }
        leaveTo(HallScene::create());
    });
}

// The end sound is cut off first, so it does not play over the returning music.
void ElsfkGamesScence::setBJMusic() {
    audio()->stopAllEffects();
    audio()->resumeBackgroundMusic();
}

void ElsfkGamesScence::deleteMemory() {
    for (auto& piece : _preview) ElsfkTetromino::destory(piece);
    _preview.clear();
    if (_well) _well->delMemory();
}

// The order matters. The listener, actions and scheduled ticks capture this screen and use the
// board, so they go first. The pieces are released while _well still points to the board, and the
// pointers are cleared before the children they name are removed. A dialog pointer left set would
// also block the undo dialog in the next game.
void ElsfkGamesScence::restartInPlace() {
    removeBackStepListener();
    stopAllActions();
    unscheduleAllCallbacks();
    resetTimeScale();
    deleteMemory();
    blocks::reset();
    _undoDialog = nullptr;
    _offerDialog = nullptr;
    _well = nullptr;
    _root = nullptr;
    removeAllChildren();
    if (!build()) engine::log("ElsfkGamesScence: a new game could not be built");
}

void ElsfkGamesScence::addBackStepListener() {
    // Makes repeated calls harmless: build() and onEnter() can both ask for the listener, and two
    // of them would handle each event twice.
    removeBackStepListener();
    _backStepListener = engine::EventListenerCustom::create(ElsfkBackgroundBoard::kBackStepEvent,
                                                            [this](engine::EventCustom*) { onBackStep(); });
    getEventDispatcher()->addEventListenerWithFixedPriority(_backStepListener, 1);
}

void ElsfkGamesScence::removeBackStepListener() {
    if (!_backStepListener) return;
    getEventDispatcher()->removeEventListener(_backStepListener);
    _backStepListener = nullptr;
}

void ElsfkGamesScence::leaveTo(engine::Scene* next) {
    resetTimeScale();
    removeBackStepListener();
    if (next) engine::Director::getInstance()->replaceScene(next);
}

// --- the screen's life and the server's answers ------------------------------------------

ElsfkGamesScence::~ElsfkGamesScence() { removeBackStepListener(); }

// The first build() ran before the screen was in the running scene and so added no listener; it is
// added here. Both observers are registered under this object, which lets onExit() remove them in
// one call.
void ElsfkGamesScence::onEnter() {
    Layer::onEnter();
    addBackStepListener();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, [this](engine::Ref* object) { onReceiveGamePropNameAndId(object); }, "n75", nullptr);
    centre->addObserver(this, [this](engine::Ref* object) { onReceiveGameBuyJewel(object); }, "n76", nullptr);
    xGetBanner();
}

void ElsfkGamesScence::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    // Every way out: the listener must not call a screen that is gone, and a
    // held side button must not leave the program fast.
    removeBackStepListener();
    resetTimeScale();
    Layer::onExit();
}

// Handles the server's answer to an item request. An answer about undo props updates the count
// whether or not it was waited for, and a negative count is taken as 0. After the pause dialog has
// given up a purchase, _awaitedItem is 0, so a late answer still updates the props but releases
// nothing.
void ElsfkGamesScence::onReceiveGamePropNameAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object, "ElsfkGamesScence");
    if (!answer) return;
    const int item = answer->item;
    const int count = answer->count;
    engine::log("itemId:%d,itemNum %d", item, count);
    if (item == kUndoItem) {
        blocks::Elsfk_props = count < 0 ? 0 : count;
        // Stored at once: bought undo props survive the program's end.
        settings()->setIntegerForKey(blocks::keys::kFhdj, blocks::Elsfk_props);
        settings()->flush();
        showText("backStepNum", std::to_string(blocks::Elsfk_props));
    } else if (item != kStepsItem) {
        return;
    }
    // Only the answer to the purchase asked for resumes the game; steps are
    // added only for an offer that asked for them.
    if (item != _awaitedItem) return;
    _awaitedItem = 0;
    if (item == kStepsItem && _task && !_gameOver) {
        _task->addOfferSteps();
        showText("stepNum", std::to_string(_task->stepsLeft()));
    }
    releaseWell(Hold::kPurchase);
}

// The package is only checked for being readable; nothing in it is used to build the layer.
void ElsfkGamesScence::onReceiveGameBuyJewel(engine::Ref* object) {
    if (!PokerInputPackage::from(object, "n76")) return;
    engine::addIfMade(this, ElsfkBuyJewelLayer::create(), engine::Vec2(0, 0), 1.0f, kBuyJewelZ);
}
