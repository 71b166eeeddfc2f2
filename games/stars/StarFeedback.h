#pragma once
// What both pop-the-stars play layers show and play around the board: the
// particle burst, the flash and floating value of a removed star, the praise
// of a large group, the pop sounds of a removal and the number labels.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Layer;
}

namespace stars {

// The layer a result panel is built on: it swallows every touch, so nothing
// beneath reacts, and sits at z-order 3 over the play layer: above the board
// and its bursts, below the prompts (z-order 10), so that a prompt the panel
// opens (buy jewels for a continue) comes over it.
engine::Layer* addResultOverlay(engine::Node* layer, int tag = engine::Node::INVALID_TAG);

// A label showing `value` in a character map of 44 x 58 glyphs from '0'
// (look::kNumbers and the result panels' maps); null when the map is missing.
engine::Label* numberLabel(const char* picture, int value);

// An explosion of `count` particles in a star colour's tint, at `position`
// in `parent` (z-order 2).
void starSpecialEffect(int colour, const engine::Vec2& position, engine::Node* parent, int count);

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
