/*
 * Adds a temporary node to the given parent and lets its own action sequence fade and remove it;
 * the text goes to the log.
 */
#include "app/shell/GameToast.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

// Placeholder bubble (no picture, no text) until the sprite and label nodes exist.
GameToast* GameToast::getInstance() {
    static GameToast toast;
    return &toast;
}

engine::Node* GameToast::toast(engine::Node* parent, const std::string& text, float seconds, float x, float y) {
    if (!parent) return nullptr;
    engine::log("toast: %s", text.c_str());
    engine::Node* bubble = engine::Node::create();
    bubble->setPosition(x, y);
    bubble->setOpacity(0);
    parent->addChild(bubble, kZOrder);
    bubble->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeTime), engine::DelayTime::create(seconds),
                                               engine::FadeOut::create(kFadeTime), engine::RemoveSelf::create()));
    // Unless the caller retains it, this pointer is good only until RemoveSelf runs, after seconds
    // plus twice kFadeTime.
    return bubble;
}
