/*
 * Builds a tall map of level buttons from a LevelMapConfig and moves it with the player's finger.
 * init has to succeed first: it stacks the backgrounds and places a button for each level, tagged
 * with the level number, plus a pointer and an avatar at the current one. The opening scroll, the
 * trail and the best times all find their buttons again through that tag. attachTouch feeds
 * touches to the drag methods, which shift the layer and start flings, and after init setPosition
 * keeps the layer's y within bounds.
 */
#include "hall/LevelMap.h"

#include <algorithm>

#include "engine/actions/ActionEase.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "hall/GameNames.h"

using engine::Vec2;

LevelMap* LevelMap::create(const LevelMapConfig& config) { return engine::createWithInit<LevelMap>(config); }

// A missing background or button picture makes this return false and leaves _built unset, while a
// missing number, pointer or avatar picture is just left out.
bool LevelMap::init(const LevelMapConfig& config) {
    if (!Layer::init()) return false;
    _config = config;
    auto* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    _windowHeight = window.height;
    _visibleHeight = director->getVisibleSize().height;
    const float W = window.width;
    const float H = window.height;

    for (int k = 0; k < _config.backgroundPairs; ++k) {
        const std::string* pictures[] = {&_config.background1, &_config.background2};
        for (int half = 0; half < 2; ++half) {
            auto* bg = engine::Sprite::create(*pictures[half]);
            if (!bg) return false;
            // Each pair fills two window heights, one picture above the other. With H = 1000, pair
            // 0 is centred at y = 500 and 1500, pair 1 at 2500 and 3500.
            bg->setPosition(W / 2, H / 2 + static_cast<float>(2 * k + half) * H);
            bg->setScale(0.75f);
            addChild(bg);
        }
    }

    for (int level = 1; level <= _config.levelCount; ++level) {
        auto* button = engine::ui::Button::create(_config.buttonNormal, _config.buttonPressed);
        if (!button) return false;
        const Vec2 at = levelmap::buttonPosition(_config, level, W);
        button->setPosition(at);
        button->setScale(0.75f);
        // The tag is the level number, which is how getLevelButton finds the button later.
        button->setTag(level);
        // The current level counts as unlocked: with currentLevel 5, buttons 1 to 5 keep their
        // colour and 6 onwards are tinted. The tint is only a look; the callback below is given
        // the flag and decides what a press on a locked level does.
        const bool unlocked = level <= _config.currentLevel;
        if (!unlocked) button->setColor(_config.lockedTint);
        addChild(button);
        if (_config.bindButton) _config.bindButton(button, level, unlocked);

        const Vec2 numberAt = levelmap::numberPosition(_config, level, W);
        // The number is a child of the map, not of the button, so it does not inherit the button's
        // scale and sets its own 0.75.
        if (auto* number = engine::LabelAtlas::create(std::to_string(level), _config.numbers, _config.numberWidth,
                                                      _config.numberHeight, '0')) {
            number->setAnchorPoint(Vec2(0.5f, 0.5f));
            number->setPosition(numberAt);
            number->setScale(0.75f);
            addChild(number);
        }
        if (level == _config.currentLevel) {
            if (auto* pointer = engine::Sprite::create(_config.pointer)) {
                pointer->setPosition(numberAt.x, numberAt.y + _config.pointerRise);
                pointer->setScale(0.75f);
                addChild(pointer, _config.pointerZ, kPointerTag);
            }
            // The config's callback, when given, decides the avatar; the stored player choice is
            // read only without one.
            const bool woman = _config.womanAvatar
                                   ? _config.womanAvatar(level)
                                   : engine::SettingsStore::getInstance()->getBoolForKey(hall::keys::kPlayerSelected);
            if (auto* avatar = engine::Sprite::create(woman ? _config.avatarWoman : _config.avatarMan)) {
                avatar->setPosition(numberAt.x, numberAt.y + _config.avatarRise);
                avatar->setScale(0.75f);
                addChild(avatar, _config.avatarZ, kAvatarTag);
            }
        }
    }
    // Set only now, so that the call below goes through the clamp and brings the starting position
    // within bounds.
    _built = true;
    setPosition(getPosition());
    return true;
}

engine::ui::Button* LevelMap::getLevelButton(int level) const {
    // The cast gives null both when no child has the tag and when that child is not a button, so
    // callers need only one check.
    return dynamic_cast<engine::ui::Button*>(getChildByTag(level));
}

void LevelMap::runOpeningScroll() {
    engine::ui::Button* button = getLevelButton(levelmap::openingLevel(_config));
    if (!button) return;
    const float y = button->getPositionY();
    const float target = levelmap::openingTarget(y, _visibleHeight);
    // MoveBy takes a distance, not a place, hence the subtraction: a button at y = 900 with a
    // target of 500 moves the map by -400, which carries the button down towards the middle of the
    // view.
    engine::ActionInterval* move = engine::MoveBy::create(_config.openingScrollSeconds, Vec2(0, target - y));
    switch (_config.openingScrollEase) {
        case LevelMapConfig::Ease::In: move = engine::EaseIn::create(move, _config.openingScrollEaseRate); break;
        case LevelMapConfig::Ease::Out: move = engine::EaseOut::create(move, _config.openingScrollEaseRate); break;
        case LevelMapConfig::Ease::None: break;
    }
    runAction(move);
}

