/*
 * Turns touches into shots and plays on screen what the BubbleBoard computes. Two grids describe
 * the field: _cells holds the types the rules work on, _board the sprites. A release goes through
 * onTouch, then update every frame until contact, correctReadyPosition, readyAction after the
 * snap, and changeWaitToReady, which loads the next bubble. Flags such as _flying and _snapping
 * hold back the next shot until the step they stand for is over, while the listener's on/off
 * switch separately decides whether touches arrive at all.
 */
#include "games/bubbles/BubbleLayer.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "games/bubbles/BubbleLevelData.h"
#include "games/bubbles/BubbleLook.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/PropLayer.h"
#include "games/bubbles/UserGData.h"

using bubbles::BubbleCell;
using engine::Vec2;
namespace look = bubbles::look;

namespace {

constexpr float kSnapTime = 0.2f;
constexpr float kNudgeTime = 0.1f;
constexpr float kJumpTime = 0.1f;
constexpr float kSwapTime = 0.1f;
constexpr float kFallFloor = 200;
constexpr float kFallSpeed = 600;
const Vec2 kClearBannerPosition(270, 580);
// The level-clear banner's length, used when its armature cannot be shown.
constexpr float kClearTime = 1.5f;

void playEffect(const char* sound) { engine::AudioEngine::getInstance()->playEffect(sound); }

}  // namespace

BubbleLayer* BubbleLayer::create() { return engine::createWithInit<BubbleLayer>(); }

Bubble* BubbleLayer::randomPaoPao() { return Bubble::initWithType(bubbles::colourFromDraw(engine::crand())); }

bool BubbleLayer::init() {
    if (!Layer::init()) return false;
    // _level is the layout index and counts from 0, while the level in UserGData counts from 1.
    // nextLayout raises both, so after the first clear they are 1 and 2.
    _level = 0;
    UserGData::getInstance()->setLevel(1);
    UserGData::getInstance()->setScore(0);

    // Has to exist before initTheBoard below, whose fly-in switches touch off through _listener.
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);

    initTheBoard(0);
    _wait = engine::addIfMade(this, randomPaoPao(), bubbles::kWaitPosition);
    _ready = engine::addIfMade(this, randomPaoPao(), bubbles::kReadyPosition);
    if (!_wait || !_ready) {
        engine::log("BubbleLayer: the bubbles cannot be shown (is \"%s\" loaded?)", look::kSheet);
        return false;
    }
    return true;
}

// Null while the layer is not a direct child of a GameScene, as during init, so callers test the
// result.
GameScene* BubbleLayer::scene() const { return dynamic_cast<GameScene*>(getParent()); }

PropLayer* BubbleLayer::hud() const {
    GameScene* s = scene();
    return s ? s->getPropLayer() : nullptr;
}

// Calls are not counted: a single setEnable undoes any number of setDisable calls, whichever
// animation made them.
void BubbleLayer::setDisable() {
    if (_listener) _listener->setEnabled(false);
}

void BubbleLayer::setEnable() {
    if (_listener) _listener->setEnabled(true);
}

bool BubbleLayer::isTouchEnabled() const { return _listener && _listener->isEnabled(); }

// Leaves out _clearing on purpose of armLoaded, which may change the loaded bubble during the
// level-clear animation; shooting and swapping ask isIdle instead. A missing loaded bubble also
// counts as not resting.
bool BubbleLayer::isResting() const { return _ready && !_flying && !_snapping && !_jumping && !_swapping && !_over; }

bool BubbleLayer::isIdle() const { return isResting() && !_clearing; }

Bubble* BubbleLayer::getBubble(int row, int column) const {
    return bubbles::inBoard(row, column) ? _board[row][column].get() : nullptr;
}

// --- layouts -------------------------------------------------------------------

void BubbleLayer::initTheBoard(int layout) {
    // Only drops the references and leaves the sprites on the layer; showBoard, which can replace
    // a filled board, removes them as well.
    for (auto& row : _board)
        for (auto& cell : row) cell.reset();
    for (const bubbles::PlacedBubble& placed : _cells.initTheBoard(layout)) {
        Bubble* bubble = Bubble::initWithType(placed.type);
        if (!bubble) {
            // Without its sprite the cell would be a bubble nobody sees.
            engine::log("BubbleLayer: bubble %d at %d,%d cannot be shown; the cell stays empty", placed.type,
                        placed.cell.row, placed.cell.column);
            _cells.set(placed.cell, bubbles::kNone);
            continue;
        }
        addChild(bubble);
        _board[placed.cell.row][placed.cell.column] = bubble;
        initBubbleAction(bubble, placed.cell);
    }
}

