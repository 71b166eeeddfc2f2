/*
 * Shows and sounds the feedback for removed stars, reusing nodes where it can. RemovalMarks holds
 * pools of flashes, value labels and bursts: prepare fills them, and for a removal bringToFront
 * comes first, then show and burst for its stars, then endRemoval, which settles the drawing
 * order. A flash or value is free again once its own action has hidden it, and a pool grows when
 * nothing in it is free. Flashes and values live in one holder node, bursts directly on the layer.
 * The free functions build the result overlay, number labels, praise and timed pop sounds.
 */
#include "games/stars/StarFeedback.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/Sprite.h"
#include "games/stars/StarLook.h"
#include "games/stars/StarRules.h"

namespace stars {

engine::Layer* addResultOverlay(engine::Node* layer, int tag) {
    auto* overlay = engine::Layer::create();
    if (!overlay) return nullptr;
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    // Swallowing applies to touches this listener claims, which is why onTouchBegan returns true
    // for every one.
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    overlay->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, overlay);
    layer->addChild(overlay, 3, tag);
    return overlay;
}

// Meant for values of 0 and up: the map starts at '0', and the minus sign comes before it in
// character order.
engine::Label* numberLabel(const char* picture, int value) {
    auto* label = engine::Label::createWithCharMap(picture, look::kNumberWidth, look::kNumberHeight, '0');
    if (label) label->setString(std::to_string(value));
    return label;
}

namespace {

// A star's explosion, without its colour and count yet.
engine::ParticleSystem* newBurst() {
    // Made with no particles; setUpBurst gives the real total before the burst is shown.
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(0);
    if (!burst) return nullptr;
    if (auto* texture = engine::TextureCache::getInstance()->addImage(look::kParticle)) burst->setTexture(texture);
    return burst;
}

// What a star's burst of `count` particles is, whether new or started again.
void setUpBurst(engine::ParticleSystem* burst, int colour, int count) {
    // Total and rate both follow from the count, so a reused burst needs both set anew. With 15
    // particles and a duration of 0.1 s, say, the rate is 150 per second.
    burst->setTotalParticles(count);
    // An explosion emits all its particles over its duration.
    burst->setEmissionRate(static_cast<float>(count) / burst->getDuration());
    const engine::Color4F tint = getColor4F(colour);
    burst->setStartColor(tint);
    burst->setEndColor(tint);
    // Start and end share one tint and only alpha varies, so a particle keeps its star's hue
    // throughout its life.
    burst->setStartColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setEndColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setLife(1.5f);
    burst->setStartSize(20);
    burst->setGravity(engine::Vec2(0, -300));
    burst->setSpeed(200);
    burst->setSpeedVar(10);
}

}  // namespace

engine::ParticleSystem* starSpecialEffect(int colour, const engine::Vec2& position, engine::Node* parent,
                                          int count) {
    if (!parent || count <= 0) return nullptr;
    engine::ParticleSystem* burst = newBurst();
    if (!burst) return nullptr;
    setUpBurst(burst, colour, count);
    burst->setPosition(position);
    parent->addChild(burst, 2);
    return burst;
}

// Checks the parent on each call, because the layer may have dropped its children since. A new
// holder then starts with empty pools, as the old marks hang in the old holder and isIdle would
// refuse them for good. The bursts stay, since they are children of the layer and can be added to
// it again.
engine::Node* RemovalMarks::holder() {
    if (!_holder || _holder->getParent() != _layer) {
        _holder = engine::Node::create();
        if (!_holder) return nullptr;
        _holder->setCascadeOpacityEnabled(true);
        _holder->setCascadeColorEnabled(true);
        _layer->addChild(_holder.get(), 0);
        _flashes.clear();
        _values.clear();
        _shown.clear();
        _nextFlash = _nextValue = 0;
    }
    return _holder.get();
}

// StarBoardView::show adds its stars after prepare has made the holder, so without this reordering
// they could cover the marks. Giving the same z-order again moves the holder behind none of its
// equals.
void RemovalMarks::bringToFront() {
    if (engine::Node* h = holder()) _layer->reorderChild(h, 0);
}

