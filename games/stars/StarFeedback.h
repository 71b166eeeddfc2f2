#pragma once
// What both pop-the-stars play layers show and play around the board: the
// particle burst, the flash and floating value of a removed star, the praise
// of a large group and the pop sounds of a removal.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class Star;

namespace stars {

// An explosion of `count` particles in the star's colour, at `position` in
// `parent` (z-order 2).
void starSpecialEffect(Star* star, const engine::Vec2& position, engine::Node* parent, int count);

// The flash and the floating value of one removed star whose lower-left
// corner was at `position`; the value flies to the score, then goes.
void showRemovedStar(engine::Node* layer, const engine::Vec2& position, int value,
                     const engine::Size& visible);

// The praise picture and voice of a group of n (nothing under 5).
void addEffect(engine::Node* layer, int n, const engine::Size& visible);

// The pop sounds of a removal of n: one at once and then the ticks of
// popSoundTicks(n), 0.1 s apart, under the key "playEffectMusic" of `owner`
// (a new removal renews the schedule and restarts the count).
void clickDelect(engine::Node* owner, int n, int* tickCounter);

}  // namespace stars
