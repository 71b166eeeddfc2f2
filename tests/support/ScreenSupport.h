#pragma once
// What the game screen tests share on the harness: taps on a node or a named
// widget and the back key, each followed by one frame (so that what it
// started has run), the running scene's front layer of a kind and a node's
// child of a kind, whether a node is on screen, a label's text, and log
// lines counted.
#include <string>

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace testsupport {

// A tap at the node's centre, then one frame.
inline void tapNode(engine::testing::Harness& h, const engine::Node* node) {
    h.tapNode(node);
    h.step();
}

// The widget named `name` below `root`; null for a null root or none.
inline engine::ui::Widget* widgetIn(engine::Node* root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

// Taps the widget named `name` below `root`, then one frame; false when
// there is none.
inline bool tapWidget(engine::testing::Harness& h, engine::Node* root, const std::string& name) {
    engine::ui::Widget* widget = widgetIn(root, name);
    if (!widget) return false;
    tapNode(h, widget);
    return true;
}

// The back key released, then one frame.
inline void backKey(engine::testing::Harness& h) {
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
}

// The first child of `parent` that is a T, or null.
template <typename T>
T* childOf(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

// The running scene when it is a T, else its first child that is; null when
// neither is.
template <typename T>
T* frontOf(const engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    if (!scene) return nullptr;
    if (auto* self = dynamic_cast<T*>(scene)) return self;
    return childOf<T>(scene);
}

// Whether the node and every node above it are visible.
inline bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The text of a label, or "<none>" for a node that is not one.
inline std::string labelText(const engine::Node* node) {
    auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->getString() : std::string("<none>");
}

// The log lines that contain `text`.
inline int countLog(const engine::testing::Harness& h, const std::string& text) {
    int n = 0;
    for (const std::string& line : h.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testsupport
