/*
 * Takes one board of the classic game from its deal or its save to its result panel. A tap goes
 * through onTouchBegan to the run, whose answer drives the view, the sounds, the score and the
 * message. When the run ends, endOfBoard starts the sweep, at once or after the bonus picture;
 * update paces it, popFinishStar makes its steps, and selectUI opens the next-level or game-over
 * panel. Level and score live in stars::level and stars::grade, so they outlast the layer when
 * nextGame or againGame replaces the scene.
 */
#include "games/stars/StarGameLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "games/stars/Star.h"
#include "games/stars/StarFeedback.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarPauseGame.h"
#include "games/stars/StarPrompts.h"
#include "hall/HallScene.h"
#include "hall/Store.h"
#include "net/UserData.h"
#include "shell/HostBridge.h"

using engine::Vec2;
namespace keys = stars::keys;
namespace look = stars::look;

namespace {

// One sweep step at most every 0.2 s.
constexpr float kSweepStep = 0.2f;

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

}  // namespace

// Wraps a new layer in a scene of its own. The result is null when either cannot be made; nextGame
// and againGame test for that before replaceScene, so the current scene then stays.
engine::Scene* StarGameLayer::createScene() {
    auto* scene = engine::Scene::create();
    auto* layer = StarGameLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

StarGameLayer* StarGameLayer::create() { return engine::createWithInit<StarGameLayer>(); }

// The order matters: level, score and board are settled before buildLayout, whose labels read
// stars::level, stars::grade and the run's target. The flags are cleared before the closing end
// test, because endOfBoard may start the sweep at once and a later reset would stop it.
bool StarGameLayer::init() {
    if (!Layer::init()) return false;
    _visible = engine::Director::getInstance()->getVisibleSize();
    auto* store = settings();
    _musicOff = store->getIntegerForKey(keys::kYyIsSelect) != 0;
    _effectsOff = store->getIntegerForKey(keys::kYxIsSelect) != 0;
    auto* audio = engine::AudioEngine::getInstance();
    if (!_effectsOff) audio->playEffect(look::kReadyGoSound);
    store->setIntegerForKey(keys::kWhichPicture, 1);
    store->flush();
    _bonusDelay = 1;
    _musicCountdown = 5;
    _tickCounter = 0;
    audio->preloadEffect(look::kPopSound);

    auto* bg = engine::Sprite::create(look::kBackground);
    // Without its background the screen is not built. init fails before the save is read, so the
    // save's flag stays set for another try.
    if (!bg) return false;
    engine::addIfMade(this, bg, Vec2(_visible.width / 2, _visible.height / 2), 0.75f);

    bool restored = false;
    // The flag is cleared as soon as the save is read, so one save is played once; in this class
    // only retentionData sets it again.
    if (store->getBoolForKey(keys::kIsArchive)) {
        restored = readArchive();
        store->setBoolForKey(keys::kIsArchive, false);
        store->flush();
    } else {
        // A new game: the score a continue at level 1 goes back to is 0.
        if (stars::level == 1 && stars::grade == 0) {
            store->setIntegerForKey(keys::kEnterLevelGrade, 0);
            store->flush();
        }
        createStar();
    }

    buildLayout();
    buildProps();
    _boomArmed = _oneColourArmed = _colourMenuOpen = _sweeping = _pauseOpen = false;
    _sweepTimer = 0;
    _resultShown = false;

    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
    schedule([this](float dt) { update(dt); }, "updata");

    // A save may hold a board with no group left: it ends at once.
    if (restored && _run.endIfFinished()) endOfBoard();
    return true;
}

// Pictures come before the numbers that lie on them, since children added later at the same depth
// are drawn on top. The score, message and jewel labels are kept in members because their text
// changes during the board; level and target stay as built until the next layer.
void StarGameLayer::buildLayout() {
    const float W = _visible.width, H = _visible.height;
    auto* back = engine::ui::Button::create("game/moreclick.png", "game/moreclick1.png");
    if (back) {
        back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) backClick();
        });
    }
    engine::addIfMade(this, back, Vec2(W / 4 - 80, H / 2 + 220), 0.75f);
    engine::addIfMade(this, engine::Sprite::create("game/level.png"), Vec2(W / 4 - 60, H - 100), 0.75f);
    engine::addIfMade(this, stars::numberLabel(look::kNumbers, stars::level), Vec2(W / 4 - 60, H - 100), 0.55f, 0,
                      kLevelLabelTag);
    engine::addIfMade(this, engine::Sprite::create("game/mubiao.png"), Vec2(W / 2 - 30, H - 60), 0.75f);
    engine::addIfMade(this, stars::numberLabel(look::kNumbers, _run.target()), Vec2(W / 2 + 60, H - 60), 0.45f);
    _scoreLabel = engine::addIfMade(this, stars::numberLabel(look::kNumbers, stars::grade), Vec2(W / 2, H / 2 + 300),
                                    0.75f, 0, kScoreLabelTag);
    auto* message = engine::Label::createWithSystemFont("", "", 25);
    if (message) message->setTextColor(engine::Color4B(231, 132, 4, 255));
    _messageLabel = engine::addIfMade(this, message, Vec2(W / 2, H / 2 + 350), 1, 0, kMessageLabelTag);
    engine::addIfMade(this, engine::Sprite::create("game/jewel_bg.png"), Vec2(W / 4 - 50, H / 2 + 300), 0.75f);
    engine::addIfMade(this, engine::Sprite::create("level/zuanshi.png"), Vec2(W / 4 - 105, H / 2 + 300), 0.75f);
    auto* storeButton = engine::ui::Button::create("level/enter_store1.png", "level/enter_store2.png");
    if (storeButton) {
        storeButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) storeBut();
        });
    }
    engine::addIfMade(this, storeButton, Vec2(W / 4, H / 2 + 300), 0.55f);
    auto* jewels = engine::Label::createWithSystemFont(std::to_string(UserData::getInstance()->gold), "", 25);
    if (jewels) jewels->setTextColor(engine::Color4B(0, 79, 168, 255));
    _jewelLabel = engine::addIfMade(this, jewels, Vec2(W / 4 - 50, H / 2 + 300), 1, 0, kJewelLabelTag);
}