// Being hidden is not enough: the mark's one action object is run again at the next show, so its
// previous run must have ended first.
template <typename T>
bool RemovalMarks::isIdle(const Mark<T>& mark) const {
    const T* node = mark.node.get();
    return !node->isVisible() && node->getParent() == _holder.get() && node->getNumberOfRunningActions() == 0;
}

// Searches in a ring, so the mark used longest ago tends to come first. With 4 marks and the
// cursor at 2 it tries 2, 3, 0, 1; taking 3 sets the cursor to 0. An empty pool skips the loop,
// and with it the division by its size.
template <typename T>
RemovalMarks::Mark<T>* RemovalMarks::idle(std::vector<Mark<T>>& marks, size_t* cursor) const {
    for (size_t tried = 0; tried < marks.size(); ++tried) {
        const size_t i = (*cursor + tried) % marks.size();
        if (isIdle(marks[i])) {
            *cursor = (i + 1) % marks.size();
            return &marks[i];
        }
    }
    return nullptr;
}

RemovalMarks::Mark<engine::Sprite>* RemovalMarks::makeFlash() {
    auto* flash = engine::addIfMade(holder(), engine::Sprite::create(look::kFlash), engine::Vec2::ZERO, 0.75f);
    if (!flash) return nullptr;
    flash->setVisible(false);
    auto* gone = engine::Sequence::create(engine::DelayTime::create(0.02f), engine::Hide::create(), nullptr);
    // The mark keeps a reference to the action, which otherwise would not outlive its first run.
    // The pointer returned below holds only until the vector next grows.
    _flashes.push_back(Mark<engine::Sprite>{flash, gone});
    return &_flashes.back();
}

RemovalMarks::Mark<engine::Label>* RemovalMarks::makeValue(const engine::Size& visible, int value) {
    auto* label = engine::Label::createWithCharMap(look::kValues, look::kValueWidth, look::kValueHeight, '0');
    if (!engine::addIfMade(holder(), label, engine::Vec2::ZERO, 0.75f)) return nullptr;
    label->setVisible(false);
    label->setString(std::to_string(value));
    // The target is fixed here from the visible size, while the start is read when the action
    // begins, so one action serves any star's position. For a size of 640 x 960 the flight ends at
    // (320, 780).
    auto* fly = engine::EaseOut::create(
        engine::MoveTo::create(1.0f, engine::Vec2(visible.width / 2, visible.height / 2 + 300)), 0.5f);
    auto* away = engine::Sequence::create(engine::DelayTime::create(0.01f), fly, engine::Hide::create(), nullptr);
    _values.push_back(Mark<engine::Label>{label, away, value});
    return &_values.back();
}

RemovalMarks::Mark<engine::Label>* RemovalMarks::valueMark(int value, const engine::Size& visible) {
    // The one prepare gave the value, when it is idle.
    if (value >= 5 && (value - 5) % 10 == 0) {
        // A value of 25 gives j = 2, the third mark. The value is compared as well, because the
        // fallback below may have given that mark another text.
        const auto j = static_cast<size_t>((value - 5) / 10);
        if (j < _values.size() && _values[j].value == value && isIdle(_values[j])) return &_values[j];
    }
    Mark<engine::Label>* mark = idle(_values, &_nextValue);
    if (!mark) return makeValue(visible, value);
    mark->node->setString(std::to_string(value));
    mark->value = value;
    return mark;
}

engine::ParticleSystem* RemovalMarks::makeBurst() {
    engine::ParticleSystem* burst = newBurst();
    if (burst) _bursts.emplace_back(burst);
    return burst;
}

void RemovalMarks::prepare(size_t count, const engine::Size& visible) {
    // Only tops the pools up, so a second call with the same count makes nothing. Each loop also
    // ends when a mark cannot be made; otherwise a missing picture would keep it running forever.
    while (_flashes.size() < count && makeFlash()) {
    }
    // The j-th value mark holds the first value of a group of j + 1 stars,
    // 10·j + 5 (which valueMark looks for first).
    while (_values.size() < count && makeValue(visible, starValueLabel(static_cast<int>(_values.size()) + 1, 1))) {
    }
    while (_bursts.size() < count && makeBurst()) {
    }
}

