/*
 * Turns taps, prop buttons, a one-second tick and server notices into calls on the TileRun, then
 * shows each outcome through the TileBoardView. Prop counts live in the settings store, not in
 * members: they are read for each use, passed to the run, and written back when the run reports a
 * prop as spent. A removed pair disappears at once, but its follow-up waits for clearMatched(). A
 * conveyor's wrap can also be waiting for the next frame, so code about to change the pictures
 * calls flushWrap() first.
 */
#include "games/matching/GameLayer.h"

#include <ctime>
#include <optional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/matching/EffectManager.h"
#include "games/matching/GameData.h"
#include "games/matching/GameOverLayer.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/MatchingPrompts.h"
#include "games/matching/PauseScene.h"
#include "games/matching/TileKeys.h"
#include "games/matching/TileLook.h"
#include "net/ItemAnswer.h"
#include "net/UserData.h"
#include "shell/HostBridge.h"

using engine::Vec2;

namespace matching {
namespace {

// startCountdown() and stopCountdown() must use the same key, or the tick could not be cancelled.
constexpr char kCountdownKey[] = "update";
constexpr float kTickSeconds = 1.0f;
constexpr float kScale = 0.75f;

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

int storedCount(const char* key) { return settings()->getIntegerForKey(key); }

// Flushes at once, so a spent or received prop is not left waiting for some later save.
void storeCount(const char* key, int count) {
    settings()->setIntegerForKey(key, count);
    settings()->flush();
}

}  // namespace

GameLayer* GameLayer::create(int mode) {
    // Must precede createWithInit(), because init() builds the TileRun from gameType.
    gameType = mode;
    return engine::createWithInit<GameLayer>();
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    // Read only here: a change to the setting while this layer lives does not reach it.
    _effectsOff = settings()->getIntegerForKey(keys::kYxIsSelect) != 0;
    findFunctionNum = 3;
    GameData* data = GameData::getInstance();
    _startLevel = data->getCurLevel();
    // A level outside 1 to kLevelCount, such as a 0 read from the store, becomes 1. GameData is
    // corrected too, so both agree on the level being played.
    if (_startLevel < 1 || _startLevel > kLevelCount) {
        engine::log("GameLayer: level %d is not a level; playing level 1", _startLevel);
        _startLevel = 1;
        data->setCurLevel(1);
    }
    _run = TileRun(gameType, _startLevel);
    engine::csrand(static_cast<unsigned>(std::time(nullptr)));
    // Needed before initUI(), which places everything from this size.
    _visible = engine::Director::getInstance()->getVisibleSize();
    initUI();
    initMap(_startLevel);
    return true;
}

// Builds the controls, then the touch listener and the countdown. Most heights are measured down
// from the top edge H. A picture that fails to load leaves its element out, and for that reason
// later code tests _bar, the prop items and the labels for null.
void GameLayer::initUI() {
    const float W = _visible.width, H = _visible.height;
    engine::addIfMade(this, engine::Sprite::create(look::kLogo), Vec2(3 * W / 4, H - 38), kScale);
    engine::addIfMade(this, engine::Sprite::create(look::kJewel), Vec2(W / 2 + 200, H - 40), kScale);
    // Beneath everything else.
    engine::addIfMade(this, engine::Sprite::create(look::kBackground), Vec2(W / 2, H / 2), kScale, -1);

    if (auto* barBg = engine::Sprite::create(look::kBarBg)) {
        barBg->setAnchorPoint(Vec2(0, 0));
        // The anchor is the lower left corner, so y is the bottom edge: with H = 640 and a picture
        // 100 high, 640 - 100 + 32 = 572.
        engine::addIfMade(this, barBg, Vec2(0, H - barBg->getContentSize().height + 32), kScale);
    }
    if (auto* light = engine::Sprite::create(look::kBarLight)) {
        _bar = engine::ProgressTimer::create(light);
        _bar->setType(engine::ProgressTimer::Type::RADIAL);
        _bar->setReverseDirection(true);
        _bar->setPercentage(kBarFull);
        _bar->setAnchorPoint(Vec2(0, 0));
        engine::addIfMade(this, _bar, Vec2(0, H - light->getContentSize().height + 31), kScale);
    }
    // The lit stars are named because update() finds them by name when one has to turn grey.
    for (int star = 1; star <= 3; ++star) {
        auto* lit = engine::Sprite::create(look::kStarLight);
        if (lit) lit->setName(look::starName(star));
        engine::addIfMade(this, lit, look::starPlace(star, H), kScale, 1);
    }

    if (auto* plate = engine::Sprite::create(look::kLevelInfo)) {
        const Vec2 at(plate->getContentSize().width - 62, 0.74f * H);
        engine::addIfMade(this, plate, at, 0.675f);
        auto* number = engine::Label::createWithCharMap(look::kLevelNumbers, look::kLevelNumberWidth,
                                                        look::kLevelNumberHeight, '0');
        if (number) {
            number->setString(std::to_string(_startLevel));
            number->setColor(engine::Color3B::WHITE);
        }
        engine::addIfMade(this, number, at, kScale, 1, kLevelLabelTag);
    }

    // One row per prop: item is the address of the member that keeps the menu item for shake(),
    // and use is the method its tap runs.
    struct Prop {
        const char* normal;
        const char* pressed;
        const char* name;
        float dx;
        engine::MenuItem** item;
        void (GameLayer::*use)();
    };
    const Prop props[] = {
        {look::kHint, look::kHintPressed, kHintName, 50, &_hint, &GameLayer::autoClear},
        {look::kReshuffle, look::kReshufflePressed, kReshuffleName, -50, &_reshuffle, &GameLayer::exchang},
        {look::kBomb, look::kBombPressed, kBombName, -150, &_bomb, &GameLayer::boom},
    };
    for (const Prop& p : props) {
        // Copied out of the row because the callback outlives this function and its table.
        auto use = p.use;
        auto* item = engine::MenuItemImage::create(p.normal, p.pressed, [this, use](engine::Ref*) { (this->*use)(); });
        if (!item) continue;
        item->setName(p.name);
        item->setPosition(Vec2(3 * W / 4 + p.dx, H - 50));
        item->setScale(kScale);
        *p.item = item;
        engine::addIfMade(this, engine::Menu::create(item, nullptr), Vec2(0, 0));
    }

    struct Buy {
        const char* name;
        float dx;
        int tag;
        const char* key;
        int kind;
    };
    // Each button sits 30 to the right of its prop and 27 higher, as with the hint's 80 against
    // 50. The last number is the kind for buy(): 1 bomb, 2 reshuffle, 3 hint.
    const Buy buys[] = {
        {kBuyHintName, 80, kTipLabelTag, keys::kTipNum, 3},
        {kBuyReshuffleName, -20, kChangeLabelTag, keys::kChangeNum, 2},
        {kBuyBombName, -120, kBoomLabelTag, keys::kBoomNum, 1},
    };
    for (const Buy& b : buys) {
        const Vec2 at(3 * W / 4 + b.dx, H - 23);
        auto* button = engine::ui::Button::create(look::kBuyItem);
        if (button) {
            button->setName(b.name);
            const int kind = b.kind;
            button->addTouchEventListener([this, kind](engine::Ref*, engine::ui::Widget::TouchEventType t) {
                // A press reports several event types; acting on ENDED alone opens one prompt per
                // press.
                if (t == engine::ui::Widget::TouchEventType::ENDED) buy(kind);
            });
        }
        engine::addIfMade(this, button, at, kScale, 1);
        auto* count = engine::Label::createWithSystemFont(std::to_string(storedCount(b.key)), "Arial", 20);
        // The count is drawn over its button, z-order 2 against 1, and tagged so that
        // refreshCount() can find it.
        engine::addIfMade(this, count, at + Vec2(0, 3), kScale, 2, b.tag);
    }

    auto* start = engine::MenuItemImage::create(look::kPauseOn, look::kPauseOn);
    auto* pause = engine::MenuItemImage::create(look::kPauseOff, look::kPauseOff);
    // The toggle needs both pictures; without either one there is no pause button.
    if (start && pause) {
        auto* toggle = engine::MenuItemToggle::createWithCallback([this](engine::Ref*) { goBack(); }, start, pause, nullptr);
        toggle->setName(kPauseName);
        toggle->setPosition(Vec2(30, H - 30));
        toggle->setScale(kScale);
        engine::addIfMade(this, engine::Menu::create(toggle, nullptr), Vec2(0, 0));
    }

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // onTouchBegan() returns true for every touch, so with swallowing on, taps on the board do not
    // reach listeners beneath this layer.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    startCountdown();
}

// The deal comes first, because the view draws the board that the run then holds. A tile without a
// picture is only logged and stays on the run's board.
void GameLayer::initMap(int level) {
    _run.deal();
    _view = TileBoardView(this, level);
    if (!_view.show(_run.board())) engine::log("GameLayer: some tiles of level %d have no picture", level);
}

void GameLayer::onEnter() {
    Layer::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    // The callbacks capture this, so they must not outlive the layer. onExit() removes them, and
    // as registration happens on each entry, leaving and coming back does not double them.
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGameJewelUpdata(o); }, "updateGameInfo", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGamePropNameAndId(o); }, "n75", nullptr);
    centre->addObserver(this, [this](engine::Ref* o) { onReceiveGameBuyJewel(o); }, "n76", nullptr);
    xGetBanner();
}

void GameLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

void GameLayer::startCountdown() {
    schedule([this](float dt) { update(dt); }, kTickSeconds, kCountdownKey);
    _ticking = true;
}

void GameLayer::stopCountdown() {
    unschedule(kCountdownKey);
    _ticking = false;
}

// --- the countdown -----------------------------------------------------------

void GameLayer::update(float) {
    // Tells onTouchEnded() that the countdown has run. buy() clears it, so the first tap after a
    // purchase prompt starts the countdown again.
    _ticked = true;
    if (_run.over()) return;
    const TileCountdown::Tick t = _run.tick();
    const int level = _run.level();
    // Tested before failure, so a tick reporting both counts as a win. The stars are stored under
    // a key for this mode and level before the result panel is made.
    if (t.won) {
        settings()->setIntegerForKey(keys::passStarKey(_run.mode(), level), _run.countdown().starLight());
        settings()->flush();
        stopCountdown();
        gameOver(1);
        return;
    }
    if (_bar) _bar->setPercentage(_run.countdown().percent());
    // Zero means no star was lost on this tick. Otherwise the lit star is removed and a grey one
    // takes its place, blinking three times in two seconds.
    if (t.greyStar != 0) {
        removeChildByName(look::starName(t.greyStar));
        if (auto* grey = engine::Sprite::create(look::kStarGray)) {
            engine::addIfMade(this, grey, look::starPlace(t.greyStar, _visible.height), kScale, 2);
            grey->runAction(engine::Blink::create(2, 3));
        }
    }
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kLevelLabelTag)))
        label->setString(std::to_string(level));
    // Comes after the drawing, so the bar and stars show their last state beneath the result
    // panel.
    if (t.failed) {
        stopCountdown();
        gameOver(2);
    }
}