void BubbleLayer::showBoard(const bubbles::BubbleBoard& board) {
    for (auto& row : _board) {
        for (auto& cell : row) {
            if (cell) cell->removeFromParent();
            cell.reset();
        }
    }
    _cells = bubbles::BubbleBoard();
    for (int r = 0; r < bubbles::kRows; ++r) {
        for (int c = 0; c < bubbles::kColumns; ++c) {
            Bubble* bubble = Bubble::initWithType(board.at(r, c));
            if (!bubble) continue;
            // The rules' grid is filled only where a sprite could be made, so a cell never counts
            // as taken while nothing is shown in it.
            _cells.set(r, c, bubble->getType());
            _board[r][c] = engine::addIfMade(this, bubble, bubbles::cellCentre(r, c));
        }
    }
    // The fly-in this replaces would have opened touch.
    setEnable();
}

void BubbleLayer::initBubbleAction(Bubble* bubble, const BubbleCell& cell) {
    setDisable();
    const Vec2 centre = bubbles::cellCentre(cell);
    // Bubbles start below their cells and fly up, lower rows from further down and later columns
    // more slowly. Row 2 starts at y 300 - 104 = 196, and column 2 takes 0.4 + 0.2 = 0.6 seconds.
    bubble->setPosition(Vec2(centre.x, 300 - 52.0f * cell.row));
    // The first bubble to arrive opens touch again.
    bubble->runAction(engine::Sequence::create(engine::MoveTo::create(0.4f + 0.1f * cell.column, centre),
                                               engine::CallFunc::create([this] { setEnable(); })));
}

// --- aiming and shooting ---------------------------------------------------------

bool BubbleLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void BubbleLayer::removeGuide() { removeChildByTag(look::kGuideTag); }

void BubbleLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Removed before the checks, so the dots vanish as soon as the finger leaves the aiming band.
    // All dots hang on one tagged node and go with it.
    removeGuide();
    const Vec2 point = touch->getLocation();
    // The idle test also protects _shot: the flight reads its direction from there, and a drag
    // must not bend a bubble already on its way.
    if (!isIdle() || !bubbles::inAimingBand(point)) return;
    const bubbles::Aim aim = bubbles::aimToward(point);
    _shot.real = aim.direction;
    if (!aim.valid) return;
    auxiliaryLine(aim.direction);
    setReadyAngle(point);
    if (GameScene* s = scene()) s->setCannonAngle(point);
}

void BubbleLayer::auxiliaryLine(const Vec2& real) {
    auto* guide = engine::Node::create();
    addChild(guide, 0, look::kGuideTag);
    for (const Vec2& dot : _cells.auxiliaryLine(real))
        engine::addIfMade(guide, engine::Sprite::createWithSpriteFrameName(look::kGuideDot), dot);
}

void BubbleLayer::setReadyAngle(const Vec2& touch) {
    if (_ready) _ready->setRotation(bubbles::rotationToward(touch));
}

void BubbleLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    removeGuide();
    const Vec2 point = touch->getLocation();
    // A swap that starts sets _swapping, which makes the idle test below fail, so one release
    // cannot both swap and shoot.
    if (bubbles::inSwapZone(point) && isIdle()) swapBubble();
    if (bubbles::inAimingBand(point)) {
        const bubbles::Aim aim = bubbles::aimToward(point);
        if (!aim.valid || !isIdle()) return;
        _shot.real = aim.direction;
        if (GameScene* s = scene()) s->setCannonAngle(point);
        onTouch(point);
        if (PropLayer* h = hud()) h->setCannonAction(point);
    } else {
        // Touch opens here whatever is still moving; the idle test keeps a later release from
        // shooting too soon.
        setEnable();
    }
}

