/*
 * Drives menus with simulated touches and checks which item is selected and which callbacks run.
 * The touch cases start from MenuScene, whose single item records its firing, and then vary the
 * path of the finger, the state of the menu or its transform. Toggles and label items are added to
 * that same menu, so their taps take the same route. Alignment and index checks need no touches
 * and call the objects directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;

// "level/button1.png" is 100 x 100.
constexpr const char* kPicture = "level/button1.png";
constexpr const char* kPressed = "level/button1_1.png";

// The harness is the first member, so the engine exists before the scene is built and outlives the
// other members. The menu and item pointers do not own anything: the scene holds the menu, and the
// menu holds the item. The callback captures this, so the object must stay where it was built.
struct MenuScene {
    Harness h;
    std::vector<std::string> fired;
    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;

    // One item at (270, 480) in a menu at the origin.
    MenuScene() {
        h.run(Scene::create());
        item = MenuItemImage::create(kPicture, kPressed, [this](Ref*) { fired.push_back("item"); });
        item->setPosition(270, 480);
        menu = Menu::create(item, nullptr);
        // A new menu sits at the window centre. At the origin the item's own position is also its
        // world position, which lets the cases give touch points directly.
        menu->setPosition(Vec2::ZERO);
        h.runningScene()->addChild(menu);
    }
};

TEST(Menu, DefaultsToTheWindowCentreAndTakesOnlyMenuItems) {
    Harness h;
    Menu* menu = Menu::create();
    // Half of the harness's 540 x 960 window.
    EXPECT_EQ(menu->getPosition(), Vec2(270, 480));
    menu->addChild(Node::create());
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_TRUE(h.logContains("only menu items"));
}

// The first point is where the finger goes down and the last where it lifts; those between are
// moves. A path of two points has no move at all.
struct TouchPath {
    const char* name;
    std::vector<Vec2> path;  // down, moves..., up
    bool fires;
    bool selectedBeforeUp;
};
// GoogleTest finds this function through the argument's namespace, so it has to stay beside its
// type.
void PrintTo(const TouchPath& c, std::ostream* os) { *os << c.name; }

class MenuTouch : public ::testing::TestWithParam<TouchPath> {};

TEST_P(MenuTouch, FiresOnReleaseOnTheItemOnly) {
    MenuScene s;
    const TouchPath& c = GetParam();
    s.h.touchDown(c.path.front().x, c.path.front().y);
    // Writing i + 1 < size() leaves out the last point, which is the release, and avoids
    // subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) s.h.touchMove(c.path[i].x, c.path[i].y);
    // This has to be read before the release, which deselects the item whether or not it fires.
    EXPECT_EQ(s.item->isSelected(), c.selectedBeforeUp);
    s.h.touchUp(c.path.back().x, c.path.back().y);
    EXPECT_EQ(s.fired.size(), c.fires ? 1u : 0u);
    EXPECT_FALSE(s.item->isSelected());
}

// The item is 100 x 100 around (270, 480), so it covers x 220 to 320 and y 430 to 530. The point
// (319, 529) is just inside and (321, 480) just outside. Leaving and coming back selects the item
// again, but a touch that began outside does not pick it up later.
INSTANTIATE_TEST_SUITE_P(
    Paths, MenuTouch,
    ::testing::Values(TouchPath{"tap", {{270, 480}, {270, 480}}, true, true},
                      TouchPath{"edge", {{319, 529}, {319, 529}}, true, true},
                      TouchPath{"beside", {{321, 480}, {321, 480}}, false, false},
                      TouchPath{"slide off", {{270, 480}, {400, 480}, {400, 480}}, false, false},
                      TouchPath{"off and back", {{270, 480}, {400, 480}, {280, 470}, {280, 470}}, true, true},
                      TouchPath{"begins beside, slides on", {{400, 480}, {270, 480}, {270, 480}}, false, false}),
    testsupport::PrintedName());

TEST(Menu, SelectsTheItemUnderTheFingerAndShowsItsSelectedPicture) {
    MenuScene s;
    s.h.touchDown(270, 480);
    EXPECT_TRUE(s.item->isSelected());
    EXPECT_TRUE(s.item->getSelectedImage()->isVisible());
    EXPECT_FALSE(s.item->getNormalImage()->isVisible());
    s.h.touchMove(500, 900);
    // Sliding off swaps the pictures back at once, while the finger is still down.
    EXPECT_TRUE(s.item->getNormalImage()->isVisible());
    s.h.touchUp(500, 900);
}

// Holds one change to make to a working scene before the tap. The lambdas capture nothing, so they
// convert to this plain function pointer.
struct Refusal {
    const char* name;
    void (*setUp)(MenuScene&);
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class MenuRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(MenuRefuses, ATouchItCannotServe) {
    MenuScene s;
    GetParam().setUp(s);
    // The same tap fires in the unchanged scene, so an empty list here is the effect of the change
    // alone.
    s.h.tap(270, 480);
    EXPECT_TRUE(s.fired.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuRefuses,
    ::testing::Values(Refusal{"disabled item", [](MenuScene& s) { s.item->setEnabled(false); }},
                      Refusal{"invisible item", [](MenuScene& s) { s.item->setVisible(false); }},
                      Refusal{"disabled menu", [](MenuScene& s) { s.menu->setEnabled(false); }},
                      Refusal{"hidden parent",
                              [](MenuScene& s) {
                                  Node* holder = Node::create();
                                  // Removal drops the scene's reference to the menu. This extra
                                  // one keeps the menu alive until the holder has taken its own,
                                  // and the release below gives it back.
                                  s.menu->retain();
                                  s.menu->removeFromParentAndCleanup(false);
                                  holder->addChild(s.menu);
                                  s.menu->release();
                                  holder->setVisible(false);
                                  s.h.runningScene()->addChild(holder);
                              }}),
    testsupport::PrintedName());

TEST(Menu, HitTestFollowsTheWholeTransform) {
    MenuScene s;
    // The menu moved and halved: the 100-point item shows 50 points wide
    // around wherever its centre now lands.
    s.menu->setPosition(100, 50);
    s.menu->setScale(0.5f);
    // The point (50, 50) is the middle of the item in its own space. Asking the item for its world
    // position avoids repeating the menu's transform arithmetic in the test.
    const Vec2 centre = s.item->convertToWorldSpace(Vec2(50, 50));
    // Half of the 50 points shown is 25, so 24 from the centre still hits, while 26 misses to the
    // side and also below.
    s.h.tap(centre.x + 24, centre.y);
    EXPECT_EQ(s.fired.size(), 1u);
    s.h.tap(centre.x + 26, centre.y);
    s.h.tap(centre.x, centre.y - 26);
    EXPECT_EQ(s.fired.size(), 1u);
}

TEST(Menu, MissingPictureGivesNoItem) {
    Harness h;
    EXPECT_EQ(MenuItemImage::create("no/such.png", "no/such.png", [](Ref*) {}), nullptr);
    EXPECT_TRUE(h.logContains("no/such.png"));
    // The normal picture exists here, so a missing pressed picture is enough on its own to give no
    // item.
    EXPECT_EQ(MenuItemImage::create(kPicture, "no/pressed.png"), nullptr);
}

TEST(Menu, AlignsItemsVerticallyAndHorizontallyAroundItsOrigin) {
    Harness h;
    MenuItemImage* a = MenuItemImage::create(kPicture, kPicture);
    MenuItemImage* b = MenuItemImage::create(kPicture, kPicture);
    Menu* menu = Menu::create(a, b, nullptr);
    menu->alignItemsVerticallyWithPadding(10);
    // Two heights of 100 and a padding of 10 make 210, so the column starts at 105 and the first
    // centre is 50 lower, at 55. The first item ends up on top.
    EXPECT_EQ(a->getPosition(), Vec2(0, 55));
    EXPECT_EQ(b->getPosition(), Vec2(0, -55));
    menu->alignItemsHorizontally();
    // The default padding is 5: the row is 205 wide and starts at -102.5, which puts the first
    // centre at -52.5.
    EXPECT_EQ(a->getPosition(), Vec2(-52.5f, 0));
    EXPECT_EQ(b->getPosition(), Vec2(52.5f, 0));
}

// --- toggles ------------------------------------------------------------------------

struct ToggleCase {
    int subItems;
    int taps;
    // The index the callback reads after each tap. Toggles start at 0, so two items tapped three
    // times give 1, 0, 1, and a single item wraps round to itself.
    std::vector<unsigned> indexesSeenByCallback;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.subItems << " items, " << c.taps << " taps"; }

class Toggle : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(Toggle, SwitchesToTheNextItemBeforeItsCallback) {
    MenuScene s;
    const ToggleCase& c = GetParam();
    std::vector<unsigned> seen;
    std::vector<MenuItem*> items;
    for (int i = 0; i < c.subItems; ++i) items.push_back(MenuItemImage::create(kPicture, kPressed));
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, items);
    toggle->setPosition(100, 100);
    s.menu->addChild(toggle);
    for (int i = 0; i < c.taps; ++i) s.h.tap(100, 100);
    EXPECT_EQ(seen, c.indexesSeenByCallback);
    // The last index seen must name the item now shown. Taking back() requires at least one tap in
    // each case.
    EXPECT_EQ(toggle->getSelectedItem(), items[c.indexesSeenByCallback.back()]);
    // Only the selected sub-item is a child of the toggle, so the others are neither drawn nor
    // touched.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren().at(0), toggle->getSelectedItem());
}

INSTANTIATE_TEST_SUITE_P(Cycles, Toggle,
                         ::testing::Values(ToggleCase{2, 1, {1}}, ToggleCase{2, 3, {1, 0, 1}},
                                           ToggleCase{3, 4, {1, 2, 0, 1}}, ToggleCase{1, 2, {0, 0}}),
                         testsupport::PrintedName());

TEST(Toggle, SetSelectedIndexShowsThatItemAndIgnoresBadIndexes) {
    Harness h;
    MenuItemImage* on = MenuItemImage::create(kPicture, kPressed);
    MenuItemImage* off = MenuItemImage::create(kPicture, kPressed);
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback([](Ref*) {}, on, off, nullptr);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    EXPECT_EQ(toggle->getSelectedItem(), on);
    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(off->getParent(), toggle);
    // The item that was replaced has lost its parent but stays in the toggle's list of sub-items,
    // ready to be selected again.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_EQ(toggle->getContentSize(), Size(100, 100));
    // With two sub-items the valid indexes are 0 and 1. An index of 5 is logged and leaves the
    // selection at 1.
    toggle->setSelectedIndex(5);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_TRUE(h.logContains("out of range"));
}

TEST(MenuItemLabel, GrowsWhileSelectedAndTakesItsLabelsSize) {
    MenuScene s;
    Label* text = Label::createWithSystemFont("继续", "", 30);
    int fired = 0;
    MenuItemLabel* item = MenuItemLabel::create(text, [&](Ref*) { ++fired; });
    item->setPosition(100, 800);
    s.menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), text->getContentSize());
    s.h.touchDown(100, 800);
    // The item is enlarged only while it is pressed; the release restores its scale and runs the
    // callback once.
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    s.h.touchUp(100, 800);
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
