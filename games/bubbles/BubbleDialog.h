#pragma once
// The make of the bubble shooter's dialogs: a colour layer of black at
// opacity 100 over the whole scene, holding its compact layout sized to the
// visible size; its buttons are found by tag and bound to click handlers.
#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"

class GameScene;

class BubbleDialog : public engine::LayerColor {
public:
    // False when the layout cannot be loaded.
    bool initWithLayout(const std::string& layout);

protected:
    engine::Node* root() const { return _root; }
    // The node with that tag among the layout root's children (with a log
    // line when there is none).
    engine::Node* child(int tag) const;
    // Binds the click handler of the button with that tag.
    void bindButton(int tag, std::function<void()> handler);
    // The scene the dialog was added to.
    GameScene* scene() const;

private:
    engine::Node* _root = nullptr;
    std::string _layout;
};
