/*
 * Runs the clock and the heads-up display, and turns button clicks into prop requests. Each update
 * takes one step off _time, redraws the seconds, bar and level, then either ends the game through
 * the scene or handles the countdown panel. Bomb and colour-bubble clicks go through the scene to
 * the board, while the hourglass is handled here because it changes _time. Score changes set a
 * flag that the next visit turns into text. Widgets are looked up by tag under _root, so init must
 * load the layout before anything else here can work.
 */
#include "games/bubbles/PropLayer.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "games/bubbles/BubbleLook.h"
#include "games/bubbles/BubbleRules.h"
#include "games/bubbles/GameScene.h"
#include "games/bubbles/UserGData.h"

using engine::Vec2;
using engine::ui::Helper;
namespace hudTags = bubbles::look::hud;

namespace {

constexpr float kFullTime = 60;
constexpr float kPropScale = 0.75f;
// Where the time bar's end marker sits when the clock is full, and its height.
constexpr float kBarEndX = 211;
constexpr float kBarEndY = 13;
constexpr float kCountdownStartX = 650;

}  // namespace

PropLayer* PropLayer::create() { return engine::createWithInit<PropLayer>(); }

bool PropLayer::init() {
    if (!Layer::init()) return false;
    _time = kFullTime;
    _root = engine::CSLoader::createNode(bubbles::look::kPropLayout);
    if (!_root) return false;
    _root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    Helper::doLayout(_root);
    addChild(_root);

    struct Prop {
        int tag;
        Vec2 shift;
    };
    // The shifts are added to the positions doLayout has just set, so this loop has to follow it.
    for (const Prop& prop : {Prop{hudTags::kBombButton, Vec2(40, 70)}, Prop{hudTags::kHourglassButton, Vec2(0, 70)},
                             Prop{hudTags::kColorBubbleButton, Vec2(-40, 70)}}) {
        if (engine::Node* button = child(prop.tag)) {
            button->setScale(kPropScale);
            button->setPosition(button->getPosition() + prop.shift);
        }
    }
    // These three calls also attach the click handlers; without them the prop buttons would do
    // nothing.
    setBombNum();
    setHourglassNum();
    setColorBubbleNum();
    if (auto* pause = dynamic_cast<engine::ui::Button*>(child(hudTags::kPauseButton))) {
        pause->addClickEventListener([this](engine::Ref*) {
            if (GameScene* s = scene()) s->openPause();
        });
    }
    scheduleUpdate();
    return true;
}

// Null until the layer has been added to a GameScene, so callers test the result before using it.
GameScene* PropLayer::scene() const { return dynamic_cast<GameScene*>(getParent()); }

engine::Node* PropLayer::child(int tag) const {
    engine::Node* node = _root ? _root->getChildByTag(tag) : nullptr;
    if (!node) engine::log("PropLayer: \"%s\" has no node %d", bubbles::look::kPropLayout, tag);
    return node;
}

// The count is used for the text alone. The handlers read the current count from the player data
// when clicked, so an outdated label cannot permit a use.
void PropLayer::bindProp(int buttonTag, int textTag, int count, void (PropLayer::*handler)()) {
    auto* button = dynamic_cast<engine::ui::Button*>(child(buttonTag));
    if (!button) return;
    button->addClickEventListener([this, handler](engine::Ref*) { (this->*handler)(); });
    Helper::setString(button->getChildByTag(textTag), std::to_string(count));
}

void PropLayer::setBombNum() {
    bindProp(hudTags::kBombButton, hudTags::kBombText, UserGData::getInstance()->getBomb(), &PropLayer::onBomb);
}

void PropLayer::setColorBubbleNum() {
    bindProp(hudTags::kColorBubbleButton, hudTags::kColorBubbleText, UserGData::getInstance()->getColorBubble(),
             &PropLayer::onColorBubble);
}

void PropLayer::setHourglassNum() {
    bindProp(hudTags::kHourglassButton, hudTags::kHourglassText, UserGData::getInstance()->getHourglass(),
             &PropLayer::onHourglass);
}

// Checks that a bomb is held and passes the request on; the count is not lowered here, unlike in
// onHourglass.
void PropLayer::onBomb() {
    if (UserGData::getInstance()->getBomb() < 1) return;
    if (GameScene* s = scene()) s->bombBubble();
}

void PropLayer::onColorBubble() {
    if (UserGData::getInstance()->getColorBubble() < 1) return;
    if (GameScene* s = scene()) s->colorBubble();
}

