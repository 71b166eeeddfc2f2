/*
 * Runs the wheel game's play scene: it builds the level, turns the wheel, shoots pins from a queue
 * and shows the result. JfczPlay holds the rules and the angle, while this scene mirrors its
 * answers in sprites, lines and sounds. A touch gets a ticket from tap(), the pin flies, and after
 * a delay drawL() passes the ticket to attach(), which says whether the shot is ignored, hits,
 * sticks or wins. A hit or a win leads to gameOver(). From there play goes on through
 * continueGame(), rect() rebuilds the level in the same scene, or next() opens a new scene.
 */
#include "games/wheel/HelloWorld.h"

#include <algorithm>
#include <optional>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "games/wheel/DrawSolidFan.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczGoBack.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLevel.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPrompts.h"
#include "net/ItemAnswer.h"
#include "shell/HostBridge.h"

using engine::Vec2;
using engine::ui::Helper;
namespace keys = wheel::keys;
namespace look = wheel::look;

namespace {

// The item id of revives in "n75".
constexpr int kReviveItem = 1;

// The keys name scheduled callbacks, so that stopTick() can cancel the wheel's tick and leave the
// others waiting.
constexpr const char* kTickKey = "mainRotate";
constexpr const char* kReadyKey = "readyGo";
constexpr const char* kWonKey = "gameOver";

engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
bool musicOn() { return wheel::Jfcz_getmusic > 0; }
bool soundOn() { return wheel::Jfcz_getsound > 0; }

// A missing root or widget is passed over silently, so a layout without the named button still
// works, just without that action.
void onClick(engine::ui::Widget* root, const char* name, std::function<void()> action) {
    if (engine::ui::Widget* w = root ? Helper::seekWidgetByName(root, name) : nullptr)
        w->addClickEventListener([action](engine::Ref*) { action(); });
}

void setText(engine::ui::Widget* root, const char* name, const std::string& text) {
    if (root) Helper::setString(Helper::seekWidgetByName(root, name), text);
}

}  // namespace

engine::Scene* HelloWorld::createScene() { return HelloWorld::create(); }

HelloWorld* HelloWorld::create() { return engine::createWithInit<HelloWorld>(); }

// Holds the setup done once per scene. The touch listener is registered here and not in
// initScene(), because rect() runs initScene() again on the same scene.
bool HelloWorld::init() {
    if (!Scene::init()) return false;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    setContentSize(_visibleSize);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan1(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return initScene(wheel::kNewSceneAngle);
}

// Builds the level for both a new scene and a replay. The order matters: JfczPlay needs the pin's
// and the wheel's sizes, the pins need JfczPlay, and the pulse needs the start pins. It returns
// false when the pin picture, the layout or its wheel is missing.
bool HelloWorld::initScene(float angle) {
    const float W = _visibleSize.width, H = _visibleSize.height;
    _level = settings()->getIntegerForKey(keys::kPresentLevel, 1);
    // The pins' picture gives the size of their boxes.
    engine::Sprite* probe = engine::Sprite::create(look::kPin);
    _layout = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kPlayLayout);
    if (!probe || !_layout) return false;
    addChild(_layout);
    _wheel = Helper::seekWidgetByName(_layout, "main");
    if (!_wheel) {
        engine::log("HelloWorld: the layout %s has no wheel \"main\"", look::kPlayLayout);
        return false;
    }
    _wheel->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Size wheelSize = _wheel->getContentSize();
    // The centre is given in the wheel's own coordinates, since the pins and lines become children
    // of the wheel.
    _play = std::make_unique<wheel::JfczPlay>(
        _level, probe->getContentSize(), Vec2(wheelSize.width / 2, wheelSize.height / 2), wheel::wheelRadius(H), angle);

    _disk = engine::addIfMade(this, engine::Sprite::create(look::kCentreDisk), Vec2(W / 2, H / 2 + look::kCentreRise),
                              look::kCentreDiskScale, look::kPinZ);
    if (_disk) setColors(_disk, 0);
    initWheel();
    beginBallsScale();
    addLaunchBall();
    // On a replay the listener is still disabled from gameOver(), so it has to be switched on
    // again.
    _touchListener->setEnabled(true);
    startTick();
    initWidgets();
    if (auto* number = engine::LabelAtlas::create(std::to_string(_play->launchCount()), look::kDigits,
                                                  look::kDigitWidth, look::kDigitHeight, '0')) {
        number->setAnchorPoint(Vec2(0.5f, 0.5f));
        _centreNumber = engine::addIfMade(this, number, Vec2(W / 2, H / 2 + look::kCentreRise),
                                          look::kCentreNumberScale, look::kNumberZ);
    }
    mask();
    engine::addIfMade(this, JfczGoBack::create(1), Vec2(0, 0), 1, look::kKeyLayerZ, look::kKeyLayerTag);

    if (soundOn()) {
        // The music rests while the ready sound plays; the callback below calls setBJMusic(),
        // which resumes it.
        if (musicOn()) audio()->pauseBackgroundMusic();
        playEffect(look::kReadySound);
        scheduleOnce([this](float) { setBJMusic(); }, look::kReadySeconds, kReadyKey);
    }
    return true;
}

