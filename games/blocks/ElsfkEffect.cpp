/*
 * Builds the particle burst of a bonus tick and the eased curve it flies along, then lets the
 * burst remove itself.
 */
#include "games/blocks/ElsfkEffect.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleExamples.h"
#include "games/blocks/ElsfkLook.h"

namespace look = blocks::look;

engine::ActionInterval* ElsfkParabola::createUp(float seconds, float height) {
    engine::BezierConfig config;
    config.endPosition = look::kBurstTo;
    // For the height of 130 that gameSuc() passes, the control points are (371, 910) and (20,
    // 910).
    config.controlPoint_1 = engine::Vec2(height + 241, height + 780);
    config.controlPoint_2 = engine::Vec2(look::kBurstTo.x, height + 780);
    return engine::EaseSineOut::create(engine::BezierTo::create(seconds, config));
}

void ElsfkEffect::gameSuc(engine::Node* layer) {
    if (!layer) return;
    auto* burst = engine::ParticleFlower::createWithTotalParticles(look::kBurstParticles);
    if (!burst) return;
    burst->setBlendAdditive(true);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(look::kBurstFrom);
    layer->addChild(burst, 1, look::kBurstTag);
    // The action runs on the burst itself, so the captured pointer is valid whenever the callback
    // fires. Stopping only ends the emission; the auto-remove set above takes the node away.
    burst->runAction(engine::Sequence::create(ElsfkParabola::createUp(1, 130),
                                              engine::CallFunc::create([burst] { burst->stopSystem(); }), nullptr));
}