int LevelMap::addTrail(const std::string& star, const std::string& dot, int lastLevel) {
    struct Piece {
        const std::string* picture;
        float steps;  // sixths of the way to the next button
        Vec2 offset;
        float scale;
    };
    const Piece pieces[] = {
        {&star, 0, Vec2(-25, -30), 0.75f}, {&star, 0, Vec2(0, -40), 0.75f},  {&star, 0, Vec2(25, -30), 0.75f},
        {&dot, 2, Vec2(0, 0), 0.5f},       {&dot, 3, Vec2(-5, 0), 0.25f},    {&dot, 4, Vec2(0, 0), 0.75f},
    };
    int decorated = 0;
    // A trail leads from a passed level to the next, so it stops one short of the current level:
    // with currentLevel 8 and lastLevel 20, levels 1 to 7 are decorated and the last trail ends at
    // button 8.
    const int last = std::min(lastLevel, _config.currentLevel - 1);
    for (int level = 1; level <= last; ++level) {
        const engine::ui::Button* here = getLevelButton(level);
        const engine::ui::Button* next = getLevelButton(level + 1);
        // The map's last level has no next button to lead to and is skipped.
        if (!here || !next) continue;
        const Vec2 p = here->getPosition();
        // One step is a sixth of the way. For buttons 120 apart a step is 20, so the three dots
        // land 40, 60 and 80 along the line, the middle one shifted 5 to the left; the three stars
        // have step 0 and stay under the button.
        const Vec2 d = (next->getPosition() - p) / 6;
        for (const Piece& piece : pieces) {
            auto* sprite = engine::Sprite::create(*piece.picture);
            if (!sprite) continue;
            sprite->setPosition(p + d * piece.steps + piece.offset);
            sprite->setScale(piece.scale);
            addChild(sprite, 0, kTrailTag);
        }
        // Counts levels, not sprites, even if some of a level's pictures could not be loaded.
        ++decorated;
    }
    return decorated;
}

void LevelMap::addBestTimes(const std::function<int(int)>& secondsOf) {
    // The current level is left out because it has not been passed yet.
    addBestTimes(secondsOf, _config.currentLevel - 1);
}

void LevelMap::addBestTimes(const std::function<int(int)>& secondsOf, int lastLevel) {
    for (int level = 1; level <= lastLevel; ++level) {
        engine::ui::Button* button = getLevelButton(level);
        if (!button) continue;
        const engine::Size b = button->getContentSize();
        const levelmap::TimeParts time = levelmap::timeParts(secondsOf(level));
        // These are positions in the button's own space, as the labels become its children. For a
        // button of 100 x 80 the minutes go to (30, 30), the colon to (50, 33) and the seconds to
        // (65, 30). The button's 0.75 scale applies on top of the label's 0.5, which shows the
        // digits at 0.375 of their size.
        const std::pair<std::string, Vec2> labels[] = {
            {time.minutes, Vec2(b.width / 2 - 20, b.height / 4 + 10)},
            {":", Vec2(b.width / 2, b.height / 4 + 13)},
            {time.seconds, Vec2(b.width / 2 + 15, b.height / 4 + 10)},
        };
        for (const auto& [text, at] : labels) {
            // In ASCII the colon follows '9' directly, so with '0' as the first character it takes
            // the eleventh cell of the number picture.
            auto* label = engine::LabelAtlas::create(text, _config.numbers, _config.numberWidth,
                                                     _config.numberHeight, '0');
            if (!label) continue;
            label->setPosition(at);
            label->setScale(0.5f);
            button->addChild(label);
        }
    }
}

bool LevelMap::dragBegan(const Vec2& point) {
    _lastTouch = point;
    // Returning true claims the touch; without it a one-by-one listener gets no moved or ended
    // calls.
    return true;
}

void LevelMap::dragMoved(const Vec2& point) {
    const float dy = point.y - _lastTouch.y;
    setPositionY(getPositionY() + dy);
    // The finger's step is applied at once above, and the fling adds dy times the multiplier on
    // top: a step of 10 with a multiplier of 3 glides 30 further.
    auto* fling = engine::EaseOut::create(
        engine::MoveBy::create(_config.flingSeconds, Vec2(0, dy * _config.flingMultiplier)), _config.flingEaseRate);
    runAction(fling);
    // The check reads the position after the finger's step, and stops only the fling just started.
    if (levelmap::flingStops(_config, getPositionY(), _windowHeight, _visibleHeight)) stopAction(fling);
    _lastTouch = point;
}

// Adds what the finger moved since the last dragMoved, without a fling; it is zero when the finger
// lifts where it last was.
void LevelMap::dragEnded(const Vec2& point) { setPositionY(getPositionY() + point.y - _lastTouch.y); }

void LevelMap::attachTouch(engine::Node* owner) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return dragBegan(touch->getLocation()); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { dragMoved(touch->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { dragEnded(touch->getLocation()); };
    // The listener belongs to `owner` while its callbacks use this map, so the map must not be
    // destroyed before the listener is gone.
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void LevelMap::setPosition(const Vec2& position) {
    // Before the map is built its bounds are unknown.
    if (!_built) {
        Layer::setPosition(position);
        return;
    }
    // Only y is limited; x passes through as given.
    Layer::setPosition(Vec2(position.x, levelmap::clampY(_config, position.y, _windowHeight)));
}
