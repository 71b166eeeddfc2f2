/*
 * Builds a dialog from a layout file and gives subclasses tag-based access to its parts.
 * initWithLayout has to succeed first, because child and bindButton search the layout root it
 * stores.
 */
#include "games/bubbles/BubbleDialog.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "games/bubbles/GameScene.h"

bool BubbleDialog::initWithLayout(const std::string& layout) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 100), visible.width, visible.height)) return false;
    _layout = layout;
    _root = engine::CSLoader::createNode(layout);
    if (!_root) return false;
    // Sized before doLayout, which arranges the children against the root's current size.
    _root->setContentSize(visible);
    engine::ui::Helper::doLayout(_root);
    addChild(_root);
    return true;
}

engine::Node* BubbleDialog::child(int tag) const {
    engine::Node* node = _root ? _root->getChildByTag(tag) : nullptr;
    if (!node) engine::log("BubbleDialog: \"%s\" has no node %d", _layout.c_str(), tag);
    return node;
}

void BubbleDialog::bindButton(int tag, std::function<void()> handler) {
    // A missing node and a node that is not a button both end here with nothing bound.
    auto* button = dynamic_cast<engine::ui::Button*>(child(tag));
    if (!button) return;
    button->addClickEventListener([handler](engine::Ref*) { handler(); });
}

// Null until the dialog is a direct child of a GameScene, so init cannot use it; the click
// handlers can.
GameScene* BubbleDialog::scene() const { return dynamic_cast<GameScene*>(getParent()); }
