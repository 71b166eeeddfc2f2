// Fuzzes the layout reader (the project's JSON layout format, read for both
// "*.csb" and "*.ExportJson" names): the input is read as a layout text, with
// the build's pictures on the search paths so that the widgets the seeds
// name are made. It is read through both loaders ("*.csb" and
// "*.ExportJson" names); what they build must respect the reader's limits,
// and the tree is then searched by name and tag as the screens do.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "fuzz/FuzzFiles.h"
#include "games_asset_paths.h"

namespace {

int countNodes(engine::Node* node, int depth) {
    if (depth > engine::ui::LayoutReader::kMaxDepth + 1) std::abort();
    int n = 1;
    for (engine::Node* child : node->getChildren()) n += countNodes(child, depth + 1);
    return n;
}

void walk(engine::Node* root) {
    if (!root) return;
    if (countNodes(root, 0) > engine::ui::LayoutReader::kMaxNodes + 1) std::abort();
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(root)) {
        for (const char* name : {"Panel_1", "Button_1", "Image_1", "Text_1", ""})
            engine::ui::Helper::seekWidgetByName(widget, name);
        engine::ui::Helper::seekWidgetByTag(widget, 1);
    }
    root->getChildByTag(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool paths = [] {
        const std::string folder = fuzz::folder();
        engine::FileUtils::getInstance()->setSearchPaths({folder, GAMES_BUILD_ASSETS, GAMES_SOURCE_ASSETS});
        return true;
    }();
    (void)paths;
    fuzz::writeFile("input.csb", data, size);
    walk(engine::CSLoader::createNode("input.csb"));
    fuzz::writeFile("input.ExportJson", data, size);
    walk(engine::GUIReader::getInstance()->widgetFromJsonFile("input.ExportJson"));
    fuzz::endOfInput();
    return 0;
}