// Pins and lines are added to the wheel itself, so they turn with it. Start pin i takes colour
// entry i + 1, as entry 0 colours the centre disk. drawL() later uses a pin's place in _startPins
// as its number.
void HelloWorld::initWheel() {
    for (int i = 0; i < _play->startCount(); ++i) {
        engine::Sprite* pin =
            engine::addIfMade(_wheel, makePin(0), _play->startPlace(i), wheel::kPinScale, look::kPinZ, i);
        if (!pin) continue;
        _startPins.push_back(pin);
        _wheelPins.emplace_back(pin);
        setColors(pin, i + 1);
        engine::DrawNode* line = engine::addIfMade(_wheel, engine::DrawNode::create(), Vec2(0, 0), 1, look::kLineZ);
        if (!line) continue;
        setColorL(line, pin, i + 1);
        _lines.push_back(line);
    }
}

void HelloWorld::beginBallsScale() {
    const float pulse = _play->setup().pulse;
    // A pulse of 0 or less means that the level's start pins stand still.
    if (pulse <= 0) return;
    for (engine::Sprite* pin : _startPins) {
        const Vec2 place = pin->getPosition();
        const Vec2 inner = wheel::pulseInnerPoint(place, _play->wheelCentre());
        // Two endless actions run side by side on each pin: one moves it inward and back, the
        // other scales it and undoes that. Their half periods are equal, so place and size stay in
        // step.
        pin->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(wheel::kPulseHalfSeconds, inner),
                                     engine::MoveTo::create(wheel::kPulseHalfSeconds, place))));
        auto* grow = engine::ScaleBy::create(wheel::kPulseHalfSeconds, pulse);
        pin->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
    }
}

// Queue pins are children of the scene, not of the wheel, so they do not turn. Index 0 is the next
// pin to fly.
void HelloWorld::addLaunchBall() {
    for (int i = 0; i < _play->queueSize(); ++i) {
        engine::Sprite* pin = engine::addIfMade(this, makePin(_play->queueNumber(i)),
                                                look::queuePosition(i, _visibleSize), wheel::kPinScale);
        if (!pin) continue;
        setColors(pin, _play->queueColourEntry(i));
        _queue.push_back(pin);
    }
}

void HelloWorld::initWidgets() {
    onClick(_layout, "stop", [this] {
        engine::addIfMade(this, JfczEscCouncilLayer::create(), Vec2(0, 0), 1, look::kQuitPromptZ, look::kQuitPromptTag);
    });
    setText(_layout, "heratNum", std::to_string(settings()->getIntegerForKey(keys::kProps, 0)));
    onClick(_layout, "heart", [this] { heartPanel(); });
    setText(_layout, "guangNum", std::to_string(settings()->getIntegerForKey(keys::kPresentLevel, 1)));
}

