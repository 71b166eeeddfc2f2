/*
 * Turns a released back key into opening or closing the quit prompt in the parent node. No flag
 * records whether the prompt is open: its presence among the parent's children, looked up by tag,
 * is the state.
 */
#include "games/wheel/JfczGoBack.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/AddIfMade.h"
#include "games/wheel/JfczLook.h"
#include "games/wheel/JfczPrompts.h"

namespace look = wheel::look;

JfczGoBack* JfczGoBack::create(int kind) { return engine::createWithInit<JfczGoBack>(kind); }

bool JfczGoBack::init(int kind) {
    if (!Layer::init()) return false;
    _kind = kind;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void JfczGoBack::renew(engine::Node* parent) {
    if (!parent) return;
    // Removing before adding keeps the old and the new layer from both answering the same key.
    parent->removeChildByTag(look::kKeyLayerTag);
    engine::addIfMade(parent, JfczGoBack::create(1), engine::Vec2(0, 0), 1, look::kKeyLayerZ, look::kKeyLayerTag);
}

void JfczGoBack::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || _kind != 1) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    if (parent->getChildByTag(look::kQuitPromptTag)) {
        parent->removeChildByTag(look::kQuitPromptTag);
        // When this layer carries the key tag, renew takes it out of the parent and may destroy
        // it. Hence the local parent pointer and the immediate return, with no member used
        // afterwards.
        renew(parent);
        return;
    }
    engine::addIfMade(parent, JfczEscCouncilLayer::create(), engine::Vec2(0, 0), 1, look::kQuitPromptZ,
                      look::kQuitPromptTag);
}