// Observers added here pair with the removal in onExit. "updateGameInfo" rewrites the jewel count,
// "n75" brings a prop's new count and "n76" opens the jewel prompt.
void StarGameLayer::onEnter() {
    Layer::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(
        this,
        [this](engine::Ref*) {
            if (_jewelLabel) _jewelLabel->setString(std::to_string(UserData::getInstance()->gold));
        },
        "updateGameInfo", nullptr);
    centre->addObserver(this, [this](engine::Ref* object) { onReceiveHeartBeat(object); }, "n75", nullptr);
    centre->addObserver(
        this,
        [this](engine::Ref*) {
            if (auto* prompt = StarBuyJewelLayer::create()) addChild(prompt, 0);
        },
        "n76", nullptr);
    xGetBanner();
}

void StarGameLayer::onExit() {
    // The observers capture this layer, so they must be gone before it is destroyed; otherwise a
    // later notice would call into freed memory.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Layer::onExit();
}

// --- the board ---------------------------------------------------------------

void StarGameLayer::createStar() {
    _run.deal();
    _view.show(_run.board());
}

// Takes the saved level and score into the globals, then rebuilds the board cell by cell. The view
// is shown last, from the settled board, so stars and cells agree. A level below 1 or a negative
// cell is replaced, not refused, so the result is always true.
bool StarGameLayer::readArchive() {
    auto* store = settings();
    stars::level = store->getIntegerForKey(keys::kLevel);
    stars::grade = store->getIntegerForKey(keys::kGrade);
    if (stars::level < 1) {
        engine::log("StarGameLayer: saved level %d is not a level; playing level 1", stars::level);
        stars::level = 1;
    }
    stars::StarBoard& board = _run.board();
    for (int c = 0; c < stars::kColumns; ++c) {
        for (int r = 0; r < stars::kRows; ++r) {
            const int value = store->getIntegerForKey(keys::boardSaveKey(c, r));
            // -1 is an empty cell and 0 or more is a colour; another negative, such as -3, is
            // logged and also left empty.
            if (value == -1) {
                board.clearCell(c, r);
            } else if (value < 0) {
                engine::log("StarGameLayer: saved cell %d,%d holds %d; left empty", c, r, value);
                board.clearCell(c, r);
            } else {
                board.setStar(c, r, value);
            }
        }
    }
    // A damaged save could leave gaps; the board always rests settled.
    if (!board.isSettled()) {
        board.starDown();
        engine::log("StarGameLayer: the saved board had gaps; it is played settled:\n%s", board.pictureText().c_str());
    }
    _view.show(board);
    return true;
}

Star* StarGameLayer::pointToStar(const Vec2& point) const { return _view.pointToStar(point); }

