#pragma once
// Lookups in a widget tree, as the screens find the parts of their layouts:
//     auto* panel = root->getChildByName("Panel_1");
//     auto* close = Helper::seekWidgetByName(panel, "Button_close");
// Searches are depth first in child order (drawing order), start with the
// root itself, stay within the root's tree and pass through plain nodes.
#include <string>

namespace engine {
class Node;
namespace ui {

class Widget;

class Helper {
public:
    // The first widget of that name, or null.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // The first widget with that tag, or null.
    static Widget* seekWidgetByTag(Node* root, int tag);
    // The first node (widget or not) of that name, or null.
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Node* seekNodeByTag(Node* root, int tag);
    // Applies the percent positions of the widgets below `root` against
    // their parents' sizes (after the root was given a new size).
    static void doLayout(Node* root);
    // Sets the text of a Text, TextBMFont or TextAtlas (false for other
    // nodes, and for null).
    static bool setString(Node* widget, const std::string& text);
    // The text of a Text, TextBMFont or TextAtlas ("" for other nodes).
    static std::string getString(const Node* widget);
};

}  // namespace ui
}  // namespace engine
