#pragma once
// What the game screen tests share on the harness: taps on a node or a named
// widget (a hall's select panel's mode too) and the back key, each followed by one frame (so that what it
// started has run), the running scene's front layer of a kind, a node's
// child of a kind and the tree's nodes of a kind, whether a node is on screen, a label's text, the picture
// a sprite shows, whole numbers in the settings store, the effects played,
// and log lines counted.
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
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

// From the hall: a tap on its button `button`, then, when that opened the
// select panel `panel`, on the panel's button `mode`. Whether the panel
// opened.
inline bool tapPanelMode(engine::testing::Harness& h, engine::Node* hall, const std::string& button,
                         const std::string& panel, const std::string& mode) {
    tapWidget(h, hall, button);
    engine::Node* opened = hall ? hall->getChildByName(panel) : nullptr;
    if (!opened) return false;
    tapWidget(h, opened, mode);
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

// Every node of the running tree that is a T, in the tree's order, and the
// first of them (null when there is none).
template <typename T>
std::vector<T*> allOf(const engine::testing::Harness& h) {
    std::vector<T*> found;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        found.push_back(static_cast<T*>(n));
    return found;
}
template <typename T>
T* firstOf(const engine::testing::Harness& h) {
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        return static_cast<T*>(n);
    return nullptr;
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

// Whether the node is a sprite showing a picture whose path holds `picture`.
inline bool showsPicture(const engine::Node* node, const std::string& picture) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture()->getPath().find(picture) != std::string::npos;
}

// The first sprite of the tree showing a picture whose path holds
// `picture`, else null.
inline engine::Sprite* spriteShowing(const engine::testing::Harness& h, const std::string& picture) {
    for (engine::Node* n : h.findAll([&](engine::Node* n) { return showsPicture(n, picture); }))
        return static_cast<engine::Sprite*>(n);
    return nullptr;
}

// The picture of a sprite from `folder` on (its whole path when the path has
// no such folder; "" for a node that shows none).
inline std::string pictureOf(const engine::Node* node, const std::string& folder) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    const auto at = path.find(folder);
    return at == std::string::npos ? path : path.substr(at);
}

// A whole number set in the settings store and flushed, and one read
// (`fallback` when the key is not stored).
inline void setInt(engine::testing::Harness& h, const std::string& key, int value) {
    h.settings()->setIntegerForKey(key, value);
    h.settings()->flush();
}
inline int getInt(const engine::testing::Harness& h, const std::string& key, int fallback = 0) {
    return h.settings()->getIntegerForKey(key, fallback);
}

// The effects the recording audio back end was asked to play since it began
// or was last cleared (none without that back end), and how often a name
// stands among names.
inline std::vector<std::string> effects() {
    engine::RecordingAudioBackend* backend = engine::AudioEngine::getInstance()->getRecordingBackend();
    return backend ? backend->namesOf(engine::AudioOp::PlayEffect) : std::vector<std::string>();
}
inline int countOf(const std::vector<std::string>& names, const std::string& name) {
    int n = 0;
    for (const std::string& s : names) n += s == name;
    return n;
}

// The log lines that contain `text`.
inline int countLog(const engine::testing::Harness& h, const std::string& text) {
    int n = 0;
    for (const std::string& line : h.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testsupport