void HelloWorld::mask() {
    const wheel::FanAngles fan = _play->setup().fan;
    if (fan.none()) return;
    DrawSolidFan* node = DrawSolidFan::create();
    if (!node) return;
    // The fan angles come in degrees and are converted to radians. The sweep is negated, so a
    // positive level value opens clockwise. The node belongs to the scene and stays in place while
    // the wheel turns beneath it.
    node->drawSolidFan(Vec2(_visibleSize.width / 2, _visibleSize.height / 2), _play->radius() + look::kFanRadiusExtra,
                       fan.start * wheel::kDegreesToRadians, -fan.sweep * wheel::kDegreesToRadians, look::kFanSegments,
                       look::kFanColour);
    _fan = engine::addIfMade(this, node, Vec2(0, 0), 1, look::kFanZ);
}

engine::Sprite* HelloWorld::makePin(int number) {
    engine::Sprite* pin = engine::Sprite::create(look::kPin);
    // Number 0 gives a plain pin, as the start pins use. A null pin is handed back as it is, and
    // the callers check what addIfMade() returns.
    if (!pin || number <= 0) return pin;
    if (auto* label = engine::LabelAtlas::create(std::to_string(number), look::kDigits, look::kDigitWidth,
                                                 look::kDigitHeight, '0')) {
        const look::NumberPlace place = look::numberPlace(number, pin->getContentSize());
        // The place is the label's lower-left corner.
        label->setAnchorPoint(Vec2(0, 0));
        label->setColor(engine::Color3B::WHITE);
        engine::addIfMade(pin, label, place.position, place.scale, look::kNumberZ);
    }
    return pin;
}

void HelloWorld::setColors(engine::Sprite* pin, int entry) { pin->setColor(look::pinColour(_play->colour(entry))); }

// Both ends are in the wheel's coordinates. The line is drawn to where the pin is at this moment
// and does not follow it if it moves on the wheel later.
void HelloWorld::setColorL(engine::DrawNode* line, engine::Sprite* pin, int entry) {
    line->setLineWidth(look::kLineWidth);
    line->drawLine(_play->wheelCentre(), pin->getPosition(), engine::Color4F(look::pinColour(_play->colour(entry)), 1));
}

void HelloWorld::startTick() {
    schedule([this](float dt) { mainRotate(dt); }, wheel::kTickSeconds, kTickKey);
}

void HelloWorld::stopTick() { unschedule(kTickKey); }

void HelloWorld::mainRotate(float) {
    // The frame time is ignored: how far the wheel turns per tick is decided by JfczPlay, and the
    // sprite just takes over the angle.
    const float rotation = _play->tick();
    if (_wheel) _wheel->setRotation(rotation);
}

void HelloWorld::playEffect(const char* sound) {
    if (soundOn()) audio()->playEffect(sound);
}

// --- play ---------------------------------------------------------------------

bool HelloWorld::onTouchBegan1(engine::Touch*, engine::Event*) {
    playEffect(look::kTapSound);
    // The tap sound has already played even if tap() refuses the shot. A ticket stands for one
    // accepted shot and is needed again when the pin arrives.
    const std::optional<int> ticket = _play->tap();
    if (!ticket || _queue.empty()) return true;
    _queue.front()->runAction(engine::MoveTo::create(look::kFlightSeconds, look::flightTarget(_visibleSize)));
    // The waiting pins move up by one step while the front one flies. The flying pin stays in
    // _queue until drawL() settles the shot.
    for (std::size_t i = 1; i < _queue.size(); ++i) {
        engine::Sprite* pin = _queue[i];
        pin->runAction(engine::MoveTo::create(look::kFlightSeconds,
                                              Vec2(_visibleSize.width / 2, pin->getPositionY() + look::kQueueStep)));
    }
    const int t = *ticket;
    // The ticket is copied into the delayed call, so each landing is matched with its own tap even
    // if another tap comes in between.
    runAction(engine::Sequence::create(engine::DelayTime::create(look::kAttachDelay),
                                       engine::CallFunc::create([this, t] { drawL(t); })));
    return true;
}

