/*
 * Drives a list of ten rows with simulated touches and frame steps, then checks where the inner
 * container came to lie and which callbacks ran. Store builds the scene and wires the buttons and
 * the list to two logs, journal and events, which the tests read back after a tap or a drag. Time
 * moves through the harness, so drags, bounces and flings are judged after a set number of frames
 * or seconds. The last test leaves the list out and feeds ScrollPhysics its own clock values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollPhysics.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;
using ui::Button;
using ui::ListView;
using ui::ScrollView;
using ui::Widget;

// The view covers x 20 to 520 and y 100 to 700 in the world. Ten rows of 115 make 1150, so 550
// points stay out of sight and there is something to scroll.
constexpr float kListX = 20, kListY = 100, kListW = 500, kListH = 600;
constexpr float kRowH = 115;
constexpr int kRows = 10;

// A store-like list: rows of 500 x 115 cloned from a touchable model, each
// with a buy button (100 x 100) near its right end.
struct Store {
    Harness h;
    ListView* list = nullptr;
    std::vector<std::string> journal;
    std::vector<ScrollView::EventType> events;

    Store() {
        h.run(Scene::create());
        list = ListView::create();
        list->setContentSize(Size(kListW, kListH));
        list->setPosition(kListX, kListY);
        list->setBounceEnabled(true);
        ui::Layout* model = ui::Layout::create();
        model->setContentSize(Size(kListW, kRowH));
        model->setTouchEnabled(true);
        list->setItemModel(model);
        for (int i = 0; i < kRows; ++i) {
            // The clone must exist before getItem(i) can return it, so the row is pushed first and
            // then given its button.
            list->pushBackDefaultItem();
            Button* buy = Button::create("level/button1.png", "level/button1_1.png");
            buy->setPosition(400, kRowH / 2);
            buy->setTag(i);
            // The handlers capture this, so a Store must stay where it was built: a copy's buttons
            // would still write into the first one's journal.
            buy->addTouchEventListener([this, i](Ref*, Widget::TouchEventType t) {
                if (t == Widget::TouchEventType::ENDED) journal.push_back("ended " + std::to_string(i));
                if (t == Widget::TouchEventType::CANCELED) journal.push_back("canceled " + std::to_string(i));
            });
            buy->addClickEventListener([this, i](Ref*) { journal.push_back("click " + std::to_string(i)); });
            list->getItem(i)->addChild(buy);
        }
        list->addEventListener([this](Ref*, ScrollView::EventType e) { events.push_back(e); });
        h.runningScene()->addChild(list);
        h.step(1);
    }
    float innerY() const { return list->getInnerContainerPosition().y; }
    // The world centre of row i's buy button.
    Vec2 buyButton(int i) const {
        // The tag is the row the button was made for, so this lookup holds only while no row has
        // been inserted or removed ahead of it.
        Node* b = list->getItem(i)->getChildByTag(i);
        // (50, 50) is the middle of the button in its own space. With the list at the top, row 1
        // lies at 920 in the container, so its button comes out at y = 920 + 57.5 - 550 + 100 =
        // 527.5.
        return b->convertToWorldSpace(Vec2(50, 50));
    }
    // A drag in `steps` moves of one frame each, then `pause` seconds still.
    void drag(Vec2 from, Vec2 to, int steps, float pause, bool release = true) {
        h.touchDown(from.x, from.y);
        for (int s = 1; s <= steps; ++s) {
            // The point is worked out from the start, not added to the last one, so the final move
            // lands on `to`. The cast prevents an integer division, which would give 0 until the
            // last step.
            const Vec2 p = from + (to - from) * (static_cast<float>(s) / steps);
            h.touchMove(p.x, p.y);
            h.step(1);
        }
        // Holding still takes the speed out of the drag; with a pause of 0 the release turns the
        // last moves into a fling.
        if (pause > 0) h.advance(pause);
        if (release) h.touchUp(to.x, to.y);
    }
    bool saw(ScrollView::EventType e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// The resting range of the container: from the top shown (600 - 1150) to
// the bottom shown (0).
constexpr float kTopY = kListH - kRows * kRowH;

TEST(ListView, LaysItemsOutTopToBottomAndStartsAtTheTop) {
    Store s;
    EXPECT_EQ(s.list->getItems().size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(s.list->getInnerContainerSize(), Size(kListW, kRows * kRowH));
    EXPECT_FLOAT_EQ(s.innerY(), kTopY);
    for (int i = 0; i < kRows; ++i) {
        Widget* item = s.list->getItem(i);
        EXPECT_EQ(s.list->getIndex(item), i);
        // Rows stack down from the container's top while y grows upwards: row 0 lies at 9 * 115 =
        // 1035 and row 9 at 0.
        EXPECT_FLOAT_EQ(item->getPositionY(), (kRows - 1 - i) * kRowH) << i;
        EXPECT_FLOAT_EQ(item->getPositionX(), 0) << i;
    }
    // Row 0's top edge is the view's top edge.
    const Vec2 top = s.list->getItem(0)->convertToWorldSpace(Vec2(0, kRowH));
    EXPECT_FLOAT_EQ(top.y, kListY + kListH);
    EXPECT_EQ(s.list->getItem(kRows), nullptr);
    EXPECT_EQ(s.list->getIndex(Button::create()), -1);
}

TEST(ListView, MarginGravityInsertAndRemoveRelayTheItems) {
    Store s;
    s.list->setItemsMargin(10);
    // Margins lie between rows and not outside them: 1150 + 9 * 10 = 1240.
    EXPECT_EQ(s.list->getInnerContainerSize().height, kRows * kRowH + (kRows - 1) * 10);
    EXPECT_FLOAT_EQ(s.list->getItem(kRows - 1)->getPositionY(), 0);
    EXPECT_FLOAT_EQ(s.list->getItem(kRows - 2)->getPositionY(), kRowH + 10);

    ui::Layout* narrow = ui::Layout::create();
    narrow->setContentSize(Size(100, 50));
    s.list->insertCustomItem(narrow, 0);
    EXPECT_EQ(s.list->getIndex(narrow), 0);
    // The new first row adds 50 and one more margin, so the height is 1300 and the old first row
    // lies at 1300 - 50 - 10 - 115 = 1125.
    EXPECT_FLOAT_EQ(s.list->getItem(1)->getPositionY() + kRowH + 10 + 50, s.list->getInnerContainerSize().height);
    s.list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    // Centred means (500 - 100) / 2 = 200; flush right is 500 - 100 = 400.
    EXPECT_FLOAT_EQ(narrow->getPositionX(), 200);
    s.list->setGravity(ListView::Gravity::RIGHT);
    EXPECT_FLOAT_EQ(narrow->getPositionX(), 400);

    s.list->removeItem(0);
    EXPECT_EQ(narrow->getParent(), nullptr);
    EXPECT_EQ(s.list->getItems().size(), static_cast<std::size_t>(kRows));
    s.list->removeAllItems();
    EXPECT_TRUE(s.list->getItems().empty());
    // With no rows the container falls back to the view's size instead of shrinking to nothing.
    EXPECT_EQ(s.list->getInnerContainerSize(), Size(kListW, kListH));
}

TEST(ListView, TapOnARowsButtonClicksIt) {
    Store s;
    const Vec2 b = s.buyButton(2);
    s.h.tap(b.x, b.y);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"ended 2", "click 2"}));
}

TEST(ListView, DragFollowsTheFingerAndADragOverAButtonDoesNotClickIt) {
    Store s;
    const Vec2 b = s.buyButton(1);
    s.drag(b, b + Vec2(0, 200), 10, 0.5f, false);
    // Once past the threshold the container keeps up with the finger exactly.
    EXPECT_FLOAT_EQ(s.innerY(), kTopY + 200);
    EXPECT_TRUE(s.list->isDragging());
    s.h.touchUp(b.x, b.y + 200);
    // The list takes the touch over and the button is cancelled once; the later release adds
    // neither an end nor a click.
    EXPECT_EQ(s.journal, (std::vector<std::string>{"canceled 1"}));
    // The finger rested before lifting: no fling.
    s.h.advance(1);
    EXPECT_FLOAT_EQ(s.innerY(), kTopY + 200);
    EXPECT_TRUE(s.saw(ScrollView::EventType::SCROLLING_BEGAN));
    EXPECT_TRUE(s.saw(ScrollView::EventType::SCROLLING_ENDED));
}

TEST(ListView, SmallWobbleUnderTheThresholdStillClicks) {
    Store s;
    const Vec2 b = s.buyButton(0);
    // Two points short of the threshold the touch still belongs to the button, and the container
    // must not have moved at all.
    s.drag(b, b + Vec2(0, ScrollView::kDragThreshold - 2), 3, 0);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"ended 0", "click 0"}));
    EXPECT_FLOAT_EQ(s.innerY(), kTopY);
}

TEST(ListView, RowsScrolledOutOfTheViewTakeNoTouch) {
    Store s;
    // Row 7's button lies below the view's bottom edge.
    const Vec2 b = s.buyButton(7);
    // Row 7 lies at 230, so its button's centre is at 230 + 57.5 - 550 + 100 = -162.5. After
    // jumpToBottom the -550 falls away and the centre is at 387.5.
    ASSERT_LT(b.y, kListY);
    s.h.tap(b.x, b.y);
    EXPECT_TRUE(s.journal.empty());
    // Scrolled into view it works.
    s.list->jumpToBottom();
    const Vec2 shown = s.buyButton(7);
    ASSERT_GT(shown.y, kListY);
    s.h.tap(shown.x, shown.y);
    EXPECT_EQ(s.journal, (std::vector<std::string>{"ended 7", "click 7"}));
}

struct EndCase {
    const char* name;
    float dragBy;     // finger movement; positive scrolls toward the bottom
    float restingY;   // where the container settles
    ScrollView::EventType bounce;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndCase.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ListBounce : public ::testing::TestWithParam<EndCase> {};

TEST_P(ListBounce, PastAnEndItEasesBackOnTheFrameClock) {
    Store s;
    const EndCase& c = GetParam();
    if (c.dragBy > 0) s.list->jumpToBottom();
    const float start = s.innerY();
    const Vec2 from(270, 400);
    // Down at the top (or up at the bottom): 100 points past the end, at half
    // speed once past it.
    s.drag(from, from + Vec2(0, c.dragBy), 10, 0.5f, false);
    // The top case is pulled from -550 to -600, the bottom case from 0 to 50.
    EXPECT_FLOAT_EQ(s.innerY(), start + c.dragBy / 2);
    s.h.touchUp(from.x, from.y + c.dragBy);
    EXPECT_TRUE(s.saw(c.bounce));
    // The two waits bracket the ease: it must last longer than 0.1 s and be over by 0.35 s.
    s.h.advance(0.1f);
    EXPECT_NE(s.innerY(), c.restingY);  // still on the way
    s.h.advance(0.25f);
    EXPECT_FLOAT_EQ(s.innerY(), c.restingY);
    EXPECT_FALSE(s.list->isAutoScrolling());
    EXPECT_TRUE(s.saw(ScrollView::EventType::AUTOSCROLL_ENDED));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ListBounce,
    ::testing::Values(EndCase{"top", -100, kTopY, ScrollView::EventType::BOUNCE_TOP},
                      EndCase{"bottom", 100, 0, ScrollView::EventType::BOUNCE_BOTTOM}),
    testsupport::PrintedName());

TEST(ListView, WithoutBounceADragStopsAtTheEnd) {
    Store s;
    s.list->setBounceEnabled(false);
    s.drag(Vec2(270, 400), Vec2(270, 300), 10, 0.5f);
    EXPECT_FLOAT_EQ(s.innerY(), kTopY);
}

TEST(ListView, AFlingCarriesOnSlowingDownAndStopsInsideTheEnds) {
    Store s;
    // A quick 150-point flick: 15 points a frame.
    s.drag(Vec2(270, 300), Vec2(270, 450), 10, 0);
    // The flick leaves the container near -400, so the fling has room for the 100 points asked for
    // below before it meets the end at 0.
    const float released = s.innerY();
    std::vector<float> steps;
    float last = released;
    for (int f = 0; f < 30; ++f) {
        s.h.step(1);
        steps.push_back(s.innerY() - last);
        last = s.innerY();
    }
    EXPECT_GT(steps.front(), 0);
    // Equal steps are allowed, as when the list is at rest, and 1e-3 covers float rounding.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f) << i;
    s.h.advance(5);
    EXPECT_FALSE(s.list->isAutoScrolling());
    EXPECT_GT(s.innerY(), released + 100);
    EXPECT_LE(s.innerY(), 0);
    EXPECT_GE(s.innerY(), kTopY);
}

TEST(ListView, ScrollToBottomTakesItsTimeOnTheFrameClock) {
    Store s;
    s.list->scrollToBottom(1.0f, true);
    s.h.advance(0.5f);
    EXPECT_GT(s.innerY(), kTopY);
    EXPECT_LT(s.innerY(), 0);
    // This makes 1.05 s in all, a little over the second asked for, so frame rounding cannot leave
    // the scroll unfinished.
    s.h.advance(0.55f);
    EXPECT_FLOAT_EQ(s.innerY(), 0);
    EXPECT_TRUE(s.saw(ScrollView::EventType::SCROLL_TO_BOTTOM));
    s.list->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(s.innerY(), kTopY / 2);
    s.list->jumpToTop();
    EXPECT_FLOAT_EQ(s.innerY(), kTopY);
}

TEST(ListView, SelectionEventsNameTheTouchedRow) {
    Store s;
    std::vector<ListView::EventType> selection;
    // The lambda's parameter type picks the overload for selection events; the listener set by
    // Store takes the scroll events.
    s.list->addEventListener([&](Ref*, ListView::EventType e) { selection.push_back(e); });
    // x = 100 is left of the buy button, which spans 350 to 450, so the row itself gets the touch.
    const Vec2 row3 = s.list->getItem(3)->convertToWorldSpace(Vec2(100, kRowH / 2));
    s.h.tap(row3.x, row3.y);
    EXPECT_EQ(s.list->getCurSelectedIndex(), 3);
    EXPECT_EQ(selection, (std::vector<ListView::EventType>{ListView::EventType::ON_SELECTED_ITEM_START,
                                                            ListView::EventType::ON_SELECTED_ITEM_END}));
}

// --- the motion on its own ------------------------------------------------------------

TEST(ScrollPhysics, IsTheSameForTheSameInput) {
    auto run = [](float speedPerFrame) {
        ui::ScrollPhysics p;
        p.setBounds(Vec2(0, -1000), Vec2(0, 0));
        Vec2 pos(0, -500);
        // The motion is handed its time by the caller, which is why equal input can be compared
        // with plain equality below.
        double t = 0;
        p.press(t);
        for (int i = 0; i < 5; ++i) {
            t += 1.0 / 60;
            pos = p.drag(pos, Vec2(0, speedPerFrame), t);
        }
        // The loop below ends only when the motion reports rest, so a motion that never settled
        // would hang the test.
        p.release(pos, t);
        while (p.isMoving()) pos = p.step(pos, 1.0f / 60);
        return pos.y;
    };
    EXPECT_EQ(run(10), run(10));
    EXPECT_GT(run(20), run(10));
    EXPECT_LE(run(200), 0);  // a hard fling still rests at the end
}

}  // namespace