void StarGameLayer::delSameStar(const stars::Removal& removal) { _view.showRemoval(removal, _visible); }

void StarGameLayer::clickDelect(int n) { stars::clickDelect(this, n, &_tickCounter); }

void StarGameLayer::addEffect(int n) { stars::addEffect(this, n, _visible); }

// Changes the board first and then brings the view after it. The popped stars are taken out before
// the falls are applied, so a falling star finds its new cell already cleared.
void StarGameLayer::runBoom(const Vec2& point) {
    Star* target = pointToStar(point);
    if (!target) {
        // A boom on no star removes nothing, but the board still settles.
        _view.applyMoves(_run.board().starDown());
        return;
    }
    const stars::BoomResult result = _run.board().runBoom(target->getColumn(), target->getRow());
    for (const stars::StarPop& pop : result.pops) _view.take(pop.cell, pop.particles);
    _view.applyMoves(result.moves);
}

void StarGameLayer::runStick() {
    _run.board().runStick();
    _view.show(_run.board());
}

// --- a tap ---------------------------------------------------------------------

bool StarGameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // While the colour menu is open this also keeps _lastTouch on the star that opened it;
    // colorButton looks the star up by that point again.
    if (_colourMenuOpen || _run.isEnded() || _resultShown) return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    Star* star = pointToStar(point);
    _lastTouch = point;
    if (_oneColourArmed) {
        runTrans(point);
        return true;
    }
    // An armed boom takes this tap instead of a group (with the one-colour
    // prop armed as well, that one took it above and the boom waits).
    if (_boomArmed) {
        runBoom(point);
        // The count was taken when the prop was armed, so a boom on no star is spent as well.
        _boomArmed = false;
        endTestAfterProp();
        return true;
    }
    if (!star) return true;
    const stars::RunTap tap = _run.tap(star->getColumn(), star->getRow());
    _groupSize = tap.board.groupSize;
    if (!tap.board.removed) return false;
    const int n = tap.board.groupSize;
    delSameStar(tap.board.removal);
    if (!_effectsOff) {
        clickDelect(n);
        addEffect(n);
    }
    setScore();
    if (tap.targetReached) showTargetReached();
    setMessage(stars::removalMessage(stars::StarMode::Classic, n, tap.board.score));
    // Comes last, because endOfBoard replaces the removal message with the bonus text; in the
    // other order the removal message would hide it.
    if (tap.ended) endOfBoard();
    return true;
}

void StarGameLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void StarGameLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void StarGameLayer::setScore() {
    if (_scoreLabel) _scoreLabel->setString(std::to_string(stars::grade));
}

void StarGameLayer::setMessage(const std::string& text) {
    if (_messageLabel) _messageLabel->setString(text);
}

void StarGameLayer::showTargetReached() {
    // The logo rises and shrinks over 1 s and then stays for the board.
    if (auto* logo = engine::addIfMade(this, engine::Sprite::create("game/win_logo.png"),
                                       Vec2(_visible.width / 2, _visible.height / 2))) {
        logo->runAction(
            engine::Spawn::create(engine::MoveBy::create(1, Vec2(0, 230)), engine::ScaleBy::create(1, 0.55f), nullptr));
    }
    if (!_effectsOff) engine::AudioEngine::getInstance()->playEffect("music/grade_win.mp3");
}

// --- the end of a board ---------------------------------------------------------

void StarGameLayer::endTestAfterProp() {
    // A prop can leave a board without a pair; it ends as after a tap.
    if (_run.endIfFinished()) endOfBoard();
}

// Shared end of a board, reached from a tap, a prop or a restored save. With bonus time the sweep
// waits for the picture, otherwise it starts at once. The run's ended state locks the board from
// here until selectUI sets _resultShown, which then takes over.
void StarGameLayer::endOfBoard() {
    const stars::BoardEnd& end = _run.end();
    if (end.bonusTime) {
        auto* bonus = engine::Sprite::create("game/bonus_time.png");
        if (bonus) bonus->setOpacity(0);
        if (engine::addIfMade(this, bonus, Vec2(_visible.width / 2, _visible.height / 2), 0.75f)) {
            bonus->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeIn::create(1.5f), engine::ScaleTo::create(1.5f, 1.2f), nullptr),
                engine::RemoveSelf::create(), nullptr));
        }
        if (!_effectsOff) engine::AudioEngine::getInstance()->playEffect("music/bonus_time.mp3");
        schedule([this](float dt) { updataBonusNum(dt); }, 0.5f, "updataBonusNum");
    } else {
        startSweep();
    }
    setScore();
    setMessage(stars::bonusMessage(end.starsLeft, end.bonus));
}