// Settles a shot that has arrived. The flying sprite is not moved over to the wheel: a new pin is
// made there at the place attach() gives, and the old one is hidden on a hit or removed otherwise.
void HelloWorld::drawL(int ticket) {
    // Where the pulse has taken the start pins.
    for (std::size_t i = 0; i < _startPins.size(); ++i)
        _play->placeStartPin(static_cast<int>(i), _startPins[i]->getPosition(), _startPins[i]->getScale());
    // This must follow the loop above, so that JfczPlay has the start pins' present places and
    // sizes when it judges the shot.
    const wheel::Attachment a = _play->attach(ticket);
    if (a.kind == wheel::Attachment::Kind::Ignored) return;

    engine::Sprite* pin = engine::addIfMade(_wheel, makePin(a.number), a.position, wheel::kNewPinScale, look::kPinZ);
    engine::DrawNode* line = engine::addIfMade(_wheel, engine::DrawNode::create(), Vec2(0, 0), 1, look::kLineZ);
    // Remembered for a hit as well, because continueGame() has to take exactly this pin and line
    // off the wheel.
    _currentPin = pin;
    _currentLine = line;
    if (pin) {
        pin->setScale(wheel::kPinScale);
        setColors(pin, a.colourEntry);
    }
    if (a.kind == wheel::Attachment::Kind::Hit) {
        _wheel->stopAllActions();
        stopTick();
        _touchListener->setEnabled(false);
        // Hidden and not removed: after a revive the same pin is shown again and can be shot once
        // more.
        if (!_queue.empty()) _queue.front()->setVisible(false);
        if (pin && line) setColorL(line, pin, a.lineEntry);
        auto* grow = engine::ScaleBy::create(look::kHitSeconds, look::kHitScale);
        // The wheel swells and shrinks back before gameOver() runs. The tick and the touches are
        // already off, so nothing changes the game meanwhile.
        _wheel->runAction(
            engine::Sequence::create(grow, grow->reverse(), engine::CallFunc::create([this] { gameOver(); })));
        return;
    }
    if (pin) _wheelPins.emplace_back(pin);
    // Read after attach(), so the centre shows the count that holds once this shot is settled.
    if (_centreNumber) _centreNumber->setString(std::to_string(_play->launchCount()));
    if (pin && line) setColorL(line, pin, a.lineEntry);
    reduceArrayE();
    if (a.kind == wheel::Attachment::Kind::Won) {
        if (musicOn()) audio()->pauseBackgroundMusic();
        playEffect(look::kWinSound);
        _touchListener->setEnabled(false);
        // Stored at once, so that leaving before the next button keeps it.
        raiseMaxLevel();
        // Touches are off by now, but the tick keeps running, so the wheel goes on turning until
        // gameOver() removes the callbacks.
        scheduleOnce([this](float) { gameOver(); }, look::kWinSeconds, kWonKey);
    }
}

void HelloWorld::reduceArrayE() {
    // front() and erase() need at least one pin, so an empty queue is left alone.
    if (_queue.empty()) return;
    _queue.front()->removeFromParent();
    _queue.erase(_queue.begin());
}

void HelloWorld::raiseMaxLevel() {
    // Winning level 5 opens 6, and a stored 9 stays 9. The cap keeps the key from passing the last
    // level.
    const int opened = std::min(_level + 1, wheel::kLevelCount);
    const int stored = settings()->getIntegerForKey(keys::kMaxLevel, 1);
    if (opened > stored) settings()->setIntegerForKey(keys::kMaxLevel, opened);
    settings()->flush();
}

void HelloWorld::gameOver() {
    _touchListener->setEnabled(false);
    if (musicOn()) audio()->pauseBackgroundMusic();
    // This stops the tick after a win and also drops a ready-sound callback that is still waiting,
    // which would otherwise resume the music just paused.
    unscheduleAllCallbacks();
    if (_play->winFlag()) {
        gameOverSucc();
        return;
    }
    // A loss is not final yet: the prompt opens over the stopped wheel, and continueGame() can
    // still take play up again.
    engine::addIfMade(this, JfczIsUserToolsLayer::create(), Vec2(0, 0), 1, look::kRevivePromptZ);
}

