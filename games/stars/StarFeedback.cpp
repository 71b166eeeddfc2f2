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

namespace stars {

engine::Layer* addResultOverlay(engine::Node* layer, int tag) {
    auto* overlay = engine::Layer::create();
    if (!overlay) return nullptr;
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    overlay->getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, overlay);
    layer->addChild(overlay, 3, tag);
    return overlay;
}

engine::Label* numberLabel(const char* picture, int value) {
    auto* label = engine::Label::createWithCharMap(picture, look::kNumberWidth, look::kNumberHeight, '0');
    if (label) label->setString(std::to_string(value));
    return label;
}

void starSpecialEffect(int colour, const engine::Vec2& position, engine::Node* parent, int count) {
    if (!parent || count <= 0) return;
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(count);
    if (!burst) return;
    if (auto* texture = engine::TextureCache::getInstance()->addImage(look::kParticle)) burst->setTexture(texture);
    const engine::Color4F tint = getColor4F(colour);
    burst->setStartColor(tint);
    burst->setEndColor(tint);
    burst->setStartColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setEndColorVar(engine::Color4F(0, 0, 0, 1));
    burst->setLife(1.5f);
    burst->setStartSize(20);
    burst->setGravity(engine::Vec2(0, -300));
    burst->setSpeed(200);
    burst->setSpeedVar(10);
    burst->setPosition(position);
    parent->addChild(burst, 2);
}

void showRemovedStar(engine::Node* layer, const engine::Vec2& position, int value,
                     const engine::Size& visible) {
    const engine::Vec2 centre = position + engine::Vec2(kStarSide / 2, kStarSide / 2);
    if (auto* flash = engine::addIfMade(layer, engine::Sprite::create(look::kFlash), centre, 0.75f)) {
        flash->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f), engine::RemoveSelf::create(),
                                                  nullptr));
    }
    auto* label = engine::Label::createWithCharMap(look::kValues, look::kValueWidth, look::kValueHeight, '0');
    if (label) label->setString(std::to_string(value));
    if (engine::addIfMade(layer, label, centre, 0.75f)) {
        auto* fly = engine::EaseOut::create(
            engine::MoveTo::create(1.0f, engine::Vec2(visible.width / 2, visible.height / 2 + 300)), 0.5f);
        label->runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), fly,
                                                  engine::RemoveSelf::create(), nullptr));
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
    tip->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::RemoveSelf::create(), nullptr));
}

void clickDelect(engine::Node* owner, int n, int* tickCounter) {
    auto* audio = engine::AudioEngine::getInstance();
    audio->playEffect(look::kPopSound);
    *tickCounter = 0;
    auto ticks = std::make_shared<std::vector<int>>(popSoundTicks(n));
    owner->schedule(
        [tickCounter, ticks](float) {
            ++*tickCounter;
            if (std::find(ticks->begin(), ticks->end(), *tickCounter) != ticks->end())
                engine::AudioEngine::getInstance()->playEffect(look::kPopSound);
        },
        0.1f, "playEffectMusic");
}

}  // namespace stars
