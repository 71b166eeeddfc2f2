/*
 * Adds short-lived effects to a node supplied by the caller: a frame animation at two points, or a
 * particle explosion at one. Each effect is set to remove itself when it ends, so callers keep no
 * handle and clean nothing up. A null node or a picture that fails to load means less is shown,
 * never an error for the caller.
 */
#include "games/matching/EffectManager.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleExamples.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "games/matching/TileLook.h"

namespace matching {
namespace {

constexpr int kBurstFrames = 5;
constexpr float kBurstSide = 128;
constexpr float kBurstFrameSeconds = 0.1f;

// The sprite joins the node only after all five frames exist, so a missing picture shows no burst
// rather than a partial one. A full burst lasts 5 x 0.1 = 0.5 s.
void burstAt(engine::Node* node, const engine::Vec2& at) {
    auto* animation = engine::Animation::create();
    engine::SpriteFrame* first = nullptr;
    for (int i = 1; i <= kBurstFrames; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, look::kBurstFrame, i);
        auto* frame = engine::SpriteFrame::create(name, engine::Rect(0, 0, kBurstSide, kBurstSide));
        if (!frame) return;
        if (!first) first = frame;
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(kBurstFrameSeconds);
    auto* sprite = engine::Sprite::createWithSpriteFrame(first);
    if (!sprite) return;
    // The shift grows with the coordinates: (200, 100) becomes (210, 95).
    sprite->setPosition(engine::Vec2(at.x * 1.05f, at.y * 0.95f));
    node->addChild(sprite);
    // RemoveSelf must come last, since it takes the sprite off the node; the nullptr ends the
    // argument list.
    sprite->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create(), nullptr));
}

}  // namespace

EffectManager* EffectManager::getInstance() {
    // The lambda runs on the first call only, so init() happens once.
    static EffectManager* instance = [] {
        auto* manager = new EffectManager();
        manager->init();
        return manager;  // kept for the life of the process
    }();
    return instance;
}

void EffectManager::play(engine::Node* node, const engine::Vec2& a, const engine::Vec2& b) {
    if (!node) return;
    burstAt(node, a);
    burstAt(node, b);
}

void EffectManager::test_over(engine::Node* node, const engine::Vec2& pos) {
    if (!node) return;
    auto* burst = engine::ParticleExplosion::createWithTotalParticles(30);
    if (!burst) return;
    // Without the sparkle picture the explosion still plays, with the texture it was created with.
    if (auto* texture = engine::TextureCache::getInstance()->addImage(look::kSparkle)) burst->setTexture(texture);
    burst->setGravity(engine::Vec2(0, -300));
    burst->setSpeed(200);
    burst->setSpeedVar(10);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(pos);
    node->addChild(burst, 2);
}

}  // namespace matching