// Shared by both result screens. If the layout cannot be read, _result is null; setText() and
// onClick() accept that, so gameOverSucc() can add its next button without a check.
void HelloWorld::showResult(const char* layout, int z) {
    xGetInsert(_level);
    _result = engine::GUIReader::getInstance()->widgetFromJsonFile(layout);
    if (!_result) return;
    addChild(_result, z);
    setText(_result, "levels", std::to_string(_level));
    onClick(_result, "backHall", [this] { backHall(); });
    onClick(_result, "rect", [this] { rect(); });
}

void HelloWorld::gameOverSucc() {
    showResult(look::kSuccessLayout, look::kSuccessZ);
    onClick(_result, "next", [this] { next(); });
    // The second delay is the time the victory sound gets, since setBJMusic() stops every effect
    // before it resumes the music.
    runAction(engine::Sequence::create(engine::DelayTime::create(look::kResultSoundDelay),
                                       engine::CallFunc::create([this] { setGameOverSuccMusic(); }),
                                       engine::DelayTime::create(look::kResultMusicDelay),
                                       engine::CallFunc::create([this] { setBJMusic(); })));
}

void HelloWorld::gameOverFail() {
    showResult(look::kFailLayout, look::kFailZ);
    runAction(engine::Sequence::create(engine::DelayTime::create(look::kResultSoundDelay),
                                       engine::CallFunc::create([this] { setGameOverFailMusic(); }),
                                       engine::DelayTime::create(look::kResultMusicDelay),
                                       engine::CallFunc::create([this] { setBJMusic(); })));
}

// --- the dialogs' calls ---------------------------------------------------------------

void HelloWorld::continueGame() {
    // When revive() refuses, the scene is left just as it is, with the wheel stopped and touches
    // off.
    if (!_play->revive()) return;
    // gameOver() removed the scheduled callbacks, so the tick has to be scheduled anew.
    startTick();
    _touchListener->setEnabled(true);
    if (!_queue.empty()) _queue.front()->setVisible(true);
    if (_currentPin) _currentPin->removeFromParent();
    if (_currentLine) _currentLine->removeFromParent();
    // The removed nodes must not be reached again; drawL() sets both pointers afresh at the next
    // shot.
    _currentPin = nullptr;
    _currentLine = nullptr;
    // The hit shot had already moved these pins forward, so each goes back to the slot of its
    // index.
    for (std::size_t i = 0; i < _queue.size(); ++i)
        _queue[i]->setPosition(look::queuePosition(static_cast<int>(i), _visibleSize));
    setBJMusic();
}

void HelloWorld::setHeart(const std::string& text) { setText(_layout, "heratNum", text); }

void HelloWorld::setBJMusic() {
    // Effects stop even when the music is switched off; only the resume depends on that setting.
    audio()->stopAllEffects();
    if (musicOn()) audio()->resumeBackgroundMusic();
}

void HelloWorld::setGameOverSuccMusic() { playEffect(look::kVictorySound); }

void HelloWorld::setGameOverFailMusic() { playEffect(look::kFailSound); }

// --- the result screens' buttons -----------------------------------------------------

void HelloWorld::backHall() {
    if (engine::Scene* map = JfczLevel::createScene()) engine::Director::getInstance()->replaceScene(map);
    setBJMusic();
}

void HelloWorld::rect() {
    // The replay starts from the angle where the wheel stopped.
    const float angle = _play->angle();
    // Actions and callbacks go first, because a delayed drawL() or gameOver() would otherwise run
    // against the rebuilt level.
    stopAllActions();
    unscheduleAllCallbacks();
    // The containers must be empty before the rebuild, which appends to them, and the pointers are
    // cleared because their nodes leave with removeAllChildren().
    _queue.clear();
    _wheelPins.clear();
    _startPins.clear();
    _lines.clear();
    _currentPin = nullptr;
    _currentLine = nullptr;
    _result = nullptr;
    _fan = nullptr;
    _disk = nullptr;
    _centreNumber = nullptr;
    removeAllChildren();
    // A failed rebuild leaves the scene without a playable level, so the player is taken to the
    // map instead.
    if (!initScene(angle)) {
        engine::log("HelloWorld: level %d cannot be built again; back to the map", _level);
        backHall();
        return;
    }
    setBJMusic();
}

