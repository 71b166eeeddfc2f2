/*
 * Checks which widget a simulated touch reaches and what it reports, by letting the handlers write
 * words into a journal and comparing the whole journal afterwards. The parameterised suites build
 * a small scene, apply one table row to it and tap or slide; the single tests cover the pressed
 * picture, re-adding, front-to-back order and cloning. Comparing complete journals means that a
 * surplus or missing event fails a test just as a wrong one does. Handlers hold references to
 * locals of the test, so touches may be sent only while those locals exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;
using ui::Button;
using ui::Widget;
using Phase = Widget::TouchEventType;

// "level/button1.png" is 100 x 100; "level/sprite1.png" 48 x 60.
constexpr const char* kPicture = "level/button1.png";
constexpr const char* kPressed = "level/button1_1.png";

// The switch has no default, so a compiler can warn when a phase is added without a word for it;
// "?" is left for values outside the enum.
std::string phaseName(Phase p) {
    switch (p) {
        case Phase::BEGAN: return "began";
        case Phase::MOVED: return "moved";
        case Phase::ENDED: return "ended";
        case Phase::CANCELED: return "canceled";
    }
    return "?";
}

// A button whose handlers write into a journal.
Button* journaled(std::vector<std::string>& journal, const char* picture = kPicture) {
    Button* b = Button::create(picture, kPressed);
    b->addTouchEventListener([&journal](Ref*, Phase p) { journal.push_back(phaseName(p)); });
    b->addClickEventListener([&journal](Ref*) { journal.push_back("click"); });
    return b;
}

// --- hit testing through transforms ------------------------------------------------

struct Placement {
    const char* name;
    Vec2 layerPosition;
    float panelScale;
    float panelRotation;
    // The picture sets the button's size and so the edges that the offsets below probe.
    const char* picture;
    // Offsets from the button's visible centre, and whether each taps it.
    std::vector<std::pair<Vec2, bool>> taps;
};
// GoogleTest looks this up through the type's namespace and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class WidgetHit : public ::testing::TestWithParam<Placement> {};

TEST_P(WidgetHit, TapsOnTheVisibleButtonOnly) {
    Harness h;
    h.run(Scene::create());
    const Placement& c = GetParam();
    Layer* layer = Layer::create();
    layer->setPosition(c.layerPosition);
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(400, 400));
    panel->setScale(c.panelScale);
    // A picture that is not square shows whether the turn counts: for the 48 x 60 one, an offset
    // of (0, 20) would hit the upright button (22.5 high each way) but misses the turned one (18).
    panel->setRotation(c.panelRotation);
    std::vector<std::string> journal;
    Button* button = journaled(journal, c.picture);
    button->setPosition(200, 200);
    panel->addChild(button);
    layer->addChild(panel);
    h.runningScene()->addChild(layer);
    // The centre goes through the layer's and the panel's transforms, but the offsets are added
    // afterwards in world units, so (21, 0) is to the right on the screen even when the panel is
    // turned.
    const Vec2 centre = button->convertToWorldSpace(Vec2(button->getContentSize().width / 2,
                                                         button->getContentSize().height / 2));
    for (const auto& [offset, hits] : c.taps) {
        journal.clear();
        h.tap(centre.x + offset.x, centre.y + offset.y);
        // A miss must leave the journal empty: a button that never claimed the touch does not
        // report a cancel either.
        const std::vector<std::string> expected =
            hits ? std::vector<std::string>{"began", "ended", "click"} : std::vector<std::string>{};
        EXPECT_EQ(journal, expected) << "offset " << offset.x << ", " << offset.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, WidgetHit,
    ::testing::Values(
        // 100 points at 0.75: 37.5 either side of the centre.
        Placement{"scaled panel in a moved layer", {100, 50}, 0.75f, 0, kPicture,
                  {{{0, 0}, true}, {{37, 0}, true}, {{-37, 36}, true}, {{39, 0}, false}, {{0, -39}, false}}},
        // 48 x 60 turned a quarter: 22.5 wide, 18 high at 0.75.
        Placement{"rotated panel", {30, 200}, 0.75f, 90, "level/sprite1.png",
                  {{{0, 0}, true}, {{21, 0}, true}, {{0, 17}, true}, {{0, 20}, false}, {{24, 0}, false}}}),
    testsupport::PrintedName());

// --- touch phases -------------------------------------------------------------------

struct Gesture {
    const char* name;
    std::vector<Vec2> path;  // down, moves..., up (offsets from the centre)
    // The exact words expected, in order; an empty list means the button never took the touch.
    std::vector<std::string> journal;
    bool cancel = false;     // the platform cancels instead of the up
};
void PrintTo(const Gesture& c, std::ostream* os) { *os << c.name; }

class WidgetPhases : public ::testing::TestWithParam<Gesture> {};

TEST_P(WidgetPhases, ClickOnlyWhenTheTouchEndsOnTheButton) {
    Harness h;
    h.run(Scene::create());
    std::vector<std::string> journal;
    Button* button = journaled(journal);
    button->setPosition(270, 480);
    h.runningScene()->addChild(button);
    const Gesture& g = GetParam();
    auto at = [](const Vec2& offset) { return Vec2(270, 480) + offset; };
    // The claim is decided here. In "began beside" the touch starts 80 from the centre, past the
    // half width of 50, and sliding onto the button later does not win it.
    h.touchDown(at(g.path.front()).x, at(g.path.front()).y);
    // The first and last points are left out: a path of three gives one move, a path of two gives
    // none. The path must hold at least one point, since front() and back() are read.
    for (std::size_t i = 1; i + 1 < g.path.size(); ++i) h.touchMove(at(g.path[i]).x, at(g.path[i]).y);
    if (g.cancel) {
        // The last point of the path goes unused here; the cancel carries no position.
        h.cancelTouch();
    } else {
        // The position of the release counts by itself. In "released off without a move" no move
        // ever left the button, and the touch still ends as canceled.
        h.touchUp(at(g.path.back()).x, at(g.path.back()).y);
    }
    EXPECT_EQ(journal, g.journal);
    // However the touch ended, and also if it never began, the button must not stay lit.
    EXPECT_FALSE(button->isHighlighted());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, WidgetPhases,
    ::testing::Values(
        Gesture{"tap", {{0, 0}, {0, 0}}, {"began", "ended", "click"}},
        Gesture{"slide within", {{0, 0}, {20, 20}, {20, 20}}, {"began", "moved", "ended", "click"}},
        Gesture{"slide off", {{0, 0}, {200, 0}, {200, 0}}, {"began", "moved", "canceled"}},
        Gesture{"off and back", {{0, 0}, {200, 0}, {10, 0}, {10, 0}}, {"began", "moved", "moved", "ended", "click"}},
        Gesture{"released off without a move", {{0, 0}, {300, 300}}, {"began", "canceled"}},
        Gesture{"began beside", {{80, 0}, {0, 0}, {0, 0}}, {}},
        Gesture{"cancelled by the platform", {{0, 0}, {0, 0}}, {"began", "canceled"}, true}),
    testsupport::PrintedName());

TEST(WidgetPhases, PressedPictureShowsWhileTheFingerIsOnTheButton) {
    Harness h;
    h.run(Scene::create());
    std::vector<std::string> journal;
    Button* button = journaled(journal);
    button->setPosition(270, 480);
    h.runningScene()->addChild(button);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
    h.touchDown(270, 480);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererClicked());
    // 500 is 230 from the centre, well past the half width of 50. The finger is still down, so the
    // picture follows its place and not merely the press.
    h.touchMove(500, 480);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
    h.touchMove(270, 480);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererClicked());
    h.touchUp(270, 480);
    EXPECT_EQ(button->getShownRenderer(), button->getRendererNormal());
}

struct Refusal {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; what they
    // need comes in as arguments.
    void (*setUp)(Button* button, Node* holder);
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class WidgetRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(WidgetRefuses, TakesNoTouch) {
    Harness h;
    h.run(Scene::create());
    ui::Layout* holder = ui::Layout::create();
    holder->setContentSize(Size(540, 960));
    std::vector<std::string> journal;
    Button* button = journaled(journal);
    button->setPosition(270, 480);
    holder->addChild(button);
    h.runningScene()->addChild(holder);
    // The change is made after the tree is in the running scene, so it has to take effect on
    // widgets that are already live.
    GetParam().setUp(button, holder);
    h.tap(270, 480);
    EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetRefuses,
    ::testing::Values(Refusal{"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
                      Refusal{"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }},
                      Refusal{"invisible", [](Button* b, Node*) { b->setVisible(false); }},
                      Refusal{"invisible ancestor", [](Button*, Node* holder) { holder->setVisible(false); }},
                      Refusal{"disabled ancestor widget",
                              [](Button*, Node* holder) { static_cast<Widget*>(holder)->setEnabled(false); }},
                      Refusal{"clipped out",
                              [](Button*, Node* holder) {
                                  // The cast holds because the test always passes a Layout as the
                                  // holder.
                                  auto* panel = static_cast<ui::Layout*>(holder);
                                  // The button spans x 220 to 320 and y 430 to 530, so it lies
                                  // wholly outside a 200 x 200 panel. Its own state is untouched;
                                  // clipping alone must keep the tap away.
                                  panel->setContentSize(Size(200, 200));
                                  panel->setClippingEnabled(true);
                              }}),
    testsupport::PrintedName());

TEST(Widget, ARemovedAndReAddedWidgetTakesTouchesAgain) {
    Harness h;
    h.run(Scene::create());
    std::vector<std::string> journal;
    Button* button = journaled(journal);
    button->setPosition(270, 480);
    // Keeps the button alive while it has no parent; the release below gives the reference back
    // once the scene holds the button again.
    button->retain();
    h.runningScene()->addChild(button);
    button->removeFromParent();
    h.runningScene()->addChild(button);
    button->release();
    h.tap(270, 480);
    EXPECT_EQ(journal, (std::vector<std::string>{"began", "ended", "click"}));
}

// --- claim and swallow order ------------------------------------------------------

TEST(TouchOrder, TheFrontMostOfMenuWidgetAndLayerListenerClaimsAndSwallows) {
    Harness h;
    h.run(Scene::create());
    std::vector<std::string> journal;
    // Back: a layer whose listener claims every touch.
    Layer* back = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // This writes when the touch goes down, while the button and the menu item write when they are
    // activated on release. The last check depends on that difference.
    listener->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("layer");
        return true;
    };
    // The listener takes its rank from the layer's place in the scene, so the order of the
    // addChild calls decides who is asked first.
    h.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);
    h.runningScene()->addChild(back);
    // Middle: a button at (270, 480).
    Button* button = Button::create(kPicture, kPressed);
    button->setPosition(270, 480);
    button->addClickEventListener([&](Ref*) { journal.push_back("button"); });
    h.runningScene()->addChild(button);
    // Front: a menu whose item covers the button's right half.
    MenuItemImage* item = MenuItemImage::create(kPicture, kPressed, [&](Ref*) { journal.push_back("menu"); });
    item->setPosition(320, 480);
    Menu* menu = Menu::create(item, nullptr);
    // With the menu at the origin, the item's (320, 480) is also its place in the world.
    menu->setPosition(Vec2::ZERO);
    h.runningScene()->addChild(menu);

    struct Tap {
        Vec2 at;
        // The item spans x 270 to 370 and the button 220 to 320: 340 is on the item, 250 on the
        // button clear of the item, and (100, 100) on neither.
        const char* winner;
    } taps[] = {{{340, 480}, "menu"}, {{250, 480}, "button"}, {{100, 100}, "layer"}};
    for (const Tap& t : taps) {
        journal.clear();
        h.tap(t.at.x, t.at.y);
        EXPECT_EQ(journal, std::vector<std::string>{t.winner}) << t.winner;
    }
    // Without swallowing the button lets the touch on to the layer too.
    button->setSwallowTouches(false);
    journal.clear();
    h.tap(250, 480);
    // The button is still asked first, but "layer" is written on the way down and "button" on
    // release, so the names come out in this order.
    EXPECT_EQ(journal, (std::vector<std::string>{"layer", "button"}));
}

// --- copies -------------------------------------------------------------------------

TEST(Widget, CloneCopiesPropertiesChildrenAndHandlers) {
    Harness h;
    h.run(Scene::create());
    int clicks = 0;
    ui::Layout* model = ui::Layout::create();
    model->setContentSize(Size(500, 115));
    model->setTouchEnabled(true);
    model->setName("row");
    model->setTag(7);
    Button* buy = Button::create(kPicture, kPressed);
    buy->setName("buy");
    buy->setPosition(400, 57);
    // The counter is captured by reference, so the copied handler raises the same counter as the
    // first one.
    buy->addClickEventListener([&](Ref*) { ++clicks; });
    // A z order other than the default, so that the copy can be seen to have taken it over.
    model->addChild(buy, 2);
    Sprite* strip = Sprite::create("level/sprite1.png");
    strip->setName("strip");
    model->addChild(strip);

    auto* copy = dynamic_cast<ui::Layout*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(500, 115));
    EXPECT_TRUE(copy->isTouchEnabled());
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    auto* buyCopy = dynamic_cast<Button*>(copy->getChildByName("buy"));
    ASSERT_NE(buyCopy, nullptr);
    EXPECT_NE(buyCopy, buy);
    EXPECT_EQ(buyCopy->getNormalFile(), kPicture);
    EXPECT_EQ(buyCopy->getLocalZOrder(), 2);
    // A Sprite is a plain scene node and not a widget, yet the copy must contain it too.
    EXPECT_NE(dynamic_cast<Sprite*>(copy->getChildByName("strip")), nullptr);

    copy->setPosition(0, 0);
    h.runningScene()->addChild(copy);
    // The model was never put into the scene, so a click here can only come from the copy, which
    // shows that the button's position and handler came along.
    h.tap(400, 57);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