// _bonusDelay is 1 from init, so the calls make it 2, 3 and 4. The timer then unschedules itself;
// left running, it would count on from 0 and start another sweep at its fourth further call.
void StarGameLayer::updataBonusNum(float) {
    // The third call, 1.5 s after the bonus picture came, starts the sweep.
    if (++_bonusDelay == 4) {
        startSweep();
        unschedule("updataBonusNum");
        _bonusDelay = 0;
    }
}

void StarGameLayer::startSweep() {
    _sweeping = true;
    _sweepTimer = 0;
}

void StarGameLayer::update(float dt) {
    if (!_sweeping) return;
    _sweepTimer += dt;
    // With frames of 0.03 s the seventh brings the timer to 0.21 and a step is made. The timer
    // restarts at 0 instead of keeping the 0.01 left over, so one long frame gives one step and
    // not several in a row.
    if (_sweepTimer > kSweepStep) {
        _sweepTimer = 0;
        popFinishStar();
    }
}

// Makes one step of the sweep. Stars popped together each send up a bonus number; other pops share
// one sound, and an empty step is silent. The finishing step stops the clock at once, so that
// update makes no further step while selectUI waits its 2 s.
void StarGameLayer::popFinishStar() {
    const stars::SweepStep step = _run.sweepStep();
    for (const stars::StarPop& pop : step.pops) {
        _view.take(pop.cell, pop.particles);
        if (step.together) rewardMove(_run.sweepBonus());
    }
    if (!step.together && !step.pops.empty() && !_effectsOff)
        engine::AudioEngine::getInstance()->playEffect(look::kPopSound);
    if (step.finished) {
        _sweeping = false;
        scheduleOnce([this](float dt) { selectUI(dt); }, 2.0f, "nextLevel");
    }
}

void StarGameLayer::rewardMove(int bonus) {
    auto* label = stars::numberLabel(look::kNumbers, bonus);
    if (!engine::addIfMade(this, label, Vec2(_visible.width / 2, _visible.height / 2), 0.5f)) return;
    label->runAction(engine::Sequence::create(
        engine::MoveTo::create(1, Vec2(_visible.width / 2, _visible.height / 2 + 300)), engine::RemoveSelf::create(),
        nullptr));
}

// The result has to be read before moveToNextLevel changes the run, and the move has to come
// before nextLevel, whose panel shows the new target. _resultShown is set first and keeps the
// board locked under either panel.
void StarGameLayer::selectUI(float) {
    _resultShown = true;
    if (_run.result() == stars::RunResult::Passed) {
        _run.moveToNextLevel();
        nextLevel();
    } else {
        gameOver();
    }
}

// The interval is the pace of updataMusciTime, which counts _musicCountdown down from 5: 0.5 s
// makes about 2.5 s after a win, 0.8 s about 4 s after a defeat.
void StarGameLayer::pauseMusicFor(const char* effect, float interval) {
    stars::startResultMusic(this, effect, interval, _effectsOff, _musicOff,
                            [this](float dt) { updataMusciTime(dt); });
}

void StarGameLayer::updataMusciTime(float) { stars::countMusicDown(this, &_musicCountdown); }

void StarGameLayer::nextLevel() {
    engine::Layer* overlay = stars::addResultOverlay(this);
    pauseMusicFor(look::kWinSound, 0.5f);
    // The panel shows the target of the level about to be played.
    auto* bg = engine::addIfMade(overlay, engine::Sprite::create("game/color_bg.png"),
                                 Vec2(_visible.width / 2, _visible.height / 2), 0.75f);
    if (bg) {
        const engine::Size b = bg->getContentSize();
        engine::addIfMade(bg, engine::Sprite::create("over/next_logo.png"), Vec2(b.width / 2, b.height / 2 + 80));
        engine::addIfMade(bg, engine::Sprite::create("over/aim.png"), Vec2(b.width / 2 - 50, b.height / 2));
        engine::addIfMade(bg, stars::numberLabel("over/aim_num.png", _run.target()),
                          Vec2(b.width / 2 + 70, b.height / 2), 0.65f);
    }
    scheduleOnce([this](float dt) { nextGame(dt); }, 2.5f, "nextGame");
}