void GameLayer::gameOver(int kind) {
    // Ending the run first makes later ticks, taps and buy() calls return early, even if the panel
    // cannot be made.
    _run.end();
    xGetInsert(_startLevel);
    if (auto* panel = GameOverLayer::create(kind, gameType)) addChild(panel, kResultZ);
}

// --- taps --------------------------------------------------------------------

bool GameLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void GameLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void GameLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

// A tap acts on release. The waiting wrap is played before the cell is worked out, so the pictures
// have caught up with the run by the time one is changed.
void GameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_run.over()) return;
    if (!_ticked) startCountdown();
    flushWrap();
    const TileCell cell = cellAt(_run.level(), convertToNodeSpace(touch->getLocation()));
    // An armed bomb takes the tap as its target instead of selecting a tile.
    if (_run.bombArmed()) handleBomb(cell);
    else handleTap(cell);
}

// Shows one of three results: an ignored tap does nothing, not even a sound; a selection enlarges
// the tile; anything else is a joined pair.
void GameLayer::handleTap(TileCell cell) {
    const TapOutcome t = _run.tap(cell);
    if (t.kind == TapOutcome::Ignored) return;
    if (!_effectsOff) engine::AudioEngine::getInstance()->playEffect(look::kClickSound);
    const int level = _run.level();
    if (t.kind == TapOutcome::Selected) {
        // The earlier pick shrinks back only when the run says that it was replaced.
        if (t.unselect) _view.setTileScale(t.previous, tileScale(level));
        _view.setTileScale(cell, t.plainScale ? kPlainSelectScale : selectedScale(level));
        return;
    }
    _view.setTileScale(cell, selectedScale(level));
    // The two ends of the path are the joined tiles. The bursts go to the parent, not to this
    // layer.
    EffectManager::getInstance()->play(getParent(), cellCentre(level, t.path.front()), cellCentre(level, t.path.back()));
    removePair(t.path, t.removed);
}