// Needs a loaded bubble, which the caller's isIdle test guarantees.
void BubbleLayer::onTouch(const Vec2& point) {
    _shot.position = _ready->getPosition();
    // The direction is measured from the loaded bubble itself and has length 1: a touch 30 to the
    // right and 40 above it gives (0.6, 0.8).
    _shot.real = (point - _shot.position).getNormalized();
    _shot.type = _ready->getType();
    _shot.ceilingHit = false;
    UserGData* data = UserGData::getInstance();
    // Props are paid for here rather than when armed, so an armed bubble that is never shot costs
    // nothing. Ordinary colours skip both branches.
    if (_shot.type == bubbles::kColorBubble && data->getColorBubble() > 0) {
        data->addColorBubble(-1);
        if (PropLayer* h = hud()) h->setColorBubbleNum();
    } else if (_shot.type == bubbles::kBomb && data->getBomb() > 0) {
        data->addBomb(-1);
        if (PropLayer* h = hud()) h->setBombNum();
    }
    _flying = true;
    scheduleUpdate();
}

void BubbleLayer::update(float) {
    if (!_flying) return;
    // The board moves _shot on by one step and may change its type; the lines below copy that to
    // the sprite.
    const bubbles::FlightStep step = _cells.update(_shot);
    // Repeated every frame, because the end of an earlier fade can call setEnable in the middle of
    // a flight.
    setDisable();
    _ready->setPosition(_shot.position);
    if (step.recoloured) _ready->showType(_shot.type);
    if (!step.contact) return;
    playEffect(look::kHitSound);
    unscheduleUpdate();
    // correctReadyPosition sets _snapping or _over within this same call, so no touch can find the
    // layer idle in between.
    _flying = false;
    correctReadyPosition();
}

// --- snap and resolve ------------------------------------------------------------

void BubbleLayer::correctReadyPosition() {
    const bubbles::SnapResult snap = _cells.correctReadyPosition(_shot);
    // From here the cell and _ready refer to the same bubble, until changeWaitToReady loads the
    // next one.
    if (snap.placed) _board[snap.cell.row][snap.cell.column] = _ready;
    if (snap.gameOver) {
        // The bubble stays where it hit; touch stays off.
        _over = true;
        if (GameScene* s = scene()) s->gameOver(true);
        return;
    }
    for (const bubbles::BubbleNudge& nudge : snap.nudges) {
        Bubble* bubble = getBubble(nudge.cell.row, nudge.cell.column);
        if (!bubble) continue;
        // Each neighbour moves out and back by the same offset, 0.1 seconds each way, and so ends
        // where it began. The 0.2 seconds match kSnapTime.
        bubble->runAction(engine::Sequence::create(engine::MoveBy::create(kNudgeTime, nudge.offset),
                                                   engine::MoveBy::create(kNudgeTime, -nudge.offset)));
    }
    _snapping = true;
    // Copied for the callback, which runs after this function has returned and snap is gone.
    const BubbleCell cell = snap.cell;
    _ready->runAction(engine::Sequence::create(engine::MoveTo::create(kSnapTime, bubbles::cellCentre(cell)),
                                               engine::CallFunc::create([this, cell] { readyAction(cell); })));
}

// Empties the cell and hands its reference to the caller, which keeps the sprite alive while its
// closing effect is started. An empty cell or one outside the board gives null.
engine::RefPtr<Bubble> BubbleLayer::takeBubble(const BubbleCell& cell) {
    engine::RefPtr<Bubble> bubble;
    if (!bubbles::inBoard(cell)) return bubble;
    std::swap(bubble, _board[cell.row][cell.column]);
    return bubble;
}

