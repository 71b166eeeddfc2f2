// Whole frames of small engine scenes against their golden pictures in
// tests/golden/ (GAMES_UPDATE_GOLDEN=1 rewrites them after a deliberate
// change of the look).
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;
using rendertest::arrowTexture;
using rendertest::discTexture;
using rendertest::solidTexture;

// The arrow comes back already added to its parent, so a caller can go on changing opacity, flips
// or colour before the scene runs. The picture is 80 x 100 before scaling, and children placed on
// it count in those unscaled points.
Sprite* arrow(Node* parent, Color4B body, Vec2 at, int z, float degrees, float scaleX, float scaleY) {
    auto texture = arrowTexture(80, 100, body);
    Sprite* s = Sprite::createWithTexture(texture.get());
    s->setPosition(at);
    s->setRotation(degrees);
    s->setScale(scaleX, scaleY);
    parent->addChild(s, z);
    return s;
}

TEST(RendererGolden, SpritesOnAColourLayerKeepTheirTransformsAndOrder) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 40, 70, 255)), -10);

    // Three overlapping arrows: z 2 over z 1 over z -1, whatever the order of adding.
    arrow(scene, Color4B(200, 40, 40, 255), Vec2(170, 720), 2, 30, 1.5f, 1.5f);
    // Unequal scales make this one 60 x 125 points, so a mix-up of the two axes would show in the
    // picture.
    arrow(scene, Color4B(40, 170, 60, 255), Vec2(250, 660), 1, 0, 0.75f, 1.25f);
    Sprite* faded = arrow(scene, Color4B(60, 90, 220, 255), Vec2(200, 800), -1, -45, 1, 1);
    // At z -1 the half-transparent arrow lies above the backdrop at -10 but under the other two,
    // so the backdrop shows through it and the other arrows stay undimmed by it.
    faded->setOpacity(128);

    // Mirrored and tinted, with a child that turns with it.
    Sprite* tinted = arrow(scene, Color4B::WHITE, Vec2(400, 520), 3, 90, 1, 1);
    tinted->setFlippedX(true);
    tinted->setColor(Color3B(255, 210, 60));
    Sprite* child = Sprite::createWithTexture(solidTexture(20, 20, Color4B(240, 120, 200, 255)).get());
    child->setPosition(Vec2(80, 100));  // the parent's top-right corner
    child->setRotation(45);
    tinted->addChild(child);

    // A scaled, turned group: the child sprite follows both transforms.
    Node* group = Node::create();
    group->setPosition(Vec2(150, 300));
    group->setRotation(15);
    group->setScale(2);
    scene->addChild(group);
    // Both transforms multiply: the local (20, 0) lies 40 points from the group's origin, turned
    // by 15 degrees, and the scales 2 and 0.5 cancel, leaving an arrow of 80 x 100 points.
    arrow(group, Color4B(250, 140, 30, 255), Vec2(20, 0), 0, 0, 0.5f, 0.5f);

    // A frame stored turned in its sheet shows upright, ignoring its anchor
    // for the position.
    auto sheet = arrowTexture(60, 90, Color4B(120, 60, 200, 255), true);
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet.get(), Rect(0, 0, 60, 90), true, Vec2::ZERO,
                                                        Size(60, 90));
    Sprite* packed = Sprite::createWithSpriteFrame(frame);
    packed->setIgnoreAnchorPointForPosition(true);
    // With the anchor ignored this is the bottom-left corner and not the centre, so the frame
    // should cover 380 to 440 across and 140 to 230 up.
    packed->setPosition(Vec2(380, 140));
    scene->addChild(packed);

    h.run(scene);
    EXPECT_MATCHES_GOLDEN(h, "sprites_transforms_order");
}