// An unspent bomb leaves the count and the pictures as they were. A spent one lowers the stored
// count by one, say from 5 to 4, and updates its label before the tiles go. The rescue is shown
// last, as it adds to or rearranges what is left.
void GameLayer::handleBomb(TileCell cell) {
    const BombOutcome b = _run.bombTap(cell, storedCount(keys::kBoomNum));
    if (!b.spent) return;
    storeCount(keys::kBoomNum, storedCount(keys::kBoomNum) - 1);
    refreshCount(kBoomLabelTag, keys::kBoomNum);
    for (const TileCell& c : b.removed) _view.remove(c);
    showRescue(b.rescue);
}

// Shared by a tapped pair and a hint, so both get the same line, removal and follow-up.
void GameLayer::removePair(const std::vector<TileCell>& path, const std::vector<TileCell>& removed) {
    _view.drawLine(path);
    for (const TileCell& c : removed) _view.remove(c);
    // Each pair has its own after-match step; they run one at a time, in
    // the order of the pairs.
    ++_pendingSteps;
    // The serial gives keys such as "clearMatched1" and "clearMatched2"; with one shared key, a
    // second pair within 0.2 s would collide with the first one's step.
    scheduleOnce([this](float) { clearMatched(); }, kAfterMatchDelay, "clearMatched" + std::to_string(++_stepSerial));
}

void GameLayer::clearMatched() {
    --_pendingSteps;
    flushWrap();
    if (!_effectsOff) engine::AudioEngine::getInstance()->playEffect(look::kRemoveSound);
    // The step clears the selection: a tile picked meanwhile shrinks back.
    const TileCell selected = _run.selected();
    // The test skips the resize when the selected cell holds no tile.
    if (_run.board().hasTile(selected)) _view.setTileScale(selected, tileScale(_run.level()));
    const AfterMatch after = _run.clearMatched();
    showRescue(after.rescue);
    showMode(after.mode);
}

// Reshuffled tiles are swapped first, then the jumps play, and a partner for a lone tile comes
// last. A partner equal to the default TileCell marks no cell to fill, so nothing is shaken or
// added.
void GameLayer::showRescue(const Rescue& rescue) {
    _view.swaps(rescue.reshuffle);
    _view.play(rescue.jumps);
    if (rescue.partnered && rescue.partner != TileCell{}) {
        _view.shake(rescue.lone);
        _view.add(rescue.partner, rescue.partnerKind, look::kPartnerZ);
    }
}

// Shows what the game mode does after a match: moves, then the belt, then new tiles. The belt's
// shift plays now, while its wrap is kept in _wrap for the next frame or for an earlier
// flushWrap().
void GameLayer::showMode(const ModeStep& step) {
    _view.play(step.moves);
    if (step.conveyor) {
        _view.play(step.belt.shift);
        _wrap = step.belt.wrap;
        _wrapPending = true;
        scheduleOnce([this](float) { flushWrap(); }, 0, step.belt.endKey);
    }
    for (const TileCell& c : step.added) _view.add(c, step.addedKind, look::kTileZ);
    // Shows the added time at once instead of at the next tick.
    if (step.timeBonus && _bar) _bar->setPercentage(_run.countdown().percent());
}

// Clearing the flag makes repeated calls harmless: when a tap has already played the wrap, the
// scheduled call finds nothing to do.
void GameLayer::flushWrap() {
    if (!_wrapPending) return;
    _wrapPending = false;
    _view.play(_wrap);
    _wrap = {};
}

// --- props -------------------------------------------------------------------

void GameLayer::shake(engine::Node* button) {
    if (!button) return;
    // The turns add up to zero (20 - 20 - 20 + 20) and RotateTo removes any remainder, all in 0.21
    // s. The run is told only after the last turn.
    button->runAction(engine::Sequence::create(
        engine::RotateBy::create(0.05f, 20), engine::RotateBy::create(0.05f, -20), engine::RotateBy::create(0.05f, -20),
        engine::RotateBy::create(0.05f, 20), engine::RotateTo::create(0.01f, 0),
        engine::CallFunc::create([this] { _run.shakeEnded(); }), nullptr));
}

void GameLayer::openPrompt(engine::Node* prompt, int z) {
    if (prompt) addChild(prompt, z);
}

void GameLayer::refreshCount(int tag, const char* key) {
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(tag))) label->setString(std::to_string(storedCount(key)));
}

