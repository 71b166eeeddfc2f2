/*
 * Makes bubble sprites from the frame name of their kind and swaps the frame when the kind
 * changes.
 */
#include "games/bubbles/Bubble.h"

#include "engine/scene/Make.h"
#include "games/bubbles/BubbleLook.h"
#include "games/bubbles/BubbleRules.h"

Bubble* Bubble::initWithType(int type) {
    const std::string frame = getStringByType(type);
    if (frame.empty()) return nullptr;
    return engine::makeWith<Bubble>([&](Bubble* b) {
        if (!b->initWithSpriteFrameName(frame)) return false;
        b->_type = type;
        return true;
    });
}

std::string Bubble::getStringByType(int type) {
    // The bomb gets no name here, so initWithType returns null for it; showType can still display
    // one.
    return type == bubbles::kBomb ? std::string() : bubbles::bubbleFrame(type);
}

void Bubble::showType(int type) {
    _type = type;
    setSpriteFrame(bubbles::bubbleFrame(type));
}