TEST(RendererGolden, ClippingByDrawNodeSpriteStencilsAndNesting) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(245, 240, 230, 255)), -10);

    // A checkerboard seen through a circle and a bar drawn by a draw node.
    DrawNode* hole = DrawNode::create();
    // The circle reaches down to y 570 and the bar below spans 560 to 600, so the two overlap. The
    // clip must show their union, with no seam where both have marked the stencil.
    hole->drawSolidCircle(Vec2(270, 700), 130, 0, 64, Color4F(1, 1, 1, 1));
    hole->drawSolidRect(Vec2(40, 560), Vec2(500, 600), Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(hole);
    scene->addChild(clip);
    auto checker = rendertest::paintTexture(32, 32, [](int x, int y) {
        // Cells are 8 texels wide, and the scale of 16 below turns them into squares of 128
        // points.
        return ((x / 8 + y / 8) % 2) ? Color4B(40, 90, 200, 255) : Color4B(250, 200, 40, 255);
    });
    Sprite* board = Sprite::createWithTexture(checker.get());
    board->setPosition(Vec2(270, 690));
    // The board becomes 512 points wide, which covers the circle and the bar even when turned by
    // 10 degrees. The outline in the picture is therefore the stencil's own, not the board's edge.
    board->setScale(16);
    board->setRotation(10);
    clip->addChild(board);

    // Inverted, with a soft disc as the stencil and an alpha threshold: a
    // red layer everywhere but where the disc is more than half opaque,
    // itself clipped by an outer rectangle.
    DrawNode* frame = DrawNode::create();
    frame->drawSolidRect(Vec2(60, 80), Vec2(480, 420), Color4F(1, 1, 1, 1));
    ClippingNode* outer = ClippingNode::create(frame);
    scene->addChild(outer);
    Sprite* disc = Sprite::createWithTexture(discTexture(200, Color4B::WHITE).get());
    // The 200-point disc spans 170 to 370 across and 150 to 350 up, well inside the outer
    // rectangle, so the hole is closed on all sides by red.
    disc->setPosition(Vec2(270, 250));
    ClippingNode* inner = ClippingNode::create(disc);
    inner->setInverted(true);
    inner->setAlphaThreshold(0.5f);
    outer->addChild(inner);
    // No size is given to the layer: what is seen of it is settled by the two clips alone, inside
    // the rectangle and outside the disc.
    inner->addChild(LayerColor::create(Color4B(200, 30, 40, 255)));

    h.run(scene);
    EXPECT_MATCHES_GOLDEN(h, "clipping");
}

TEST(RendererGolden, AdditiveParticlesOverASprite) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 10, 25, 255)), -10);
    Sprite* block = Sprite::createWithTexture(solidTexture(200, 200, Color4B(90, 60, 140, 255)).get());
    block->setPosition(Vec2(270, 480));
    scene->addChild(block);

    ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(120);
    // The life, angle, speed and size variances draw random numbers. A fixed seed makes them
    // repeat, without which no two runs would match one golden picture.
    sparks->setRandomSeed(7);
    sparks->setTexture(ParticleSystem::getDefaultTexture());
    sparks->setBlendAdditive(true);
    sparks->setDuration(ParticleSystem::DURATION_INFINITY);
    // At 120 a second, one second of emission comes to about the limit of 120 particles, while
    // lives of 0.8 to 1.2 seconds let the earliest ones die just before the picture is taken.
    sparks->setEmissionRate(120);
    sparks->setLife(1.0f);
    sparks->setLifeVar(0.2f);
    sparks->setAngle(90);
    sparks->setAngleVar(40);
    sparks->setSpeed(160);
    sparks->setSpeedVar(30);
    // Gravity bends the paths: a spark shot straight up at 160 has risen 160 - 60 = 100 points
    // after one second, from y 440 to 540, still over the block that ends at 580.
    sparks->setGravity(Vec2(0, -120));
    sparks->setStartSize(36);
    sparks->setStartSizeVar(8);
    sparks->setEndSize(12);
    sparks->setStartColor(Color4F(1.0f, 0.6f, 0.2f, 0.9f));
    sparks->setEndColor(Color4F(0.4f, 0.2f, 1.0f, 0.2f));
    sparks->setPosition(Vec2(270, 440));
    scene->addChild(sparks);

    h.run(scene);
    // The particles' places, sizes and colours depend on their age, so the golden picture belongs
    // to exactly this advance. Changing it means rewriting the picture.
    h.advance(1.0f);
    EXPECT_MATCHES_GOLDEN(h, "particles_additive");
}

TEST(RendererGolden, NineSliceBubbleWithAText) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(70, 110, 80, 255)), -10);

    Label* text = Label::createWithSystemFont("网络不可用，请检查网络设置", "", 24);
    ASSERT_NE(text, nullptr);
    text->setTextColor(Color4B(90, 50, 20, 255));
    Scale9Sprite* bubble = Scale9Sprite::create("public/GameTipsBg.png", Rect::ZERO, Rect(16, 16, 36, 36));
    ASSERT_NE(bubble, nullptr);
    // The bubble is sized from the measured text, so the label has to exist first. With the text
    // centred, the extra 40 x 32 leaves 20 points at each side and 16 above and below.
    bubble->setPreferredSize(text->getContentSize() + Size(40, 32));
    bubble->setPosition(Vec2(270, 480));
    // A child's position counts from the bubble's bottom-left corner, so half the content size
    // centres it. Read the size only after the preferred size is set, or the text lands by the old
    // one.
    text->setPosition(Vec2(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2));
    bubble->addChild(text);
    bubble->setCascadeOpacityEnabled(true);
    scene->addChild(bubble);

    // The same bubble larger, half faded, its text with a shadow.
    Label* big = Label::createWithSystemFont("金币 +100", "", 40);
    big->setTextColor(Color4B(255, 255, 255, 255));
    big->enableShadow(Color4B(0, 0, 0, 200), Size(3, -3));
    Scale9Sprite* panel = Scale9Sprite::create("public/GameTipsBg.png", Rect::ZERO, Rect(16, 16, 36, 36));
    panel->setPreferredSize(Size(360, 140));
    panel->setPosition(Vec2(270, 700));
    panel->setColor(Color3B(120, 170, 255));
    // Needed for the opacity set on the panel to reach the label and its shadow. 160 of 255 leaves
    // about 63 percent of each.
    panel->setCascadeOpacityEnabled(true);
    big->setPosition(Vec2(180, 70));
    panel->addChild(big);
    panel->setOpacity(160);
    scene->addChild(panel);

    h.run(scene);
    EXPECT_MATCHES_GOLDEN(h, "toast_bubble");
}

