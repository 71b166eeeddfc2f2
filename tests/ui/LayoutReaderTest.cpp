/*
 * Reads layout files into node trees and checks what comes out, for shipped files, small layouts
 * written on the spot and broken ones. CSLoader gives the root as a node and GUIReader gives it as
 * a widget. The tests hold the reader to two ways of failing: a file that is no usable layout
 * gives null, while a bad node inside a good file is left out with its children and the rest still
 * loads. Both leave a line in the log, so many tests search the harness's log as well as the tree.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;
using ui::Helper;

// Writes a layout into the harness's writable folder; returns its full path.
std::string writeLayout(const Harness& h, const std::string& name, const std::string& text) {
    const std::string path = h.writablePath() + name;
    // The temporary stream closes the file here, so the caller can load the path at once. A file
    // of the same name in that folder is overwritten.
    std::ofstream(path) << text;
    return path;
}

// --- the shipped layouts ----------------------------------------------------------

TEST(ShippedLayouts, HallHasPanel1WithItsElevenButtons) {
    Harness h;
    Node* root = CSLoader::createNode("Node_1.csb");
    ASSERT_NE(root, nullptr);
    Node* panel = root->getChildByName("Panel_1");
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> names;
    // Button_1 to Button_10 are numbered; the eleventh, added after the loop, has a name of its
    // own.
    for (int i = 1; i <= 10; ++i) names.push_back("Button_" + std::to_string(i));
    names.push_back("Button_redpacket");
    for (const std::string& name : names) {
        auto* button = dynamic_cast<ui::Button*>(panel->getChildByName(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isTouchEnabled()) << name;
        EXPECT_FALSE(button->getPressedFile().empty()) << name;
        // Every button lies inside the 720 x 1280 layout.
        const Rect box = button->getBoundingBox();
        // Two opposite corners inside the area mean that the whole box is inside it.
        EXPECT_TRUE(Rect(0, 0, 720, 1280).containsPoint(box.origin)) << name;
        EXPECT_TRUE(Rect(0, 0, 720, 1280).containsPoint(Vec2(box.getMaxX(), box.getMaxY()))) << name;
    }
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));
    // A layout can load with parts left out, so a root that is not null does not prove it
    // complete; the log has to be quiet as well.
    EXPECT_FALSE(h.logContains("skipped"));
}

struct PanelFile {
    const char* file;
    // The exact number of buttons called Button_1, Button_2 and so on, not a minimum.
    int modeButtons;
};
void PrintTo(const PanelFile& c, std::ostream* os) { *os << c.file; }

class ShippedPanels : public ::testing::TestWithParam<PanelFile> {};

TEST_P(ShippedPanels, HavePanel1WithCloseAndModeButtons) {
    Harness h;
    const PanelFile& c = GetParam();
    Node* root = CSLoader::createNode(c.file);
    ASSERT_NE(root, nullptr);
    Node* panel = root->getChildByName("Panel_1");
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<ui::Button*>(panel->getChildByName("Button_close")), nullptr);
    for (int i = 1; i <= c.modeButtons; ++i) {
        EXPECT_NE(dynamic_cast<ui::Button*>(panel->getChildByName("Button_" + std::to_string(i))), nullptr) << i;
    }
    // The next number must be missing. For LianLianKan.csb, with 4, the loop finds Button_1 to
    // Button_4 and this line makes sure there is no Button_5, so a button added to a layout needs
    // its row below changed.
    EXPECT_EQ(panel->getChildByName("Button_" + std::to_string(c.modeButtons + 1)), nullptr);
    EXPECT_FALSE(h.logContains("skipped"));
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedPanels,
                         ::testing::Values(PanelFile{"LianLianKan.csb", 4}, PanelFile{"FangKuai.csb", 2},
                                           PanelFile{"star.csb", 3}, PanelFile{"HuaRongDao.csb", 8},
                                           PanelFile{"ShuDu.csb", 4}, PanelFile{"TZFE.csb", 4}),
                         testsupport::PrintedName());

TEST(ShippedLayouts, HallButtonClicksThroughTheScaledLayout) {
    Harness h;
    h.run(Scene::create());
    Node* root = CSLoader::createNode("Node_1.csb");
    // The scale takes the 720 x 1280 layout down to 540 x 960.
    root->setScale(0.75f);
    h.runningScene()->addChild(root);
    // The search goes down the tree, so it finds the button although it is a child of Panel_1 and
    // not of the root.
    auto* button = dynamic_cast<ui::Button*>(Helper::seekWidgetByName(root, "Button_9"));
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    // The tap needs a point in the world, so the button's middle is converted through all its
    // parents, the scaled root included. The position written in the layout would be off by the
    // factor 0.75.
    const Vec2 centre = button->convertToWorldSpace(Vec2(button->getContentSize().width / 2,
                                                         button->getContentSize().height / 2));
    h.tap(centre.x, centre.y);
    EXPECT_EQ(clicks, 1);
}

// --- lookups ------------------------------------------------------------------------

constexpr const char* kLookupLayout = R"({"kind": "layout", "size": [540, 960], "root":
  {"type": "Node", "name": "root", "children": [
    {"type": "Panel", "name": "Panel_1", "tag": 10, "size": [540, 960], "children": [
      {"type": "Button", "name": "back", "tag": 36, "normal": "level/button1.png", "position": [100, 100]},
      {"type": "LoadingBar", "name": "bar", "tag": 29, "image": "level/button1.png", "percent": 40, "children": [
        {"type": "Sprite", "name": "end", "tag": 125, "image": "level/sprite1.png"}
      ]},
      {"type": "Node", "name": "group", "tag": 46, "children": [
        {"type": "TextBMFont", "name": "count", "tag": 132, "fntFile": "fonts/score.fnt", "text": "5"},
        {"type": "Button", "name": "back", "tag": 37, "normal": "level/button1.png"}
      ]},
      {"type": "Text", "name": "title", "text": "数独", "fontSize": 30, "textColor": "#2a7bba"},
      {"type": "TextAtlas", "name": "digits", "text": "120", "charMap": "level/00-9.png",
       "itemWidth": 27, "itemHeight": 36, "startChar": "0"},
      {"type": "ImageView", "name": "pic", "image": "level/man.png", "anchor": [0, 0], "scale": 0.5, "visible": false}
    ]}
  ]}
})";

// The two kinds of lookup differ in reach: Helper searches the whole tree below the node it is
// given, while getChildByName and getChildByTag look at direct children only.
TEST(LayoutLookups, ByNameRecursivelyAndByTagOneLevelAtATime) {
    Harness h;
    Node* root = CSLoader::createNode(writeLayout(h, "lookup.csb", kLookupLayout));
    ASSERT_NE(root, nullptr);
    // By name: depth first in child order, the first of two "back" buttons.
    ui::Widget* back = Helper::seekWidgetByName(root, "back");
    ASSERT_NE(back, nullptr);
    // Tag 36 is the "back" directly under Panel_1. The one inside "group" comes later in the
    // search and has tag 37, by which it is found further down.
    EXPECT_EQ(back->getTag(), 36);
    EXPECT_EQ(Helper::seekWidgetByName(root, "count")->getTag(), 132);
    EXPECT_EQ(Helper::seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "end"), nullptr);  // a sprite, no widget
    // The same name that gave no widget is found here, since this search takes nodes of every
    // kind.
    EXPECT_EQ(Helper::seekNodeByName(root, "end")->getTag(), 125);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 37)->getName(), "back");

    // By tag: direct children, nested through a path.
    Node* panel = root->getChildByTag(10);
    ASSERT_NE(panel, nullptr);
    // The sprite with tag 125 is a child of the loading bar, one level further down, so the panel
    // does not see it but the bar does.
    EXPECT_EQ(panel->getChildByTag(125), nullptr);
    Node* bar = panel->getChildByTag(29);
    ASSERT_NE(dynamic_cast<ui::LoadingBar*>(bar), nullptr);
    EXPECT_FLOAT_EQ(static_cast<ui::LoadingBar*>(bar)->getPercent(), 40);
    ASSERT_NE(bar->getChildByTag(125), nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(bar->getChildByTag(125)), nullptr);
    // Two steps for two levels: tag 46 is the group in the panel, and tag 132 is the text in the
    // group.
    auto* count = dynamic_cast<ui::TextBMFont*>(panel->getChildByTag(46)->getChildByTag(132));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "5");
    // Only direct children count: back, bar, group, title, digits and pic. The sprite in the bar
    // and the two nodes in the group are not among them.
    EXPECT_EQ(panel->getChildren().size(), 6u);

    // Texts and fields.
    EXPECT_TRUE(Helper::setString(Helper::seekWidgetByName(root, "digits"), "7"));
    // The text was "120" in the layout, so "7" shows that setString reached the widget.
    EXPECT_EQ(Helper::getString(Helper::seekWidgetByName(root, "digits")), "7");
    auto* title = dynamic_cast<ui::Text*>(Helper::seekWidgetByName(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "数独");
    // "#2a7bba" is read as pairs of hex digits: 2a is 42, 7b is 123 and ba is 186. It names no
    // alpha, which becomes 255.
    EXPECT_EQ(title->getTextColor(), Color4B(42, 123, 186, 255));
    ui::Widget* pic = Helper::seekWidgetByName(root, "pic");
    // The values for "pic" in the layout are chosen to differ from what a plain node has, so a
    // field the reader passed over would show here.
    EXPECT_FALSE(pic->isVisible());
    EXPECT_FLOAT_EQ(pic->getScale(), 0.5f);
    EXPECT_EQ(pic->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(h.logContains("skipped"));
}

TEST(LayoutLookups, EmbeddedArmaturesAndParticlesAreBuiltFromTheirFiles) {
    Harness h;
    Node* root = CSLoader::createNode(writeLayout(h, "fx.csb", R"({"kind": "layout", "root":
      {"type": "Node", "children": [
        {"type": "Armature", "tag": 63, "armatureFile": "BubbleSpecial/baozha.ExportJson", "armature": "baozha",
         "movement": "daojubaozha", "position": [26, 26]},
        {"type": "Particle", "name": "sparks", "plist": "Particle/luoxia_lizi.plist"}
      ]}})"));
    ASSERT_NE(root, nullptr);
    auto* armature = dynamic_cast<Armature*>(root->getChildByTag(63));
    ASSERT_NE(armature, nullptr);
    // The layout entry has no "name" field; the node is named after its armature.
    EXPECT_EQ(armature->getName(), "baozha");
    // The movement given in the layout is already the current one after loading, without a call to
    // play it.
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "daojubaozha");
    EXPECT_NE(dynamic_cast<ParticleSystemQuad*>(root->getChildByName("sparks")), nullptr);
    EXPECT_FALSE(h.logContains("skipped"));
}

TEST(LayoutLookups, JsonReaderGivesTheRootWidgetOrWrapsAPlainRoot) {
    Harness h;
    // The root of this layout is a plain Node and no widget, so the reader puts it inside a
    // widget, which takes the layout's own "size", 540 x 960.
    ui::Widget* wrapped = GUIReader::getInstance()->widgetFromJsonFile(writeLayout(h, "a.ExportJson", kLookupLayout));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getContentSize(), Size(540, 960));
    EXPECT_NE(Helper::seekWidgetByName(wrapped, "Panel_1"), nullptr);
    ui::Widget* panel = GUIReader::getInstance()->widgetFromJsonFile(writeLayout(
        h, "b.ExportJson", R"({"kind": "layout", "root": {"type": "Panel", "name": "bj1", "size": [418, 839]}})"));
    ASSERT_NE(panel, nullptr);
    // A Panel is a widget already and is returned as it is, with its own name and size.
    EXPECT_EQ(panel->getName(), "bj1");
    EXPECT_EQ(panel->getContentSize(), Size(418, 839));
}

// --- bad input ----------------------------------------------------------------------

struct BadFile {
    const char* name;
    // A std::string and not a literal, because the "too deep" case is put together at run time.
    std::string text;
    // A part of the log line that tells this reason from the others.
    const char* logged;
};
// Prints the name alone, which also keeps the 10000 brackets of the "too deep" case out of the
// test output.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class RefusedLayout : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedLayout, LogsTheFileAndGivesNull) {
    Harness h;
    const BadFile& c = GetParam();
    const std::string path = writeLayout(h, "bad.csb", c.text);
    // Both readers get the same file and must refuse it alike.
    EXPECT_EQ(CSLoader::createNode(path), nullptr);
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile(path), nullptr);
    EXPECT_TRUE(h.logContains(path)) << "no line names the file";
    EXPECT_TRUE(h.logContains(c.logged)) << c.logged;
}

// The cases go from text that does not parse, through JSON of the wrong kind, to a layout whose
// root or size is unusable. An empty file counts as not JSON, and an armature file gets a message
// of its own instead of "not a layout". In "too deep" the 5000 brackets are all closed again, so
// the text is refused for its depth and not for its syntax.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedLayout,
    ::testing::Values(
        BadFile{"not json", "{\"kind\": \"layout\", \"root\": {", "not JSON"},
        BadFile{"empty", "", "not JSON"},
        BadFile{"array", "[1, 2]", "not a layout"},
        BadFile{"no kind", R"({"root": {"type": "Node"}})", "not a layout"},
        BadFile{"armature file", R"({"kind": "armature", "armatures": []})", "armature file"},
        BadFile{"no root", R"({"kind": "layout"})", "no \"root\""},
        BadFile{"bad root", R"({"kind": "layout", "root": {"type": "Gizmo"}})", "root node could not be made"},
        BadFile{"bad size", R"({"kind": "layout", "size": "big", "root": {"type": "Node"}})", "\"size\""},
        BadFile{"too deep", std::string(5000, '[') + std::string(5000, ']'), "nested deeper"}),
    testsupport::PrintedName());

// This plain TEST can share the name because googletest lists the cases with parameters under
// Files/RefusedLayout.
TEST(RefusedLayout, MissingFileIsLogged) {
    Harness h;
    EXPECT_EQ(CSLoader::createNode("no/such/layout.csb"), nullptr);
    EXPECT_TRUE(h.logContains("no/such/layout.csb"));
}

struct BadNode {
    const char* name;
    // The JSON text of one node. It has to be named "bad" and hold a child named "inner", since
    // the test looks for both names.
    const char* node;
    const char* logged;
};
void PrintTo(const BadNode& c, std::ostream* os) { *os << c.name; }

class SkippedNode : public ::testing::TestWithParam<BadNode> {};

TEST_P(SkippedNode, IsLoggedAndLeftOutWithItsChildrenWhileTheRestLoads) {
    Harness h;
    const BadNode& c = GetParam();
    // The case's node is set between two good ones, and the commas around it belong to this text,
    // so a case must not bring its own. "before" shows that what was already read is kept, and
    // "after" that reading goes on.
    const std::string text = std::string(R"({"kind": "layout", "root": {"type": "Node", "children": [
        {"type": "Node", "name": "before"},)") +
                             c.node + R"(,
        {"type": "Node", "name": "after"}]}})";
    const std::string path = writeLayout(h, "partly.csb", text);
    Node* root = CSLoader::createNode(path);
    ASSERT_NE(root, nullptr);
    // The bad node leaves no empty place, so "after" moves up to index 1.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    EXPECT_EQ(root->getChildren().at(0)->getName(), "before");
    EXPECT_EQ(root->getChildren().at(1)->getName(), "after");
    // The child of the bad node is good in itself but goes with its parent; it is not hung on the
    // root instead.
    EXPECT_EQ(Helper::seekNodeByName(root, "inner"), nullptr);
    EXPECT_TRUE(h.logContains(path));
    EXPECT_TRUE(h.logContains("\"bad\"")) << "the line names the node";
    EXPECT_TRUE(h.logContains(c.logged)) << c.logged;
}

// A macro, because the compiler joins neighbouring string literals but could not join a variable
// to them. With it every case has the child whose absence the test checks. The literal before it
// ends in a comma, and the "}" after it closes the node.
#define CHILD R"("children": [{"type": "Node", "name": "inner"}])"
// A known field with a bad value costs the whole node: 1.5 is a number but no integer, and [255,
// 0] is one number short of a colour. The same goes for a picture, font or armature that cannot be
// found, so the Button here is left out and not shown without its picture.
INSTANTIATE_TEST_SUITE_P(
    Nodes, SkippedNode,
    ::testing::Values(
        BadNode{"unknown type", R"({"type": "Gizmo", "name": "bad", )" CHILD "}", "unknown node type"},
        BadNode{"position of the wrong type", R"({"type": "Node", "name": "bad", "position": "middle", )" CHILD "}",
                "\"position\" must be two numbers"},
        BadNode{"tag not an integer", R"({"type": "Node", "name": "bad", "tag": 1.5, )" CHILD "}",
                "\"tag\" must be an integer"},
        BadNode{"opacity out of range", R"({"type": "Node", "name": "bad", "opacity": 300, )" CHILD "}",
                "\"opacity\""},
        BadNode{"bad colour", R"({"type": "Node", "name": "bad", "color": [255, 0], )" CHILD "}", "\"color\""},
        BadNode{"missing picture", R"({"type": "Button", "name": "bad", "normal": "no/such.png", )" CHILD "}",
                "no/such.png"},
        BadNode{"missing font", R"({"type": "TextBMFont", "name": "bad", "fntFile": "no/such.fnt", )" CHILD "}",
                "no/such.fnt"},
        BadNode{"unknown direction",
                R"({"type": "LoadingBar", "name": "bad", "image": "level/button1.png", "direction": "up", )" CHILD
                "}",
                "unknown value \"up\""},
        BadNode{"unknown armature", R"({"type": "Armature", "name": "bad", "armature": "nobody", )" CHILD "}",
                "armature \"nobody\""}),
    testsupport::PrintedName());
#undef CHILD

// A field the reader does not know costs nothing but a log line, unlike a known field with a bad
// value: "colour" is not "color", so its numbers are not used and the node stays.
TEST(SkippedNode, UnknownFieldsAreLoggedAndIgnored) {
    Harness h;
    Node* root = CSLoader::createNode(writeLayout(
        h, "extra.csb", R"({"kind": "layout", "root": {"type": "Node", "name": "r", "colour": [1, 2, 3]}})"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "r");
    EXPECT_TRUE(h.logContains("unknown field \"colour\""));
}

TEST(SkippedNode, DeepNestingIsCutOffWithALogLine) {
    Harness h;
    std::string text = R"({"kind": "layout", "root": )";
    // Taken from the reader's own limit, so the chain still passes it by five nodes if the limit
    // changes.
    const int depth = ui::LayoutReader::kMaxDepth + 5;
    // Each turn opens a node and its "children" array, so n0 holds n1, n1 holds n2 and so on. The
    // second loop closes both for each node, which keeps the JSON whole.
    for (int i = 0; i < depth; ++i) text += R"({"type": "Node", "name": "n)" + std::to_string(i) + R"(", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    Node* root = CSLoader::createNode(writeLayout(h, "deep.csb", text));
    // Unlike the "too deep" file above, this one is not refused: the nodes down to the limit are
    // built and the rest is cut off.
    ASSERT_NE(root, nullptr);
    // The names count from 0, so the last node kept is kMaxDepth - 1. With a limit of 3, n0, n1
    // and n2 would stay and n3 would be the first to go.
    EXPECT_NE(Helper::seekNodeByName(root, "n" + std::to_string(ui::LayoutReader::kMaxDepth - 1)), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(root, "n" + std::to_string(ui::LayoutReader::kMaxDepth)), nullptr);
    EXPECT_TRUE(h.logContains("nesting deeper"));
}

}  // namespace
