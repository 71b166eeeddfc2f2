/*
 * Works check boxes, radio buttons and edit boxes as a user would, and checks the state they end
 * in and the events they send. The touch tests run an empty scene in a harness, put a widget at a
 * known point and tap that point; listeners and a delegate write what they hear into vectors,
 * which are then compared in order. The last test goes another way: it writes a layout file, has
 * it read, and checks that list rows and scroll children end up where they belong.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RadioButton.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;
using namespace engine::ui;

// The size matters to the taps: at 100 pixels, a box placed at (270, 480) is nowhere near (500,
// 900), and radio buttons placed 150 apart do not overlap.
constexpr const char* kBox = "level/button1.png";   // 100 x 100
constexpr const char* kTick = "level/sprite1.png";

TEST(CheckBox, AClickTogglesItAndShowsTheCross) {
    Harness h;
    h.run(Scene::create());
    CheckBox* box = CheckBox::create(kBox, kTick);
    ASSERT_NE(box, nullptr);
    box->setPosition(270, 480);
    std::vector<CheckBox::EventType> events;
    // The listener holds a reference to events, so the vector has to outlive the last tap.
    box->addEventListener([&](Ref*, CheckBox::EventType e) { events.push_back(e); });
    h.runningScene()->addChild(box);
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    h.tap(270, 480);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    h.tap(270, 480);
    // The second tap left the box unselected. A press that wrongly counted would select it again
    // and add a third event, so both checks below would fail.
    h.touchDown(270, 480);
    h.touchUp(500, 900);  // released off: no change
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED,
                                                        CheckBox::EventType::UNSELECTED}));
    // A background picture that cannot be found gives null, not a box without a picture.
    EXPECT_EQ(CheckBox::create("no/box.png", kTick), nullptr);
}

TEST(RadioButtonGroup, KeepsExactlyOneSelected) {
    Harness h;
    h.run(Scene::create());
    RadioButtonGroup* group = RadioButtonGroup::create();
    h.runningScene()->addChild(group);
    std::vector<RadioButton*> buttons;
    std::vector<int> changes;
    group->addEventListener([&](RadioButton*, int index, RadioButtonGroup::EventType) { changes.push_back(index); });
    for (int i = 0; i < 3; ++i) {
        RadioButton* b = RadioButton::create(kBox, kTick);
        // The buttons stand at x = 100, 250 and 400, so a tap at 400 hits index 2 and a tap at 250
        // hits index 1.
        b->setPosition(100 + 150 * i, 480);
        h.runningScene()->addChild(b);
        // The group does not hold the buttons as children: each is added to the scene, where it
        // gets its touches, and then to the group, which only ties their selection together.
        group->addRadioButton(b);
        buttons.push_back(b);
    }
    // The first button is selected as it joins, without an event: the listener was already set,
    // yet changes holds no 0 at the end.
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);  // the first one added
    h.tap(400, 480);
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    h.tap(400, 480);  // already selected: nothing
    h.tap(250, 480);
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isSelected(), i == 1) << i;
    group->setSelectedButtonWithoutEvent(0);
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
    // Still the two changes made by taps; the call above moved the selection without telling the
    // listener.
    EXPECT_EQ(changes.size(), 2u);
}

// Writes the callbacks down as words, so a test can check their order, such as "begin" first and
// "return" last.
struct Delegate : EditBoxDelegate {
    std::vector<std::string> journal;
    void editBoxEditingDidBegin(EditBox*) override { journal.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { journal.push_back("text " + text); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction) override { journal.push_back("end"); }
    void editBoxReturn(EditBox*) override { journal.push_back("return"); }
};

struct Typing {
    const char* name;
    EditBox::InputMode mode;
    // In the cases below 0 means no limit: "昵称abc" keeps all five characters.
    int maxLength;
    // Each entry is one insertText call, so the filter and the limit are tested across calls as
    // well as within one.
    std::vector<std::string> typed;
    std::string text;
};
// googletest finds this by the argument's type, so it has to stay in the namespace of Typing. It
// makes a failure show the case's name instead of its raw bytes.
void PrintTo(const Typing& c, std::ostream* os) { *os << c.name; }

class EditBoxTyping : public ::testing::TestWithParam<Typing> {};

TEST_P(EditBoxTyping, FiltersByModeAndCutsToTheMaximum) {
    Harness h;
    h.run(Scene::create());
    const Typing& c = GetParam();
    EditBox* box = EditBox::create(Size(300, 60), Scale9Sprite::create(kBox));
    ASSERT_NE(box, nullptr);
    box->setInputMode(c.mode);
    box->setMaxLength(c.maxLength);
    box->setPosition(270, 480);
    h.runningScene()->addChild(box);
    Delegate d;
    box->setDelegate(&d);
    h.tap(270, 480);  // a tap starts editing
    for (const std::string& t : c.typed) box->insertText(t);
    // Closing the keyboard ends the editing, and the delegate hears "return" last.
    box->closeKeyboard();
    EXPECT_EQ(box->getText(), c.text);
    EXPECT_EQ(d.journal.front(), "begin");
    EXPECT_EQ(d.journal.back(), "return");
    // The box lives on in the running scene after d is gone, so it has to let go of the delegate
    // first.
    box->setDelegate(nullptr);
}

// The limit counts characters, not bytes: "玩家" takes two of the four places, so "一二三" is cut to
// "一二", although the four kept characters take 12 bytes in UTF-8. The numeric case drops letters
// in each call: "1a2" gives 12 and "b3" adds 3.
INSTANTIATE_TEST_SUITE_P(
    Modes, EditBoxTyping,
    ::testing::Values(Typing{"any", EditBox::InputMode::ANY, 0, {"昵称", "abc"}, "昵称abc"},
                      Typing{"numeric", EditBox::InputMode::NUMERIC, 0, {"1a2", "b3"}, "123"},
                      Typing{"cut to four characters", EditBox::InputMode::SINGLE_LINE, 4, {"玩家", "一二三"}, "玩家一二"},
                      Typing{"single line drops breaks", EditBox::InputMode::SINGLE_LINE, 0, {"a\nb"}, "ab"}),
    testsupport::PrintedName());

TEST(EditBox, PlaceholderWhileEmptyAndStarsForPasswords) {
    Harness h;
    EditBox* box = EditBox::create(Size(300, 60), kBox);
    ASSERT_NE(box, nullptr);
    box->setPlaceHolder("请输入");
    EXPECT_EQ(box->getShownText(), "请输入");
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->setText("密码12");
    // One star for each character: "密码12" is 8 bytes long in UTF-8 but has four characters.
    EXPECT_EQ(box->getShownText(), "****");
    // A new maximum also cuts the text already there, from four characters to two. getText gives
    // the real text even while stars are shown.
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "密码");
    EXPECT_EQ(EditBox::create(Size(10, 10), "no/such.png"), nullptr);
}

TEST(LayoutReader, BuildsScrollAndListViewsWithTheirChildrenInside) {
    Harness h;
    const std::string path = h.writablePath() + "lists.ExportJson";
    // The temporary stream closes the file at the end of this statement, before the reader opens
    // it.
    std::ofstream(path) << R"({"kind": "layout", "root":
      {"type": "Panel", "name": "root", "size": [540, 960], "children": [
        {"type": "ListView", "name": "list", "size": [500, 600], "itemsMargin": 5, "bounce": false, "children": [
          {"type": "Panel", "name": "row1", "size": [500, 100], "touchEnabled": true},
          {"type": "Panel", "name": "row2", "size": [500, 100], "children": [
            {"type": "CheckBox", "name": "pick", "background": "level/button1.png", "cross": "level/sprite1.png",
             "selected": true}
          ]}
        ]},
        {"type": "ScrollView", "name": "map", "size": [540, 960], "innerSize": [540, 3000], "direction": "vertical",
         "children": [{"type": "Sprite", "name": "bg", "image": "level/man.png"}]}
      ]}})";
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile(path);
    ASSERT_NE(root, nullptr);
    auto* list = dynamic_cast<ListView*>(Helper::seekWidgetByName(root, "list"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isBounceEnabled());
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "row2");
    // A row is 100 high and the margin is 5, so the rows stand 105 apart. The y axis points up,
    // which gives the first row the larger y.
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY() - list->getItem(1)->getPositionY(), 105);
    auto* pick = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "pick"));
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isSelected());
    auto* map = dynamic_cast<ScrollView*>(Helper::seekWidgetByName(root, "map"));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isClippingEnabled());
    EXPECT_EQ(map->getInnerContainerSize(), Size(540, 3000));
    // The view starts at the top of its content: the inner container is 3000 high in a view of
    // 960, so its lower edge lies at 960 - 3000 = -2040.
    EXPECT_FLOAT_EQ(map->getInnerContainerPosition().y, 960 - 3000);
    EXPECT_NE(map->getChildByName("bg"), nullptr);
    // The scroll view finds the child by name as if it were its own, but the child really hangs on
    // the inner container and moves with it.
    EXPECT_EQ(map->getChildByName("bg")->getParent(), map->getInnerContainer());
    EXPECT_FALSE(h.logContains("skipped"));
}

}  // namespace