void BubbleLayer::readyAction(const BubbleCell& cell) {
    setDisable();
    // The board resolves the whole shot at once, so _cells already shows the outcome while the
    // loops below take the sprites out of _board and start their effects.
    const bubbles::ShotResult result = _cells.readyAction(cell);
    if (!result.blasts.empty()) {
        for (const bubbles::BubblePop& blast : result.blasts) {
            engine::RefPtr<Bubble> bubble = takeBubble(blast.cell);
            // The shot bubble can be among those blasted; _ready must not go on holding it.
            if (bubble == _ready.get()) _ready.reset();
            if (bubble) bubbleAction(bubble.get(), blast.fade);
        }
    }
    // Early pops leave the sprite in _board, so the pass below can still take the same bubble out.
    for (const bubbles::BubblePop& pop : result.earlyPops)
        if (Bubble* bubble = getBubble(pop.cell.row, pop.cell.column)) popEffect(bubble, pop.fade, false);
    for (const bubbles::BubblePop& pop : result.pops)
        if (engine::RefPtr<Bubble> bubble = takeBubble(pop.cell)) popEffect(bubble.get(), pop.fade, true);
    for (const bubbles::PlacedBubble& fall : result.falls)
        if (engine::RefPtr<Bubble> bubble = takeBubble(fall.cell)) downBubbleAction(bubble.get());
    // The pop pass of a small group and every row of the fall open touch (a
    // release still waits until the layer is idle).
    setEnable();
    // Follows setEnable, since startLevelClear switches touch off again and the reverse order
    // would undo that. _passing keeps a clear already under way from starting twice.
    if (result.cleared && !_passing) startLevelClear();

    // changeWaitToReady sets _jumping in the same call, or leaves no loaded bubble, so the layer
    // does not turn idle between the two.
    _snapping = false;
    throwBallAction();
    changeWaitToReady();
}

void BubbleLayer::popEffect(Bubble* bubble, float fade, bool enableAtEnd) {
    // A large pop runs this twice per bubble in one frame: the names are made once.
    static const std::string sound(look::kRemoveSound), file(look::kBurstFile), burstName(look::kBurst),
        movement(look::kBurstMovement);
    engine::AudioEngine::getInstance()->playEffect(sound);
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    // The burst is a child of the bubble and leaves the layer with it when RemoveSelf runs.
    if (auto* burst = engine::addIfMade(bubble, engine::Armature::create(burstName), Vec2(26, 26)))
        burst->getAnimation()->play(movement);
    // Collected in a list because the step that opens touch is optional. RemoveSelf has to stay
    // last, as the bubble is gone after it.
    std::vector<engine::FiniteTimeAction*> steps;
    steps.push_back(engine::FadeOut::create(fade));
    if (enableAtEnd) steps.push_back(engine::CallFunc::create([this] { setEnable(); }));
    steps.push_back(engine::RemoveSelf::create());
    bubble->runAction(engine::Sequence::create(steps));
}

void BubbleLayer::bubbleAction(Bubble* bubble, float fade) {
    // Runs once for each bubble, so a blast that takes seven calls AddScoreLabel(5) seven times.
    if (PropLayer* h = hud()) h->AddScoreLabel(5);
    playEffect(look::kRemoveSound);
    bubble->runAction(engine::Sequence::create(engine::FadeOut::create(fade),
                                               engine::CallFunc::create([this] { setEnable(); }),
                                               engine::RemoveSelf::create()));
}

void BubbleLayer::downBubbleAction(Bubble* bubble) {
    if (PropLayer* h = hud()) h->AddScoreLabel(5);
    const Vec2 from = bubble->getPosition();
    // The callback is given the landed bubble, so it needs no capture. The particles become its
    // child and are removed with it.
    auto* land = engine::CallFuncN::create([](engine::Node* node) {
        engine::addIfMade(node, engine::ParticleSystemQuad::create(look::kLandingParticles),
                          Vec2(node->getContentSize().width / 2, 0));
    });
    // The duration grows with the height, which gives every bubble the same speed: from y 800 the
    // fall to 200 takes 600 / 600 = 1 second, from y 500 half a second.
    bubble->runAction(engine::Sequence::create(engine::MoveTo::create((from.y - kFallFloor) / kFallSpeed,
                                                                      Vec2(from.x, kFallFloor)),
                                               land, engine::DelayTime::create(0.5f),
                                               engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));
}

// --- level clear -----------------------------------------------------------------

void BubbleLayer::startLevelClear() {
    // _passing lasts until the next layout is in place, _clearing only as long as the animation,
    // which is why there are two flags.
    _passing = true;
    _clearing = true;
    setDisable();
    if (PropLayer* h = hud()) h->setTime(60);
    playEffect(look::kClearSound);
    auto* banner = engine::Armature::create(look::kDragon);
    // Without a banner no COMPLETE event would arrive to call nextLayout, and _clearing would
    // block shooting for good, so a timer takes its place.
    if (!banner) {
        engine::log("BubbleLayer: no \"%s\" armature; the next layout follows without its banner", look::kDragon);
        scheduleOnce([this](float) { nextLayout(); }, kClearTime, "nextLayout");
        return;
    }
    banner->getAnimation()->play(look::kClearMovement);
    addChild(banner);
    banner->setPosition(kClearBannerPosition);
    banner->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& name) {
            movementPassCallBack(a, type, name);
        });
}