void StarGameLayer::nextGame(float) {
    // Keeps the score the new level starts with, which againGame puts back after a defeat. The
    // flush comes before the scene changes, so the value also survives the program's end.
    settings()->setIntegerForKey(keys::kEnterLevelGrade, stars::grade);
    settings()->flush();
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

void StarGameLayer::gameOver() {
    xGetInsert(stars::level);
    engine::Layer* overlay = stars::addResultOverlay(this);
    pauseMusicFor(look::kDefeatSound, 0.8f);
    const Vec2 centre(_visible.width / 2, _visible.height / 2);
    engine::addIfMade(overlay, engine::Sprite::create("game/color_bg.png"), centre, 0.75f);
    auto* panel = engine::addIfMade(overlay, engine::Sprite::create("over/c_bg.png"), centre, 0.75f);
    if (!panel) return;
    const engine::Size c = panel->getContentSize();
    engine::addIfMade(panel, engine::Sprite::create("over/c_logo.png"), Vec2(c.width / 2, c.height - 50));
    engine::addIfMade(panel, engine::Sprite::create("over/c_label.png"), Vec2(c.width / 2, c.height / 2 + 30));
    auto* again = engine::ui::Button::create("over/continue.png", "over/continue_1.png");
    if (again) {
        again->setName("continue");
        again->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) againGame();
        });
    }
    engine::addIfMade(panel, again, Vec2(c.width / 2, c.height / 2 - 80));
    auto* close = engine::ui::Button::create("over/close.png", "over/close_1.png");
    if (close) {
        close->setName("close");
        close->addClickEventListener([this](engine::Ref*) { closeGame(); });
    }
    engine::addIfMade(panel, close, Vec2(c.width - 50, c.height - 50));
    engine::addIfMade(panel, engine::Sprite::create("over/use_jewel.png"), Vec2(c.width / 2, c.height / 2 - 140));
    auto* price = engine::Label::createWithCharMap("over/jewel_0_9.png", 20, 26, '0');
    // This figure only displays the limit tested in againGame; change the two together.
    if (price) price->setString("2");
    engine::addIfMade(panel, price, Vec2(c.width / 2 + 28, c.height / 2 - 140));
}

// Replays the same level: stars::level stays, and the score goes back to what it was on entry, for
// example from 1800 to 1000 if the level began with 1000. With fewer than 2 jewels the prompt
// opens above the panel, which stays for another try.
void StarGameLayer::againGame() {
    // The price of 2 jewels is checked, not charged: no request can charge it.
    if (UserData::getInstance()->gold < 2) {
        if (auto* prompt = StarBuyJewelLayer::create()) addChild(prompt, 10);
        return;
    }
    stars::grade = settings()->getIntegerForKey(keys::kEnterLevelGrade);
    if (engine::Scene* scene = createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// Level and score must be back at 1 and 0 before the next game, which reads these globals and, at
// exactly those values, clears the saved entry score. Dropping the archive flag keeps an earlier
// save from being resumed.
void StarGameLayer::closeGame() {
    stars::grade = 0;
    stars::level = 1;
    settings()->setBoolForKey(keys::kIsArchive, false);
    settings()->flush();
    if (engine::Scene* scene = HallScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// --- pause, store, back key -----------------------------------------------------

void StarGameLayer::retentionData() {
    auto* store = settings();
    store->setIntegerForKey(keys::kLevel, stars::level);
    store->setIntegerForKey(keys::kGrade, stars::grade);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r)
            store->setIntegerForKey(keys::boardSaveKey(c, r), _run.board().colourAt(c, r));
    store->setBoolForKey(keys::kIsArchive, true);
    store->flush();
}

void StarGameLayer::openPause() {
    retentionData();
    if (auto* pause = StarPauseGame::create()) addChild(pause, 5, kPauseTag);
    _pauseOpen = true;
}

void StarGameLayer::backClick() {
    if (_run.isEnded() || _resultShown) return;
    openPause();
}

void StarGameLayer::storeBut() {
    _storeOpen = true;
    if (auto* store = Store::create()) addChild(store, 10, kStoreTag);
}

void StarGameLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    // Tested before the result guard, because the store may be open while a result panel is up and
    // the key must still close it there.
    if (_storeOpen) {
        removeChildByTag(kStoreTag);
        _storeOpen = false;
        return;
    }
    if (_resultShown || _run.isEnded()) return;
    // The pause panel does not report its own continue: pause-open then stays
    // set, and this key only clears it.
    if (_pauseOpen) {
        removeChildByTag(kPauseTag);
        _pauseOpen = false;
    } else {
        openPause();
    }
}
