#include "hall/LevelMap.h"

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

using engine::Vec2;

LevelMap* LevelMap::create(const LevelMapConfig& config) { return engine::createWithInit<LevelMap>(config); }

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
            bg->setPosition(W / 2, H / 2 + static_cast<float>(2 * k + half) * H);
            bg->setScale(0.75f);
            addChild(bg);
        }
    }

    const bool woman = engine::SettingsStore::getInstance()->getBoolForKey("player_selected");
    for (int level = 1; level <= _config.levelCount; ++level) {
        auto* button = engine::ui::Button::create(_config.buttonNormal, _config.buttonPressed);
        if (!button) return false;
        const Vec2 at = levelmap::buttonPosition(_config, level, W);
        button->setPosition(at);
        button->setScale(0.75f);
        button->setTag(level);
        addChild(button);
        if (_config.bindButton) _config.bindButton(button, level, level <= _config.currentLevel);

        const Vec2 numberAt = levelmap::numberPosition(_config, level, W);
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
            if (auto* avatar = engine::Sprite::create(woman ? _config.avatarWoman : _config.avatarMan)) {
                avatar->setPosition(numberAt.x, numberAt.y + _config.avatarRise);
                avatar->setScale(0.75f);
                addChild(avatar, _config.avatarZ, kAvatarTag);
            }
        }
    }
    _built = true;
    setPosition(getPosition());
    return true;
}

engine::ui::Button* LevelMap::getLevelButton(int level) const {
    return dynamic_cast<engine::ui::Button*>(getChildByTag(level));
}

void LevelMap::runOpeningScroll() {
    engine::ui::Button* button = getLevelButton(levelmap::openingLevel(_config));
    if (!button) return;
    const float y = button->getPositionY();
    const float target = levelmap::openingTarget(y, _visibleHeight);
    runAction(engine::MoveBy::create(_config.openingScrollSeconds, Vec2(0, target - y)));
}

bool LevelMap::dragBegan(const Vec2& point) {
    _lastTouch = point;
    return true;
}

void LevelMap::dragMoved(const Vec2& point) {
    const float dy = point.y - _lastTouch.y;
    setPositionY(getPositionY() + dy);
    auto* fling = engine::EaseOut::create(
        engine::MoveBy::create(_config.flingSeconds, Vec2(0, dy * _config.flingMultiplier)), _config.flingEaseRate);
    runAction(fling);
    if (levelmap::flingStops(_config, getPositionY(), _windowHeight, _visibleHeight)) stopAction(fling);
    _lastTouch = point;
}

void LevelMap::dragEnded(const Vec2& point) { setPositionY(getPositionY() + point.y - _lastTouch.y); }

void LevelMap::attachTouch(engine::Node* owner) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return dragBegan(touch->getLocation()); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { dragMoved(touch->getLocation()); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { dragEnded(touch->getLocation()); };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void LevelMap::setPosition(const Vec2& position) {
    // Before the map is built its bounds are unknown.
    if (!_built) {
        Layer::setPosition(position);
        return;
    }
    Layer::setPosition(Vec2(position.x, levelmap::clampY(_config, position.y, _windowHeight)));
}