void RemovalMarks::show(const engine::Vec2& position, int value, const engine::Size& visible) {
    const engine::Vec2 centre = position + engine::Vec2(kStarSide / 2, kStarSide / 2);
    // Called for its effect: a lost holder is replaced and the stale marks cleared before one is
    // picked below.
    if (!holder()) return;
    Mark<engine::Sprite>* flash = idle(_flashes, &_nextFlash);
    if (!flash) flash = makeFlash();
    if (flash) {
        // Listed before the value, so that endRemoval draws the value over its flash.
        _shown.push_back(flash->node.get());
        flash->node->setPosition(centre);
        flash->node->setVisible(true);
        flash->node->runAction(flash->action.get());
    }
    if (Mark<engine::Label>* mark = valueMark(value, visible)) {
        engine::Label* label = mark->node.get();
        _shown.push_back(label);
        label->setPosition(centre);
        label->setVisible(true);
        label->runAction(mark->action.get());
    }
}

void RemovalMarks::endRemoval() {
    // Each over the others, as a node just added would be.
    if (_holder) _holder->reorderChildren(_shown, 0);
    // The list holds plain pointers, so it must not carry over to the next removal.
    _shown.clear();
}

void RemovalMarks::burst(int colour, const engine::Vec2& position, int count) {
    if (count <= 0) return;
    // One not yet used, or one on the layer whose particles have all died.
    auto finished = [this](const engine::ParticleSystem* b) {
        // A burst stops being active when it has emitted everything, but its particles live on for
        // about 1.5 s; restarting it before the count reaches 0 would cut them off.
        return !b->getParent() || (b->getParent() == _layer && !b->isActive() && b->getParticleCount() == 0);
    };
    engine::ParticleSystem* burst = nullptr;
    for (size_t tried = 0; tried < _bursts.size() && !burst; ++tried) {
        const size_t i = (_nextBurst + tried) % _bursts.size();
        if (finished(_bursts[i].get())) {
            burst = _bursts[i].get();
            _nextBurst = (i + 1) % _bursts.size();
        }
    }
    if (!burst) {
        // Every one still runs: a new one, kept for later removals.
        engine::ParticleSystem* made = starSpecialEffect(colour, position, _layer, count);
        // The pool's reference keeps the burst alive even if the layer lets it go.
        if (made) _bursts.emplace_back(made);
        return;
    }
    // Started again as a new one would start, with the next seed.
    burst->resetSystem();
    burst->setRandomSeed(engine::ParticleSystem::takeDefaultSeed());
    // Replaces the tint, total and rate left from the star this burst last served.
    setUpBurst(burst, colour, count);
    burst->setPosition(position);
    // Over the layer's other nodes of its z-order, as a node just added.
    if (burst->getParent()) {
        _layer->reorderChild(burst, 2);
    } else {
        _layer->addChild(burst, 2);
    }
}

void addEffect(engine::Node* layer, int n, const engine::Size& visible) {
    const int kind = praiseKind(n);
    if (kind == 0) return;
    engine::AudioEngine::getInstance()->playEffect(kind == 1 ? "music/great.mp3" : "music/unbelievable.mp3");
    auto* tip = engine::Sprite::create("tips/tips_" + std::to_string(kind) + ".png");
    if (!tip) return;
    // It fades in from nothing: a fade starts from the node's opacity.
    tip->setOpacity(0);
    engine::addIfMade(layer, tip, engine::Vec2(visible.width / 2, visible.height / 2), 0.6f, 2);
    // The tip removes itself when the fade ends, so nothing has to keep track of it.
    tip->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::RemoveSelf::create(), nullptr));
}

void clickDelect(engine::Node* owner, int n, int* tickCounter) {
    auto* audio = engine::AudioEngine::getInstance();
    audio->playEffect(look::kPopSound);
    *tickCounter = 0;
    // Shared, so that copies of the callback use one list, which lives as long as the schedule
    // does. The counter is the caller's and must outlive the schedule too.
    auto ticks = std::make_shared<std::vector<int>>(popSoundTicks(n));
    owner->schedule(
        [tickCounter, ticks](float) {
            // Counted before the comparison, so the first call is tick 1; an entry of 3 sounds
            // about 0.3 s after the first pop.
            ++*tickCounter;
            if (std::find(ticks->begin(), ticks->end(), *tickCounter) != ticks->end())
                engine::AudioEngine::getInstance()->playEffect(look::kPopSound);
        },
        0.1f, "playEffectMusic");
}

}  // namespace stars