void PropLayer::onHourglass() {
    UserGData* data = UserGData::getInstance();
    if (data->getHourglass() < 1) return;
    data->addHourglass(-1);
    setHourglassNum();
    // Adds 30 seconds but stops at a full clock: 20 becomes 50, and 45 becomes 60 rather than 75,
    // which keeps the bar at or below 100 percent.
    _time = std::min(_time + 30, kFullTime);
}

void PropLayer::AddScoreLabel(int n) {
    UserGData::getInstance()->addScore(n);
    _scoreChanged = true;
}

void PropLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
                      uint32_t parentFlags) {
    if (_scoreChanged) {
        // The text is set before Layer::visit draws the children, so the new score appears in the
        // same frame.
        _scoreChanged = false;
        Helper::setString(child(hudTags::kScoreText), std::to_string(UserGData::getInstance()->getScore()));
    }
    Layer::visit(renderer, parentTransform, parentFlags);
}

void PropLayer::setCannonAngle(const Vec2& point) {
    if (engine::Node* cannon = child(hudTags::kCannon)) cannon->setRotation(bubbles::rotationToward(point));
}

void PropLayer::setCannonAction(const Vec2& point) {
    engine::Node* cannon = child(hudTags::kCannon);
    if (!cannon) return;
    // A 10-point step along the shot's direction. The cannon moves back by it and then forward by
    // the same amount, so it ends where it started after 0.2 seconds.
    const Vec2 recoil = (point - bubbles::kReadyPosition).getNormalized() * 10;
    cannon->runAction(
        engine::Sequence::create(engine::MoveBy::create(0.1f, -recoil), engine::MoveBy::create(0.1f, recoil)));
}

void PropLayer::update(float) {
    // Time is counted in updates, not measured: a full clock lasts about 3600 of them, which is
    // one minute at 60 frames a second and two minutes at 30.
    _time = static_cast<float>(static_cast<double>(_time) - 1.0 / 60);
    // Truncated, so 59.98 shows as 59 and the last second of play shows 0.
    const int seconds = static_cast<int>(_time);
    Helper::setString(child(hudTags::kSecondsText), std::to_string(seconds));
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(child(hudTags::kTimeBar))) {
        bar->setPercent(_time / kFullTime * 100);
        // The marker follows the bar's shrinking end: with 30 seconds left it sits half a bar
        // width to the left of kBarEndX.
        if (engine::Node* end = bar->getChildByTag(hudTags::kTimeBarEnd))
            end->setPosition(Vec2(kBarEndX - bar->getContentSize().width * (1 - _time / kFullTime), kBarEndY));
    }
    const unsigned level = UserGData::getInstance()->getLevel();
    // _shownLevel starts at -1, which no unsigned level equals once widened to long long, so the
    // first update always writes the text. Later updates write it when the level changes.
    if (_shownLevel != static_cast<long long>(level)) {
        _shownLevel = level;
        Helper::setString(child(hudTags::kLevelText), std::to_string(level));
    }

    if (_time <= 0) {
        if (GameScene* s = scene()) s->gameOver(false);
        return;
    }
    engine::Node* panel = child(hudTags::kCountdown);
    if (!panel) return;
    // Also hides the panel again when time is gained: an hourglass used at 3 seconds gives 33.
    if (_time > 5) {
        if (panel->isVisible()) panel->setVisible(false);
        return;
    }
    engine::Node* text = panel->getChildByTag(hudTags::kCountdownText);
    const std::string shown = std::to_string(seconds);
    // Comparing with the text on show plays the clock sound once for each new number; otherwise it
    // would start again on every frame.
    if (Helper::getString(text) != shown) {
        engine::AudioEngine::getInstance()->playEffect(bubbles::look::kClockSound);
        Helper::setString(text, shown);
    }
    // showCountdown makes the panel visible, so this test starts the slide once per countdown and
    // not on each frame.
    if (!panel->isVisible()) showCountdown();
}

void PropLayer::showCountdown() {
    engine::Node* panel = child(hudTags::kCountdown);
    // The resting place must be read before the panel is moved to x 650, beyond the 540-point
    // screen, because the slide returns to it.
    const Vec2 rest = panel->getPosition();
    panel->setPosition(Vec2(kCountdownStartX, rest.y));
    panel->setVisible(true);
    panel->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(0.5f, rest)), engine::CallFunc::create([panel] {
            engine::Node* hand = panel->getChildByTag(hudTags::kCountdownHand);
            if (!hand) return;
            // A second countdown (after a revive) must not spin the hand twice as fast.
            hand->stopAllActions();
            hand->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, -360)));
        })));
}
