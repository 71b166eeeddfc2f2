#pragma once
// What both pop-the-stars play layers show and play around the board: the
// particle burst, the flash and floating value of a removed star, the praise
// of a large group, the pop sounds of a removal and the number labels (the
// result's sound over the paused music is hall/ResultMusic.h).
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace engine {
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
// in `parent` (z-order 2); the burst made, or null.
engine::ParticleSystem* starSpecialEffect(int colour, const engine::Vec2& position, engine::Node* parent, int count);

// The flashes and floating values of removed stars on one layer. A removed
// star whose lower-left corner was at `position` shows a flash for 0.02 s and
// its value, which waits 0.01 s, flies to (W/2, H/2 + 300) over 1 s with an
// ease-out of rate 0.5 and goes. Their nodes are kept, hidden, once their
// show is over and shown again for the next removal, actions and all, so a
// large removal makes its nodes once per screen. They live in one holder node
// on the layer (at z-order 0, cascading colour and opacity, placing nothing),
// which each removal brings over the layer's other nodes of its z-order; in
// it, each mark shown goes over the others, as a node just added would.
class RemovalMarks {
public:
    explicit RemovalMarks(engine::Node* layer) : _layer(layer) {}
    // Makes hidden marks until there are `count` of each, and as many bursts
    // (off the layer until used): a board of that many stars then makes none
    // while it is played. The values come laid out with the values groups of
    // up to `count` stars show (5, 15, 25 ...), so that showing one seldom
    // lays out a text.
    void prepare(size_t count, const engine::Size& visible);
    // Before the marks of one removal.
    void bringToFront();
    // A removed star's flash and value. They go over the other marks, in
    // the order shown, at endRemoval (nothing is drawn in between).
    void show(const engine::Vec2& position, int value, const engine::Size& visible);
    void endRemoval();
    // A star's burst, as starSpecialEffect makes it, on the layer: one made
    // by prepare, or one of the layer's whose particles have all died, is
    // started again in place of a new one.
    void burst(int colour, const engine::Vec2& position, int count);
    // Nodes made so far (for tests).
    size_t flashCount() const { return _flashes.size(); }
    size_t valueCount() const { return _values.size(); }
    size_t burstCount() const { return _bursts.size(); }

private:
    template <typename T>
    struct Mark {
        engine::RefPtr<T> node;
        engine::RefPtr<engine::Action> action;  // shows it, then hides it
        int value = -1;                         // a value's: the value its text shows
    };
    // Hidden by its action and still in the holder (one taken away by
    // someone else is left alone).
    template <typename T>
    bool isIdle(const Mark<T>& mark) const;
    // An idle mark, looked for from `*cursor` on; null when every one is busy.
    template <typename T>
    Mark<T>* idle(std::vector<Mark<T>>& marks, size_t* cursor) const;
    // A new mark on the layer, hidden; null when its picture is missing.
    Mark<engine::Sprite>* makeFlash();
    Mark<engine::Label>* makeValue(const engine::Size& visible, int value);
    // The idle value mark prepare laid out with `value`, else any idle one
    // given that text.
    Mark<engine::Label>* valueMark(int value, const engine::Size& visible);
    engine::ParticleSystem* makeBurst();

    // The holder, made on first use; null when it could not be made.
    engine::Node* holder();

    engine::Node* _layer;
    engine::RefPtr<engine::Node> _holder;
    std::vector<Mark<engine::Sprite>> _flashes;
    std::vector<Mark<engine::Label>> _values;
    std::vector<engine::RefPtr<engine::ParticleSystem>> _bursts;
    std::vector<engine::Node*> _shown;  // since the last endRemoval, in order
    size_t _nextFlash = 0, _nextValue = 0, _nextBurst = 0;
};

// The praise picture and voice of a group of n (nothing under 5).
void addEffect(engine::Node* layer, int n, const engine::Size& visible);

// The pop sounds of a removal of n: one at once and then the ticks of
// popSoundTicks(n), 0.1 s apart, under the key "playEffectMusic" of `owner`
// (a new removal renews the schedule and restarts the count).
void clickDelect(engine::Node* owner, int n, int* tickCounter);

}  // namespace stars