void BubbleLayer::movementPassCallBack(engine::Armature* armature, engine::MovementEventType type,
                                       const std::string& name) {
    // Starts, loops and other movements are ignored; only the end of the clear movement leads to
    // the next layout.
    if (type != engine::MovementEventType::COMPLETE || name != look::kClearMovement) return;
    armature->removeFromParentAndCleanup(true);
    nextLayout();
}

void BubbleLayer::nextLayout() {
    // Reset before the early return below, so the end of the animation is recorded after the last
    // layout too.
    _clearing = false;
    _level += 1;
    // After the tenth layout the board stays empty and `passing` stays set.
    if (_level >= bubbles::kLayoutCount) return;
    initTheBoard(_level);
    UserGData::getInstance()->addLevel(1);
    _passing = false;
}

// --- the next bubble ---------------------------------------------------------------

void BubbleLayer::changeWaitToReady() {
    // Replaces the reference to the bubble just shot, which lives on in its cell or as a child
    // still playing its effect. With no waiting bubble _ready stays null and isResting stays
    // false.
    _ready = _wait;
    _wait.reset();
    if (!_ready) return;
    _jumping = true;
    _ready->runAction(engine::Sequence::create(engine::JumpTo::create(kJumpTime, bubbles::kReadyPosition, 30, 1),
                                               engine::CallFunc::create([this] { jumpActionCallBack(); })));
}

void BubbleLayer::jumpActionCallBack() {
    _jumping = false;
    // The new waiting bubble is made only now, so _wait is null during the jump and code that
    // reads it has to allow for that.
    _wait = engine::addIfMade(this, randomPaoPao(), bubbles::kWaitPosition, 1.0f, -1);
}

void BubbleLayer::throwBallAction() {
    GameScene* s = scene();
    if (!s) return;
    // A missing root, or a node that is not an armature, is skipped: the throw is decoration and
    // must not stop the shot or the swap.
    auto play = [](engine::Node* root, int tag, const char* movement) {
        if (auto* armature = dynamic_cast<engine::Armature*>(root ? root->getChildByTag(tag) : nullptr))
            armature->getAnimation()->play(movement);
    };
    play(s->getBackground(), look::kBackgroundArmatureTag, look::kThrowMovement);
    if (PropLayer* h = s->getPropLayer()) play(h->getRoot(), look::hud::kArmature, look::kHandMovement);
}

void BubbleLayer::swapBubble() {
    if (!_ready || !_wait) return;
    // Blocks a shot for the 0.1 seconds of the move; onTouch takes the launch point from the
    // loaded bubble's position, which would otherwise be somewhere between the two places.
    _swapping = true;
    _ready->runAction(engine::MoveTo::create(kSwapTime, _wait->getPosition()));
    _wait->runAction(engine::Sequence::create(engine::MoveTo::create(kSwapTime, _ready->getPosition()),
                                              engine::CallFunc::create([this] { _swapping = false; })));
    // The roles change at once while the sprites are still travelling. Both targets are read
    // above, before this exchange.
    std::swap(_ready, _wait);
    throwBallAction();
}

// --- props -------------------------------------------------------------------------

bool BubbleLayer::armLoaded(int type, int count) {
    if (!isResting() || _ready->getType() == type) return false;
    // A waiting bubble can already be this prop if it was armed and then swapped, and it will need
    // one from the count when shot. With a count of 1 and such a bubble waiting, 1 <= 1 refuses; a
    // count of 2 allows it.
    const int armed = (_wait && _wait->getType() == type) ? 1 : 0;
    if (count <= armed) return false;
    _ready->showType(type);
    return true;
}

bool BubbleLayer::colorBubble() { return armLoaded(bubbles::kColorBubble, UserGData::getInstance()->getColorBubble()); }

bool BubbleLayer::bombBubble() { return armLoaded(bubbles::kBomb, UserGData::getInstance()->getBomb()); }
