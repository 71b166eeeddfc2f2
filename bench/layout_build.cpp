// Building a layout of 200 widgets from its file: reading, parsing and
// making every node (panels, picture buttons, images, texts, bars). The
// pictures are written to a temporary folder first, so textures come from
// the texture cache after the first build, as on a screen shown again.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"

namespace {

using namespace engine;

// Generates a JSON layout and four plain-coloured PNGs, then times CSLoader turning them into a
// node tree. Folder must live as long as the loop: its constructor writes the files and points the
// search path at them, and its destructor deletes them. Each timed pass also empties the
// autorelease pool, so that work counts towards the result.
constexpr int kRows = 20;  // each row: a panel, 4 buttons, 2 images, 2 texts, a bar

std::string layoutText() {
    std::string rows;
    for (int r = 0; r < kRows; ++r) {
        // Rows are 60 apart, so y runs from 40 for row 0 to 1180 for row 19, within the layout's
        // height of 1280.
        const std::string y = std::to_string(40 + r * 60);
        std::string row = R"({"type": "Panel", "name": "row)" + std::to_string(r) +
                          R"(", "size": [540, 60], "position": [0, )" + y +
                          R"(], "backgroundColor": [40, 60, 90], "children": [)";
        for (int b = 0; b < 4; ++b) {
            // Names and tags carry on across rows: row 2, button 3 gives 11, and the whole layout
            // uses 0 to 79 once each.
            row += R"({"type": "Button", "name": "Button_)" + std::to_string(r * 4 + b) +
                   R"(", "tag": )" + std::to_string(r * 4 + b) + R"(, "normal": "btn.png", "pressed": "btn_1.png", "position": [)" +
                   std::to_string(60 + b * 110) + R"(, 30]},)";
        }
        row += R"({"type": "ImageView", "name": "icon", "image": "icon.png", "position": [20, 30]},)";
        row += R"({"type": "ImageView", "name": "badge", "image": "icon.png", "position": [520, 30], "scale": 0.5},)";
        row += R"({"type": "Text", "name": "title", "text": "关卡 )" + std::to_string(r + 1) +
               R"(", "fontSize": 20, "position": [270, 50]},)";
        row += R"({"type": "Text", "name": "score", "text": "12345", "fontSize": 16, "position": [270, 10]},)";
        // The bar is the last child, so it takes no comma and closes the children array and the
        // row's panel.
        row += R"({"type": "LoadingBar", "name": "bar", "image": "bar.png", "percent": 60, "position": [270, 30]}]})";
        // JSON allows no trailing comma, so the last row goes without one.
        rows += row + (r + 1 < kRows ? ",\n" : "\n");
    }
    return R"({"kind": "layout", "size": [540, 1280], "root": {"type": "Panel", "name": "root", "children": [)" +
           rows + "]}}";
}

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "layout-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a modifiable buffer.
        if (mkdtemp(pattern.data())) path = pattern + "/";
        auto picture = [&](const char* name, int w, int h, Color4B c) {
            if (Image* img = Image::createBlank(w, h, c)) img->saveToPNG(path + name);
        };
        picture("btn.png", 100, 50, Color4B(230, 120, 60, 255));
        picture("btn_1.png", 100, 50, Color4B(170, 90, 40, 255));
        picture("icon.png", 40, 40, Color4B(60, 160, 90, 255));
        picture("bar.png", 300, 16, Color4B(250, 210, 60, 255));
        // The temporary stream is flushed and closed at the end of this statement, before a build
        // opens the file.
        std::ofstream(path + "rows.csb") << layoutText();
        FileUtils::getInstance()->setSearchPaths({path});
        AutoreleasePool::getInstance()->clear();
    }
    ~Folder() {
        std::error_code ec;
        // The error_code overload reports file system errors without throwing, which matters
        // inside a destructor.
        std::filesystem::remove_all(path, ec);
    }
};

void BM_BuildLayoutOf200Widgets(benchmark::State& state) {
    Director::getInstance();
    Folder folder;
    long widgets = 0;
    for (auto _ : state) {
        Node* root = CSLoader::createNode("rows.csb");
        benchmark::DoNotOptimize(root);
        // Counts the root's direct children, the row panels, so a full build gives 20, not 200.
        if (root) widgets = static_cast<long>(root->getChildrenCount());
        AutoreleasePool::getInstance()->clear();
    }
    state.counters["rows"] = static_cast<double>(widgets);
}
BENCHMARK(BM_BuildLayoutOf200Widgets)->Unit(benchmark::kMillisecond);

}  // namespace
