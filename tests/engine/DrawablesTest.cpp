/*
 * Checks nine-slice sprites, draw nodes, clipping nodes, progress timers and render textures by
 * reading back the geometry, flags and pixels they hold, without showing a picture. Most tests are
 * table-driven: a case struct carries the inputs and the expected rectangles, areas or
 * percentages, and one test body runs once per case. The Harness comes first in each test body,
 * before a node is created. Where actions, draws or enter and exit matter, the test runs a scene
 * in the Harness, and step moves it forward.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ProgressActions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;
using engine::testing::Harness;

// The EXPECT macros do not stop the test, so one failure reports each side that is off. The
// tolerance absorbs float rounding, for instance in thirds such as 68 / 3.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// --- nine-slice -----------------------------------------------------------------------

struct NineSliceCase {
    // Also becomes the last part of the gtest test name, so it must be unique in the table and
    // hold nothing but letters, digits and underscores.
    const char* name;
    Size preferred;
    // Destination columns (left, centre, right widths) and rows (bottom,
    // centre, top heights).
    float cols[3];
    // Each array adds up to the preferred size along its axis: for Toast, 16 + 168 + 16 = 200
    // across and 16 + 28 + 16 = 60 up.
    float rows[3];
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const NineSliceCase& c, std::ostream* os) { *os << c.name; }

class NineSlice : public ::testing::TestWithParam<NineSliceCase> {};

TEST_P(NineSlice, CornersKeepTheirSizeAndTheCentreStretches) {
    Harness h;
    const NineSliceCase& c = GetParam();
    // The toast bubble: 68 x 68 with the inner rectangle (16, 16, 36, 36).
    Scale9Sprite* s = Scale9Sprite::create("public/GameTipsBg.png", Rect(0, 0, 68, 68), Rect(16, 16, 36, 36));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(68, 68));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPreferredSize(c.preferred);
    EXPECT_EQ(s->getContentSize(), c.preferred);
    EXPECT_EQ(s->getPreferredSize(), c.preferred);

    // Slices are stored row by row from the bottom left, so index 0 is the bottom-left corner, 4
    // the centre and 6 the top-left corner.
    const auto& slices = s->getSlices();
    // One array serves both columns and rows because the picture is square with equal insets: 16 +
    // 36 + 16 = 68.
    const float srcSide[3] = {16, 36, 16};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const auto& slice = slices[row * 3 + col];
            const std::string what = c.name + std::string(" slice ") + std::to_string(row * 3 + col);
            float x = 0, y = 0, sx = 0, sy = 0;
            // Offsets are the sums of the columns or rows before this one. For Toast slice 2 (row
            // 0, column 2) x is 16 + 168 = 184 and sx is 16 + 36 = 52; y is 0, while sy is 16 + 36
            // = 52. So the slice goes to (184, 0, 16, 16) and reads (52, 52, 16, 16).
            for (int i = 0; i < col; ++i) x += c.cols[i], sx += srcSide[i];
            for (int i = 0; i < row; ++i) y += c.rows[i];
            // Source rows run from the picture's top: the bottom row is its last.
            for (int i = 2; i > row; --i) sy += srcSide[i];
            expectRect(slice.dest, Rect(x, y, c.cols[col], c.rows[row]), what + " dest");
            expectRect(slice.source, Rect(sx, sy, srcSide[col], srcSide[row]), what + " source");
        }
    }
}

// Own is the picture's own size, so nothing is scaled. In Tiny the two 16-wide corners need 32 but
// have 16, so each becomes 8; in height 8 / 32 turns 16 into 4. The source rectangles stay the
// same for each size, so only the destination shrinks.
INSTANTIATE_TEST_SUITE_P(
    Sizes, NineSlice,
    ::testing::Values(NineSliceCase{"Toast", Size(200, 60), {16, 168, 16}, {16, 28, 16}},
                      NineSliceCase{"Own", Size(68, 68), {16, 36, 16}, {16, 36, 16}},
                      NineSliceCase{"Tall", Size(40, 300), {16, 8, 16}, {16, 268, 16}},
                      // Smaller than both corners: they shrink, the centre goes.
                      NineSliceCase{"Tiny", Size(16, 8), {8, 0, 8}, {4, 0, 4}}),
    [](const ::testing::TestParamInfo<NineSliceCase>& info) { return std::string(info.param.name); });

// Shares its suite name with the parameterised tests without a clash, because gtest registers
// those under the prefix "Sizes/".
TEST(NineSlice, InsetsAreSetOneByOneClampedAndDrawnAsQuads) {
    Harness h;
    Scale9Sprite* s = Scale9Sprite::create("public/GameTipsBg.png");
    ASSERT_NE(s, nullptr);
    // No inner rectangle given: the middle third.
    expectRect(s->getCapInsets(), Rect(68.0f / 3, 68.0f / 3, 68.0f / 3, 68.0f / 3), "thirds");
    s->setCapInsets(Rect(16, 16, 36, 36));
    // Each single setter moves one edge and leaves the opposite one in place. With left 10 the
    // right edge stays at 52, so the width is 42. The rectangle's y counts from the picture's top,
    // so bottom 20 keeps y at 16 and ends the rectangle at 68 - 20 = 48, a height of 32.
    s->setInsetLeft(10);
    s->setInsetBottom(20);
    expectRect(s->getCapInsets(), Rect(10, 16, 42, 32), "one by one");
    EXPECT_FLOAT_EQ(s->getInsetRight(), 16);
    EXPECT_FLOAT_EQ(s->getInsetTop(), 16);

    // Emptied first so that the "clamped" message can come only from the call below.
    h.clearLog();
    // Across, -5 to 95 is cut to 0 to 68. Down, 10 to 30 already fits and stays as it is.
    s->setCapInsets(Rect(-5, 10, 100, 20));
    EXPECT_TRUE(h.logContains("clamped"));
    expectRect(s->getCapInsets(), Rect(0, 10, 68, 20), "clamped");

    // The clamped rectangle is still in force here, so the 16-wide corners must be set again
    // before the quads are compared.
    s->setCapInsets(Rect(16, 16, 36, 36));
    s->setPreferredSize(Size(200, 60));
    s->setOpacity(100);
    const auto quads = s->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    // The top-left corner samples the picture's top-left 16 x 16.
    const SpriteQuad& topLeft = quads[Scale9Sprite::TOP_LEFT];
    // Positions count upward from the bottom of the node, so the top edge is at the preferred
    // height, 60. Texture coordinates count downward from the picture's top, so the same corner
    // starts at 0 and ends at 16 / 68.
    EXPECT_EQ(topLeft.tl.position, Vec2(0, 60));
    EXPECT_TRUE(topLeft.tl.texCoord.fuzzyEquals(Vec2(0, 0), 1e-6f));
    EXPECT_TRUE(topLeft.br.texCoord.fuzzyEquals(Vec2(16.0f / 68, 16.0f / 68), 1e-6f));
    EXPECT_EQ(topLeft.tl.color.a, 100);
}

// --- draw node ------------------------------------------------------------------------

struct DrawCase {
    const char* name;
    // A function rather than a single shape, so that one case can make several calls on the same
    // node.
    std::function<void(DrawNode*)> draw;
    // In the order of the calls, since the comparison is by position. A call may add more than one
    // primitive: the circle with a line to its centre gives a polyline and a line.
    std::vector<DrawPrimitive::Kind> kinds;
    // Takes in the thickness of lines and borders, not just the points passed in.
    Rect bounds;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class DrawNodeShapes : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawNodeShapes, AreKeptWithTheirBounds) {
    Harness h;
    const DrawCase& c = GetParam();
    DrawNode* d = DrawNode::create();
    ASSERT_NE(d, nullptr);
    // The default width matters to the cases below: LineUsesTheLineWidth grows by half of it, 1,
    // on each side, so a line from (0, 0) to (0, 50) has the bounds (-1, -1, 2, 52).
    EXPECT_FLOAT_EQ(d->getLineWidth(), 2);
    c.draw(d);
    std::vector<DrawPrimitive::Kind> kinds;
    for (const auto& p : d->getPrimitives()) kinds.push_back(p.kind);
    EXPECT_EQ(kinds, c.kinds);
    expectRect(d->getPrimitivesBounds(), c.bounds, c.name);
    // Drawing does not give the node a size. Code that needs the extent has to ask for the
    // primitives' bounds.
    EXPECT_EQ(d->getContentSize(), Size::ZERO);
    d->clear();
    EXPECT_TRUE(d->getPrimitives().empty());
    EXPECT_EQ(d->getPrimitivesBounds(), Rect::ZERO);
}

const Vec2 kSquare[4] = {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100), Vec2(0, 100)};

// Segments grow by their radius: 3 on each side turns 100 into 106. Borders and outlines grow by
// half their width, so the polygon with border 2 is 102 wide and the circle of radius 10 spans 22.
// Four circle points starting at angle 0 lie on the axes, so the bounds reach the full radius. The
// stretched circle runs from 50 - 20 to 50 + 20 across and from 50 - 10 to 50 + 10 up.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DrawNodeShapes,
    ::testing::Values(
        DrawCase{"Dot", [](DrawNode* d) { d->drawDot(Vec2(10, 20), 5, Color4F::RED); },
                 {DrawPrimitive::Kind::DOT}, Rect(5, 15, 10, 10)},
        DrawCase{"Segment", [](DrawNode* d) { d->drawSegment(Vec2(0, 0), Vec2(100, 0), 3, Color4F::GREEN); },
                 {DrawPrimitive::Kind::SEGMENT}, Rect(-3, -3, 106, 6)},
        DrawCase{"LineUsesTheLineWidth", [](DrawNode* d) { d->drawLine(Vec2(0, 0), Vec2(0, 50), Color4F::WHITE); },
                 {DrawPrimitive::Kind::LINE}, Rect(-1, -1, 2, 52)},
        DrawCase{"SolidRect", [](DrawNode* d) { d->drawSolidRect(Vec2(0, 0), Vec2(500, 580), Color4F::WHITE); },
                 {DrawPrimitive::Kind::POLYGON}, Rect(0, 0, 500, 580)},
        DrawCase{"BorderedPolygon",
                 [](DrawNode* d) { d->drawPolygon(kSquare, 4, Color4F::BLUE, 2, Color4F::WHITE); },
                 {DrawPrimitive::Kind::POLYGON}, Rect(-1, -1, 102, 102)},
        DrawCase{"CircleWithLineToCentre",
                 [](DrawNode* d) { d->drawCircle(Vec2(0, 0), 10, 0, 4, true, Color4F::RED); },
                 {DrawPrimitive::Kind::POLYLINE, DrawPrimitive::Kind::LINE}, Rect(-11, -11, 22, 22)},
        DrawCase{"SolidCircleStretched",
                 [](DrawNode* d) { d->drawSolidCircle(Vec2(50, 50), 10, 0, 4, 2, 1, Color4F::RED); },
                 {DrawPrimitive::Kind::POLYGON}, Rect(30, 40, 40, 20)},
        DrawCase{"TooFewPointsAreIgnored",
                 [](DrawNode* d) {
                     // Two points, a null array and zero segments must each add nothing. The dot
                     // that follows shows that the node still accepts shapes, and the bounds (0,
                     // 0, 2, 2) are those of the dot alone.
                     d->drawPolygon(kSquare, 2, Color4F::BLUE, 0, Color4F::WHITE);
                     d->drawSolidPoly(nullptr, 4, Color4F::BLUE);
                     d->drawSolidCircle(Vec2(0, 0), 10, 0, 0, Color4F::RED);
                     d->drawDot(Vec2(1, 1), 1, Color4F::RED);
                 },
                 {DrawPrimitive::Kind::DOT}, Rect(0, 0, 2, 2)}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// --- clipping -------------------------------------------------------------------------

// Records the flags of every draw.
class FlagRecorder : public Node {
public:
    // The node comes back autoreleased, so it lasts only if something retains it: a parent, the
    // clipping node or a RefPtr.
    static FlagRecorder* create() {
        auto* n = new FlagRecorder();
        n->init();
        n->autorelease();
        return n;
    }
    // Adds one entry per draw, so the length of the list is the number of draws. The renderer is
    // not touched.
    void draw(Renderer*, const AffineTransform&, uint32_t flags) override { flags_.push_back(flags); }
    std::vector<uint32_t> flags_;
};

TEST(ClippingNode, StencilFollowsTheLifeCycleAndIsVisitedForTheMaskOnly) {
    Harness h;
    Scene* scene = Scene::create();
    h.run(scene);
    FlagRecorder* stencil = FlagRecorder::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    // Read after they leave the tree below.
    engine::RefPtr<Node> keepStencil(stencil), keepClip(clip);
    FlagRecorder* content = FlagRecorder::create();
    clip->addChild(content);
    // The stencil is held beside the children, not among them: it is not counted and has no
    // parent. The clipping node therefore has to pass enter and exit on to it, which the checks
    // below follow.
    EXPECT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_EQ(stencil->getParent(), nullptr);
    EXPECT_FALSE(stencil->isRunning());

    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    // One step draws one frame. Each recorder must be drawn exactly once, the stencil with the
    // STENCIL_VISIT bit and the content without it; a second entry would mean that a node was
    // drawn in both passes.
    h.step(1);
    ASSERT_EQ(stencil->flags_.size(), 1u);
    EXPECT_NE(stencil->flags_[0] & ClippingNode::STENCIL_VISIT, 0u);
    ASSERT_EQ(content->flags_.size(), 1u);
    EXPECT_EQ(content->flags_[0] & ClippingNode::STENCIL_VISIT, 0u);

    // A new stencil while running: the old one leaves, the new one enters.
    DrawNode* box = DrawNode::create();
    box->drawPolygon(kSquare, 4, Color4F::WHITE, 2, Color4F::WHITE);
    clip->setStencil(box);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(box->isRunning());
    // Leaving the tree has to reach the stencil set last, not the one given to create.
    clip->removeFromParent();
    EXPECT_FALSE(box->isRunning());

    // The threshold is held in the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
    clip->setAlphaThreshold(3);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1);
    clip->setAlphaThreshold(-1);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
    clip->setInverted(true);
    EXPECT_TRUE(clip->isInverted());
}

// --- progress timer -------------------------------------------------------------------

float polygonArea(const std::vector<Vec2>& p) {
    // Shoelace formula: the cross products of neighbouring corners add up to twice the signed
    // area, and the modulo joins the last corner to the first. The unit square gives 0 + 1 + 1 + 0
    // = 2, so 1. The absolute value makes the winding direction irrelevant, and an empty polygon
    // gives 0.
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) twice += p[i].cross(p[(i + 1) % p.size()]);
    return std::fabs(twice) / 2;
}

Rect polygonBounds(const std::vector<Vec2>& p) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& v : p) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    // With no points the limits still hold their start values and would give a rectangle of
    // negative size, so the empty shape is answered apart. RadialNone depends on this.
    return p.empty() ? Rect::ZERO : Rect(x0, y0, x1 - x0, y1 - y0);
}

struct ProgressCase {
    const char* name;
    ProgressTimer::Type type;
    float percentage;
    bool reverse;
    // A fraction of the picture: the centre of the sweep for RADIAL, the point the bar grows from
    // for BAR.
    Vec2 midpoint;
    // How far the percentage acts on each axis of a bar. An axis with rate 0 stays full, so (1, 0)
    // at 30 percent shows 0.3 of the width and the whole height.
    Vec2 rate;
    float area;  // of the unit picture
    Rect bounds;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class ProgressShape : public ::testing::TestWithParam<ProgressCase> {};

// Area and bounds are checked together because neither is enough alone: RadialEighth and
// RadialQuarterIsTopRight have the same bounds, but areas of 0.125 and 0.25.
TEST_P(ProgressShape, ShowsThePartThePercentageAsks) {
    Harness h;
    const ProgressCase& c = GetParam();
    ProgressTimer* p = ProgressTimer::create(Sprite::create("level/button1.png"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(100, 100));
    p->setType(c.type);
    p->setReverseDirection(c.reverse);
    p->setMidpoint(c.midpoint);
    p->setBarChangeRate(c.rate);
    p->setPercentage(c.percentage);
    const auto shape = p->getShownPolygon();
    EXPECT_NEAR(polygonArea(shape), c.area, 1e-4) << c.name;
    expectRect(polygonBounds(shape), c.bounds, c.name);

    // The triangles cover the same part of the picture in node space.
    const auto triangles = p->getTriangles();
    // An assertion rather than an expectation, because the loop reads three vertices at a time and
    // would run past the end on a leftover one.
    ASSERT_EQ(triangles.size() % 3, 0u);
    float area = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        area += polygonArea({triangles[i].position, triangles[i + 1].position, triangles[i + 2].position});
    // The unit area is scaled by the 100 x 100 node, so a quarter is 2500. Overlapping triangles
    // would be counted twice and make the sum too large.
    EXPECT_NEAR(area, c.area * 100 * 100, 0.1) << c.name;
}

const Vec2 kMid(0.5f, 0.5f);
// The sweep starts at the top centre and runs clockwise, or the other way when reversed. An eighth
// ends at the corner (1, 1), which gives a triangle of 0.5 x 0.5 / 2 = 0.125. Three quarters
// already touch all four sides, hence the full bounds. A reversed bar grows from the mirrored
// point, so 30 percent starts at x = 0.7. Growing both ways at 50 percent gives 0.5 x 0.5 = 0.25.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProgressShape,
    ::testing::Values(
        ProgressCase{"RadialNone", ProgressTimer::Type::RADIAL, 0, false, kMid, Vec2(1, 1), 0, Rect::ZERO},
        ProgressCase{"RadialQuarterIsTopRight", ProgressTimer::Type::RADIAL, 25, false, kMid, Vec2(1, 1), 0.25f,
                     Rect(0.5f, 0.5f, 0.5f, 0.5f)},
        ProgressCase{"RadialEighth", ProgressTimer::Type::RADIAL, 12.5f, false, kMid, Vec2(1, 1), 0.125f,
                     Rect(0.5f, 0.5f, 0.5f, 0.5f)},
        ProgressCase{"RadialReversedQuarterIsTopLeft", ProgressTimer::Type::RADIAL, 25, true, kMid, Vec2(1, 1),
                     0.25f, Rect(0, 0.5f, 0.5f, 0.5f)},
        ProgressCase{"RadialThreeQuarters", ProgressTimer::Type::RADIAL, 75, false, kMid, Vec2(1, 1), 0.75f,
                     Rect(0, 0, 1, 1)},
        ProgressCase{"RadialFull", ProgressTimer::Type::RADIAL, 100, false, kMid, Vec2(1, 1), 1, Rect(0, 0, 1, 1)},
        ProgressCase{"RadialClampedAbove", ProgressTimer::Type::RADIAL, 250, false, kMid, Vec2(1, 1), 1,
                     Rect(0, 0, 1, 1)},
        ProgressCase{"BarFromTheLeft", ProgressTimer::Type::BAR, 30, false, Vec2(0, 0.5f), Vec2(1, 0), 0.3f,
                     Rect(0, 0, 0.3f, 1)},
        ProgressCase{"BarFromTheRightWhenReversed", ProgressTimer::Type::BAR, 30, true, Vec2(0, 0.5f), Vec2(1, 0),
                     0.3f, Rect(0.7f, 0, 0.3f, 1)},
        ProgressCase{"BarUpward", ProgressTimer::Type::BAR, 50, false, Vec2(0.5f, 0), Vec2(0, 1), 0.5f,
                     Rect(0, 0, 1, 0.5f)},
        ProgressCase{"BarBothWaysFromTheCentre", ProgressTimer::Type::BAR, 50, false, kMid, Vec2(1, 1), 0.25f,
                     Rect(0.25f, 0.25f, 0.5f, 0.5f)}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

struct ProgressActionCase {
    const char* name;
    float start;
    // A factory, so that the action is created inside the test, after the Harness, and not while
    // the table is built.
    std::function<FiniteTimeAction*()> make;
    // Steps count from the start of the action and must ascend, as the loop advances by the
    // difference between neighbours. The last one must lie at or past the end of the action.
    std::vector<std::pair<int, float>> expected;  // (step, percentage)
};
void PrintTo(const ProgressActionCase& c, std::ostream* os) { *os << c.name; }

class ProgressActions : public ::testing::TestWithParam<ProgressActionCase> {};

TEST_P(ProgressActions, MoveThePercentageOverTheirDuration) {
    Harness h;
    const ProgressActionCase& c = GetParam();
    Scene* scene = Scene::create();
    h.run(scene);
    ProgressTimer* p = ProgressTimer::create(Sprite::create("level/button1.png"));
    scene->addChild(p);
    p->setPercentage(c.start);
    p->runAction(c.make());
    int step = 0;
    for (const auto& e : c.expected) {
        // Turns the absolute step into the steps still to go: after 15, the entry 30 advances by
        // 15 more.
        h.step(e.first - step);
        step = e.first;
        EXPECT_NEAR(p->getPercentage(), e.second, 1e-3) << c.name << " at step " << step;
    }
    // A finished action has to be taken off its node.
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
}

// A second is 60 steps. ToFromWhereItIs covers 80 percent points from 20, so step 15 is a quarter
// of the way: 20 + 20 = 40. Step 61 shows that the value stays after the end. FromTo ignores the
// start of 70 and loses 100 / 30 per step over its 30 steps; reversed, it swaps its two ends.
INSTANTIATE_TEST_SUITE_P(
    Actions, ProgressActions,
    ::testing::Values(
        ProgressActionCase{"ToFromWhereItIs", 20, [] { return ProgressTo::create(1, 100); },
                           {{15, 40}, {30, 60}, {60, 100}, {61, 100}}},
        ProgressActionCase{"FromTo", 70, [] { return ProgressFromTo::create(0.5f, 100, 0); },
                           {{1, 100 - 100.0f / 30}, {15, 50}, {30, 0}}},
        ProgressActionCase{"FromToReversed", 70, [] { return ProgressFromTo::create(0.5f, 100, 0)->reverse(); },
                           {{15, 50}, {30, 100}}}),
    [](const ::testing::TestParamInfo<ProgressActionCase>& info) { return std::string(info.param.name); });

// --- render texture -------------------------------------------------------------------

struct RenderSizeCase {
    int width, height;
};
// The table below has no name generator, so gtest numbers its cases and this text is what tells
// them apart.
void PrintTo(const RenderSizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class RenderTextureSize : public ::testing::TestWithParam<RenderSizeCase> {};

TEST_P(RenderTextureSize, ItsSpriteHasTheSizeAsked) {
    Harness h;
    const RenderSizeCase& c = GetParam();
    RenderTexture* rt = RenderTexture::create(c.width, c.height);
    ASSERT_NE(rt, nullptr);
    Sprite* s = rt->getSprite();
    ASSERT_NE(s, nullptr);
    const Size size(static_cast<float>(c.width), static_cast<float>(c.height));
    EXPECT_EQ(s->getContentSize(), size);
    EXPECT_EQ(rt->getContentSize(), size);
    ASSERT_NE(s->getTexture(), nullptr);
    // The texture has exactly the size asked, with no rounding up to a power of two, even for 540
    // x 960.
    EXPECT_EQ(s->getTexture()->getPixelsWide(), c.width);
    EXPECT_EQ(s->getTexture()->getPixelsHigh(), c.height);
    // The stored rows start with the picture's bottom row, so the sprite has to flip them to show
    // the picture upright.
    EXPECT_TRUE(s->isFlippedY());
    // Headless, nothing draws into it: it stays transparent.
    rt->begin();
    Sprite* drawn = Sprite::create("level/button1.png");
    drawn->visit(nullptr, AffineTransform::IDENTITY, 0);
    rt->end();
    EXPECT_EQ(s->getTexture()->getPixel(0, 0), Color4B(0, 0, 0, 0));
    // The opposite corner shows that the size holds to the last pixel. For 1 x 1 it is the same
    // pixel as above.
    EXPECT_EQ(s->getTexture()->getPixel(c.width - 1, c.height - 1), Color4B(0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderTextureSize,
                         ::testing::Values(RenderSizeCase{540, 960}, RenderSizeCase{1, 1}, RenderSizeCase{300, 20}));

TEST(RenderTexture, ClearsTargetsNestAndBadSizesAreRefused) {
    Harness h;
    RenderTexture* outer = RenderTexture::create(4, 4);
    RenderTexture* inner = RenderTexture::create(2, 2);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(RenderTexture::getCurrentTarget(), nullptr);
    // Targets nest: begin makes a texture the current target, and end gives the place back to the
    // one before it. The clear colour is stored as 0.5 x 255 = 127.5, rounded to 128, for the
    // alpha and for the full red multiplied by it.
    outer->beginWithClear(1, 0, 0, 0.5f);
    inner->begin();
    EXPECT_EQ(RenderTexture::getCurrentTarget(), inner);
    inner->end();
    EXPECT_EQ(RenderTexture::getCurrentTarget(), outer);
    EXPECT_TRUE(outer->isDrawing());
    outer->end();
    EXPECT_EQ(RenderTexture::getCurrentTarget(), nullptr);
    // Stored multiplied by alpha, in the texture the sprite shows.
    EXPECT_EQ(outer->getSprite()->getTexture()->getPixel(3, 3), Color4B(128, 0, 0, 128));
    EXPECT_TRUE(outer->getSprite()->getTexture()->hasPremultipliedAlpha());

    // Saved upright: the stored first row is the picture's bottom row.
    outer->getImage()->setPixel(0, 0, Color4B(0, 0, 255, 255));
    outer->updateTexture();
    ASSERT_TRUE(outer->saveToFile("snapshot.png"));
    Image* saved = Image::createWithFile(h.writablePath() + "snapshot.png");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getWidth(), 4);
    EXPECT_EQ(saved->getPixel(0, 3), Color4B(0, 0, 255, 255));
    // Saving divides the colour by its alpha again: the stored red of 128 at alpha 128 comes back
    // as 255. The blue pixel is opaque and so unchanged.
    EXPECT_EQ(saved->getPixel(0, 0), Color4B(255, 0, 0, 128));
    // A name that leads out of the writable folder makes the call return false.
    EXPECT_FALSE(outer->saveToFile("../outside.png"));

    // The inner texture has already ended, so this call has no begin to close; it is logged and
    // does not stop the program.
    inner->end();
    EXPECT_TRUE(h.logContains("end without a matching begin"));
    // Zero, negative and oversized sides. The log is emptied in each round, so each size has to
    // produce its own message.
    for (auto size : {std::pair<int, int>{0, 10}, {10, -1}, {100000, 10}}) {
        h.clearLog();
        EXPECT_EQ(RenderTexture::create(size.first, size.second), nullptr);
        EXPECT_TRUE(h.logContains("refused"));
    }
}

}  // namespace
