/*
 * Finds nodes in a scene tree, lays out percent positions and reads or writes text without the
 * caller knowing the exact class. The seek functions differ only in the test they hand to
 * findFirst, which walks the tree with its own stack; doLayout walks the same way but visits every
 * node below the root. The text functions try Text, TextBMFont and TextAtlas in turn by
 * dynamic_cast. No state is kept between calls.
 */
#include "engine/ui/Helper.h"

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

namespace {

// Depth first in child order, without recursion (layouts from files may be
// deep).
template <typename Match>
Node* findFirst(Node* root, Match match) {
    if (!root) return nullptr;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (match(n)) return n;
        const Vector<Node*> children = n->getChildren();
        // Pushed last to first, so that the first child ends on top of the stack and its whole
        // subtree is searched before the second child.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    // The cast belongs to the test: a plain node with the right name does not end the search, and
    // the static_cast afterwards only ever sees a Widget or null.
    return static_cast<Widget*>(
        findFirst(root, [&](Node* n) { return n->getName() == name && dynamic_cast<Widget*>(n); }));
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return static_cast<Widget*>(
        findFirst(root, [&](Node* n) { return n->getTag() == tag && dynamic_cast<Widget*>(n); }));
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    return findFirst(root, [&](Node* n) { return n->getName() == name; });
}

Node* Helper::seekNodeByTag(Node* root, int tag) {
    return findFirst(root, [&](Node* n) { return n->getTag() == tag; });
}

void Helper::doLayout(Node* root) {
    if (!root) return;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // Each node's size is the reference for its direct children only; a grandchild is measured
        // against its own parent when that is popped.
        const Size size = n->getContentSize();
        for (Node* child : n->getChildren()) {
            if (auto* w = dynamic_cast<Widget*>(child)) w->applyPositionPercent(size);
            stack.push_back(child);
        }
    }
}

bool Helper::setString(Node* widget, const std::string& text) {
    if (auto* t = dynamic_cast<Text*>(widget)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<TextBMFont*>(widget)) {
        b->setString(text);
    } else if (auto* a = dynamic_cast<TextAtlas*>(widget)) {
        a->setString(text);
    } else {
        return false;
    }
    return true;
}

std::string Helper::getString(const Node* widget) {
    if (auto* t = dynamic_cast<const Text*>(widget)) return t->getString();
    if (auto* b = dynamic_cast<const TextBMFont*>(widget)) return b->getString();
    if (auto* a = dynamic_cast<const TextAtlas*>(widget)) return a->getString();
    return std::string();
}

}  // namespace ui
}  // namespace engine