TEST(RendererGolden, CharacterMapAndBitmapFontLabels) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 40, 255)), -10);

    // Cells are 27 x 36 and the first one stands for '0', so a character's cell is its code less
    // that of '0': '7' takes the eighth cell.
    Label* digits = Label::createWithCharMap("level/00-9.png", 27, 36, '0');
    ASSERT_NE(digits, nullptr);
    digits->setString("0123456789");
    digits->setPosition(Vec2(270, 760));
    scene->addChild(digits);

    Label* turned = Label::createWithCharMap("level/00-9.png", 27, 36, '0');
    turned->setString("2048");
    turned->setPosition(Vec2(270, 560));
    // Each cell grows to 43.2 x 57.6 points and is turned as well, so these digits are resampled,
    // unlike the unscaled row above.
    turned->setScale(1.6f);
    turned->setRotation(-12);
    turned->setColor(Color3B(255, 200, 80));
    scene->addChild(turned);

    Label* score = Label::createWithBMFont("fonts/score.fnt", "得分: 1234");
    ASSERT_NE(score, nullptr);
    score->setPosition(Vec2(270, 340));
    scene->addChild(score);

    h.run(scene);
    EXPECT_MATCHES_GOLDEN(h, "charmap_labels");
}

TEST(RendererGolden, DrawNodeShapesAndProgressTimers) {
    engine::testing::Harness h;
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(250, 250, 250, 255)), -10);

    DrawNode* d = DrawNode::create();
    d->drawDot(Vec2(90, 880), 30, Color4F(0.9f, 0.2f, 0.2f, 1));
    d->drawSegment(Vec2(160, 850), Vec2(460, 910), 12, Color4F(0.2f, 0.5f, 0.9f, 0.6f));
    // The points run to every second tip of the star, so the outline crosses itself and the fill
    // has to cope with a polygon that is not convex.
    const Vec2 star[5] = {Vec2(120, 640), Vec2(200, 800), Vec2(280, 640), Vec2(100, 740), Vec2(300, 740)};
    d->drawPolygon(star, 5, Color4F(1, 0.8f, 0.1f, 1), 3, Color4F(0.4f, 0.2f, 0, 1));
    // The last point leads back across the earlier strokes. Drawn at half opacity, the line shows
    // in the picture how its crossings are blended.
    const Vec2 zigzag[6] = {Vec2(340, 640), Vec2(380, 800), Vec2(420, 650), Vec2(460, 800), Vec2(500, 640),
                            Vec2(340, 700)};
    // The width is state kept by the node for the shapes drawn after it, so it is set before the
    // zigzag and put back to 2 before the circle.
    d->setLineWidth(10);
    d->drawPoly(zigzag, 6, false, Color4F(0.1f, 0.6f, 0.3f, 0.5f));
    d->setLineWidth(2);
    d->drawCircle(Vec2(270, 520), 70, 0, 48, true, Color4F(0, 0, 0, 1));
    d->drawQuadBezier(Vec2(40, 420), Vec2(270, 620), Vec2(500, 420), 30, Color4F(0.6f, 0.1f, 0.7f, 1));
    scene->addChild(d);

    auto disc = discTexture(160, Color4B(60, 160, 230, 255));
    ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(disc.get()));
    radial->setType(ProgressTimer::Type::RADIAL);
    // The pie covers 0.65 x 360 = 234 degrees of the disc.
    radial->setPercentage(65);
    radial->setPosition(Vec2(150, 220));
    scene->addChild(radial);

    ProgressTimer* bar = ProgressTimer::create(
        Sprite::createWithTexture(arrowTexture(200, 60, Color4B(230, 90, 60, 255)).get()));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    // With the midpoint on the left edge and change along x only, 40 percent shows the left 80 of
    // the arrow's 200 points at full height, from x 290 to 370.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(40);
    bar->setPosition(Vec2(390, 220));
    scene->addChild(bar);

    h.run(scene);
    EXPECT_MATCHES_GOLDEN(h, "drawnode_progress");
}

}  // namespace