// Only a removed pair costs a hint; a reshuffle made here is free, and a purchase outcome opens
// the hint's prompt. The label is refreshed in every case.
void GameLayer::autoClear() {
    flushWrap();
    const PropOutcome p = _run.autoClear(storedCount(keys::kTipNum));
    if (p.shake) shake(_hint);
    if (p.kind == PropOutcome::Reshuffled) {
        _view.swaps(p.swaps);
    } else if (p.kind == PropOutcome::Purchase) {
        openPrompt(CnthintLayer::create(3), kPromptZ);
    } else if (p.kind == PropOutcome::Removed) {
        storeCount(keys::kTipNum, storedCount(keys::kTipNum) - 1);
        removePair(p.path, p.removed);
    }
    refreshCount(kTipLabelTag, keys::kTipNum);
}

// The stored count drops only when the run really reshuffled, not when it asked for a purchase.
void GameLayer::exchang() {
    flushWrap();
    const PropOutcome p = _run.exchang(storedCount(keys::kChangeNum));
    if (p.shake) shake(_reshuffle);
    if (p.kind == PropOutcome::Purchase) {
        openPrompt(CnthintLayer::create(2), kPromptZ);
    } else if (p.kind == PropOutcome::Reshuffled) {
        storeCount(keys::kChangeNum, storedCount(keys::kChangeNum) - 1);
        _view.swaps(p.swaps);
    }
    refreshCount(kChangeLabelTag, keys::kChangeNum);
}

// Takes nothing from the count: handleBomb() does that once the bomb is spent on a tile. No
// picture of the board changes here, so no wrap has to be flushed.
void GameLayer::boom() {
    const PropOutcome p = _run.boom(storedCount(keys::kBoomNum));
    if (p.shake) shake(_bomb);
    if (p.purchase) openPrompt(CnthintLayer::create(1), kPromptZ);
}

// Time stands still from here until the next tap on the board restarts the countdown.
void GameLayer::buy(int kind) {
    if (_run.over()) return;
    stopCountdown();
    _ticked = false;
    _buyKind = kind;
    // Five gold or more opens the prompt for this prop; with four or less, the prompt for buying
    // jewels opens instead.
    if (UserData::getInstance()->gold > 4) openPrompt(CnthintLayer::create(kind), kPromptZ);
    else openPrompt(BuyJewelLayer::create(), kPromptZ);
}

void GameLayer::goBack() {
    engine::Node* parent = getParent();
    if (!parent) return;
    auto* snapshot = engine::RenderTexture::create(static_cast<int>(_visible.width), static_cast<int>(_visible.height));
    if (snapshot) {
        snapshot->begin();
        // Draws the parent, so the picture holds the whole scene and not just this layer. It has
        // to be taken before the pause scene is pushed; if it cannot be made, the pause scene gets
        // null.
        parent->visit(engine::Director::getInstance()->getRenderer(), engine::AffineTransform::IDENTITY, 0);
        snapshot->end();
    }
    if (engine::Scene* pause = PauseScene::create(snapshot)) engine::Director::getInstance()->pushScene(pause);
}

// --- server answers ----------------------------------------------------------

void GameLayer::onReceiveGameJewelUpdata(engine::Ref*) {}

// The answer's count replaces the stored one and is not added to it. An answer that cannot be read
// changes nothing.
void GameLayer::onReceiveGamePropNameAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object);
    if (!answer) return;
    const int count = answer->count;
    engine::log("tempBean:%lld,Bean %d", static_cast<long long>(answer->item), count);
    // These numbers differ from the kinds of buy(): here 1 is the hint and 3 the bomb, there 1 is
    // the bomb and 3 the hint.
    switch (answer->item) {
        case 1:
            storeCount(keys::kTipNum, count);
            refreshCount(kTipLabelTag, keys::kTipNum);
            break;
        case 2:
            storeCount(keys::kChangeNum, count);
            refreshCount(kChangeLabelTag, keys::kChangeNum);
            break;
        case 3:
            storeCount(keys::kBoomNum, count);
            refreshCount(kBoomLabelTag, keys::kBoomNum);
            break;
        default:
            break;
    }
}

// Opens at the result panel's z-order of 10, so a prompt at 100 stays above it.
void GameLayer::onReceiveGameBuyJewel(engine::Ref*) { openPrompt(BuyJewelLayer::create(), kResultZ); }

}  // namespace matching