void HelloWorld::next() {
    const int present = settings()->getIntegerForKey(keys::kPresentLevel, 1);
    const int stored = settings()->getIntegerForKey(keys::kMaxLevel, 1);
    if (present >= wheel::kLevelCount) {
        // Past the last level: both stay at the last, and the map opens.
        settings()->setIntegerForKey(keys::kPresentLevel, wheel::kLevelCount);
        settings()->setIntegerForKey(keys::kMaxLevel, wheel::kLevelCount);
        settings()->flush();
        backHall();
        return;
    }
    // Stored before createScene(), because the new scene reads its level from this key. With level
    // 5 present and 9 as the highest, the keys become 6 and 9.
    settings()->setIntegerForKey(keys::kPresentLevel, present + 1);
    settings()->setIntegerForKey(keys::kMaxLevel, std::max(stored, present + 1));
    settings()->flush();
    engine::Scene* scene = HelloWorld::createScene();
    // If the play scene cannot be built, the map takes its place; if that fails too, the current
    // scene stays.
    if (!scene) scene = JfczLevel::createScene();
    if (scene) engine::Director::getInstance()->replaceScene(scene);
    setBJMusic();
}

// --- server -------------------------------------------------------------------------

void HelloWorld::onEnter() {
    Scene::onEnter();
    auto* centre = engine::NotificationCenter::getInstance();
    // The observers capture this scene, so they are added on entry and removed together in
    // onExit().
    centre->addObserver(
        this, [this](engine::Ref* object) { onReceiveGamePropNameAndId(object); }, "n75", nullptr);
    centre->addObserver(
        this, [this](engine::Ref* object) { onReceiveGameBuyJewel(object); }, "n76", nullptr);
    centre->addObserver(
        this, [this](engine::Ref* object) { onReceiveGameJewelUpdata(object); }, "updateGameInfo", nullptr);
    xGetBanner();
}

void HelloWorld::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    xCloseBanner();
    Scene::onExit();
}

void HelloWorld::onReceiveGamePropNameAndId(engine::Ref* object) {
    const std::optional<ItemAnswer> answer = readItemAnswer(object);
    if (!answer) return;
    const int item = answer->item;
    const int count = answer->count;
    engine::log("tempBean:%lld,Bean %d", static_cast<long long>(item), count);
    if (item != kReviveItem) return;
    // A negative count must not overwrite the stored one, while 0 is a valid answer and is saved.
    if (count < 0) {
        engine::log("HelloWorld: n75 gives %d revives; ignored", count);
        return;
    }
    setHeart(std::to_string(count));
    // Flushed, so that bought revives survive the program's end.
    settings()->setIntegerForKey(keys::kProps, count);
    settings()->flush();
}

void HelloWorld::onReceiveGameBuyJewel(engine::Ref*) {
    engine::addIfMade(this, JfczBuyJewelLayer::create(), Vec2(0, 0), 1, look::kBuyJewelZ);
}

void HelloWorld::onReceiveGameJewelUpdata(engine::Ref*) {}

// The count is read from the settings at each opening, so the panel shows what the last accepted
// "n75" answer stored.
void HelloWorld::heartPanel() {
    engine::ui::Widget* panel = engine::GUIReader::getInstance()->widgetFromJsonFile(look::kHeartLayout);
    if (!panel) return;
    addChild(panel, look::kHeartPanelZ);
    // The revive count the heart stands for.
    setText(panel, "heartNum", std::to_string(settings()->getIntegerForKey(keys::kProps, 0)));
    onClick(panel, "back", [panel] { panel->removeFromParent(); });
}
