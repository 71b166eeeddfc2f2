#include "games/stars/StarFeedback.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/Sprite.h"
#include "games/stars/Star.h"
#include "games/stars/StarRules.h"

namespace stars {

namespace {
constexpr const char* kPop = "music/pop_star.mp3";
}

void starSpecialEffect(Star* star, const engine::Vec2& position, engine::Node* parent, int count) {
    if (!star || !parent || count <= 0) return;
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(count);
    if (!burst) return;
    if (auto* texture = engine::TextureCache::getInstance()->addImage("game/star.png")) burst->setTexture(texture);
    const engine::Color4F colour = getColor4F(star->getStarColor());
    burst->setStartColor(colour);
    burst->setEndColor(colour);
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
    const engine::Vec2 centre = position + engine::Vec2(27, 27);
    if (auto* flash = engine::Sprite::create("game/land_logo.png")) {
        flash->setPosition(centre);
        flash->setScale(0.75f);
        layer->addChild(flash);
        flash->runAction(engine::Sequence::create(engine::DelayTime::create(0.02f), engine::RemoveSelf::create(),
                                                  nullptr));
    }
    if (auto* label = engine::Label::createWithCharMap("game/1-9.png", 22, 30, '0')) {
        label->setString(std::to_string(value));
        label->setPosition(centre);
        label->setScale(0.75f);
        layer->addChild(label);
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
    tip->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    tip->setScale(0.6f);
    tip->setOpacity(0);
    layer->addChild(tip, 2);
    tip->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::RemoveSelf::create(), nullptr));
}

void clickDelect(engine::Node* owner, int n, int* tickCounter) {
    auto* audio = engine::AudioEngine::getInstance();
    audio->playEffect(kPop);
    *tickCounter = 0;
    auto ticks = std::make_shared<std::vector<int>>(popSoundTicks(n));
    owner->schedule(
        [tickCounter, ticks](float) {
            ++*tickCounter;
            if (std::find(ticks->begin(), ticks->end(), *tickCounter) != ticks->end())
                engine::AudioEngine::getInstance()->playEffect(kPop);
        },
        0.1f, "playEffectMusic");
}

}  // namespace stars
