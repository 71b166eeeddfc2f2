#pragma once
// Editor-made layouts, read from the project's own JSON layout format (see
// assets/README.md, "Layout files"), whatever the file is called:
//     Node* hall = CSLoader::createNode("Node_1.csb");
//     ui::Widget* panel = GUIReader::getInstance()->widgetFromJsonFile("game/game.ExportJson");
// Widgets are then found by name (ui::Helper::seekWidgetByName, recursive
// within one root) and by tag (getChildByTag, one level at a time).
//
// Layout files are outside input. A file that is missing, not JSON, not a
// layout (an armature file, say) or has no usable root gives null with a log
// line naming the file. Inside a layout, a node with an unknown type, a field
// of the wrong type or value, or a picture, font or armature that cannot be
// loaded is skipped with its children, with a log line naming the file and
// the node; unknown fields are ignored with a log line. Nesting deeper than
// 64 nodes and layouts of more than 10,000 nodes are cut off the same way.
#include <cstddef>
#include <string>

namespace engine {

class Node;

namespace ui {
class Widget;

class LayoutReader {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 10000;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // The root node of the layout in the file (found through the search
    // paths), or null.
    static Node* readFile(const std::string& file);
    // The same from text; `source` names it in log lines.
    static Node* readText(const std::string& text, const std::string& source);
};

}  // namespace ui

// The loader for compact layouts ("*.csb" names).
class CSLoader {
public:
    static CSLoader* getInstance();
    // The layout's root, autoreleased, or null.
    static Node* createNode(const std::string& file);
};

// The loader for JSON layouts ("*.ExportJson" names).
class GUIReader {
public:
    static GUIReader* getInstance();
    static void destroyInstance();
    // The layout's root widget, autoreleased, or null; a root that is no
    // widget comes inside a panel of the layout's size.
    ui::Widget* widgetFromJsonFile(const std::string& file);

private:
    GUIReader() = default;
};

}  // namespace engine
