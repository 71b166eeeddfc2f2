// The renderer's pixels: blending, placement, seams, exact copies, clipping,
// render textures, transitions and the director's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Transition.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Layout.h"

namespace {

using namespace engine;
using rendertest::at;
using rendertest::near;
using rendertest::paintTexture;
using rendertest::solidTexture;
using Harness = engine::testing::Harness;

// Used in failure messages. std::to_string promotes the 8-bit channels to int, so they print as
// numbers and not as characters.
std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Painted pixels' bounds in design points: x0, y0, x1, y1 (ends excluded).
struct Bounds {
    // The box starts inside out, so the first painted pixel replaces all four ends. If nothing is
    // painted it keeps these values, which is how the off-screen case can expect a plain Bounds().
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};

// Image rows run from the top and design points from the bottom, hence the flip: in a frame of 64
// rows, row 0 is y 63. One pixel is taken as one design point.
Bounds paintedBounds(const Image& frame, const Color4B& background) {
    Bounds b;
    const int h = frame.getHeight();
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            // The comparison is exact, so even a faintly blended edge pixel widens the bounds.
            if (frame.getPixel(x, row) == background) continue;
            const int y = h - 1 - row;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
            b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
        }
    }
    return b;
}

// The z of -100 keeps the backdrop beneath what the tests add, whether they add it before or after
// with the default order.
Scene* sceneWithBackground(const Color4B& color) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(color), -100);
    return scene;
}

TEST(Renderer, BlendsTintsAndFadesAsTheBlendFunctionSays) {
    struct Case {
        const char* name;
        Color4B background;
        Color4B texel;  // straight
        bool premultipliedTexture;
        Color4B tint;
        BlendFunc blend;
        Color4B expected;  // premultiplied frame pixel
    };
    // The first case shows the sums: alpha 128 is about half, so red is 200 x 0.5 = 100, and blue
    // is 50 x 0.5 = 25 plus 255 x 0.5 = 127, which makes 152. Additive blending keeps the backdrop
    // whole, so its blue stops at 255. With blending off the frame takes the premultiplied texel,
    // alpha included.
    const Case cases[] = {
        {"straight alpha", Color4B(0, 0, 255, 255), Color4B(200, 100, 50, 128), false, Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(100, 50, 152, 255)},
        {"premultiplied picture", Color4B(0, 0, 255, 255), Color4B(200, 100, 50, 128), true, Color4B::WHITE,
         BlendFunc::ALPHA_PREMULTIPLIED, Color4B(100, 50, 152, 255)},
        {"opacity fades an opaque picture", Color4B(0, 0, 255, 255), Color4B(200, 100, 50, 255), false,
         Color4B(255, 255, 255, 128), BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(100, 50, 152, 255)},
        {"colour tints", Color4B(0, 0, 0, 255), Color4B(200, 200, 200, 255), false, Color4B(255, 128, 0, 255),
         BlendFunc::ALPHA_NON_PREMULTIPLIED, Color4B(200, 100, 0, 255)},
        {"additive adds", Color4B(0, 0, 255, 255), Color4B(200, 100, 50, 128), false, Color4B::WHITE,
         BlendFunc::ADDITIVE, Color4B(100, 50, 255, 255)},
        {"additive saturates", Color4B(200, 200, 200, 255), Color4B(200, 100, 50, 255), false, Color4B::WHITE,
         BlendFunc::ADDITIVE, Color4B(255, 255, 250, 255)},
        {"no blending replaces", Color4B(0, 0, 255, 255), Color4B(200, 100, 50, 128), false, Color4B::WHITE,
         BlendFunc::DISABLE, Color4B(100, 50, 25, 128)},
        {"multiply", Color4B(200, 100, 50, 255), Color4B(128, 128, 128, 255), false, Color4B::WHITE,
         BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA}, Color4B(100, 50, 25, 255)},
    };
    Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Renderer> r(Renderer::create(64, 64));
        RefPtr<Image> image(Image::createBlank(8, 8, c.texel));
        // The same colour goes in premultiplied and must come out as in the straight case. This
        // has to happen before the texture is made from the image.
        if (c.premultipliedTexture) image->premultiplyAlpha();
        RefPtr<Texture2D> texture(Texture2D::createWithImage(image.get()));
        r->beginFrame(c.background);
        // The 8 x 8 picture is stretched over 10 to 50 both ways, so (30, 30) is well inside it
        // and (5, 5) outside. With one colour throughout, filtering cannot alter the result.
        r->drawTextureRect(texture.get(), Rect(0, 0, 8, 8), Rect(10, 10, 40, 40), AffineTransform::IDENTITY, c.tint,
                           c.blend);
        r->endFrame();
        RefPtr<Image> frame(r->getFrame());
        EXPECT_TRUE(near(at(*frame, 30, 30), c.expected, 2)) << str(at(*frame, 30, 30));
        // Outside the quad the backdrop must be untouched, so this check has no tolerance while
        // the blended one allows two steps of rounding.
        EXPECT_EQ(at(*frame, 5, 5), c.background);
    }
}

TEST(Renderer, NodesLandWhereTheirTransformsPutThem) {
    struct Case {
        const char* name;
        // The function adds the sprite itself, which lets a case put it under a parent of its own
        // instead of directly into the scene.
        std::function<void(Scene*, Sprite*)> place;  // the sprite is 20 x 10
        Bounds expected;
        // How far each edge may be off in points; zero wherever the edges fall on whole pixels.
        int slack;
    };
    const Case cases[] = {
        {"centred on its position", [](Scene* s, Sprite* p) { s->addChild(p), p->setPosition(100, 200); },
         {90, 195, 110, 205}, 0},
        {"turned a quarter", [](Scene* s, Sprite* p) {
             // A quarter turn about the centre swaps the sides, so 20 x 10 becomes 10 x 20 around
             // (100, 200).
             s->addChild(p), p->setPosition(100, 200), p->setRotation(90);
         },
         {95, 190, 105, 210}, 0},
        {"scaled per axis", [](Scene* s, Sprite* p) {
             // The sprite grows about its centre to 40 x 30, so it reaches 20 points to each side
             // and 15 up and down.
             s->addChild(p), p->setPosition(100, 200), p->setScale(2, 3);
         },
         {80, 185, 120, 215}, 0},
        {"anchored at its corner", [](Scene* s, Sprite* p) {
             s->addChild(p), p->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT), p->setPosition(100, 200);
         },
         {100, 200, 120, 210}, 0},
        {"anchor ignored for the position", [](Scene* s, Sprite* p) {
             s->addChild(p), p->setIgnoreAnchorPointForPosition(true), p->setPosition(100, 200);
         },
         {100, 200, 120, 210}, 0},
        {"inside a moved, scaled parent", [](Scene* s, Sprite* p) {
             Node* parent = Node::create();
             parent->setPosition(50, 50);
             parent->setScale(2);
             s->addChild(parent);
             parent->addChild(p);
             // The parent maps 10 to 50 + 2 x 10 = 70, so the centre is at (70, 70) and the
             // doubled sprite of 40 x 20 covers 50 to 90 and 60 to 80.
             p->setPosition(10, 10);
         },
         {50, 60, 90, 80}, 0},
        {"turned 45 degrees", [](Scene* s, Sprite* p) {
             // Half the width of the turned box is (10 + 5) x 0.707 = 10.6, which gives 289.4 to
             // 310.6. The ends fall inside pixels with partial coverage, hence the slack of one.
             s->addChild(p), p->setPosition(300, 300), p->setRotation(45);
         },
         {289, 289, 311, 311}, 1},
        {"off the screen", [](Scene* s, Sprite* p) { s->addChild(p), p->setPosition(-500, 2000); }, Bounds(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps one sprite from showing up in the next case's bounds.
        Harness h;
        const Color4B background(0, 0, 0, 255);
        Scene* scene = sceneWithBackground(background);
        Sprite* sprite = Sprite::createWithTexture(solidTexture(20, 10, Color4B(255, 0, 0, 255)).get());
        c.place(scene, sprite);
        h.run(scene);
        const Bounds b = paintedBounds(*h.snapshot(), background);
        EXPECT_NEAR(b.x0, c.expected.x0, c.slack);
        EXPECT_NEAR(b.y0, c.expected.y0, c.slack);
        EXPECT_NEAR(b.x1, c.expected.x1, c.slack);
        EXPECT_NEAR(b.y1, c.expected.y1, c.slack);
    }
}

TEST(Renderer, QuadsSharingEdgesNeitherOverlapNorLeaveGaps) {
    // A faded nine-slice at a fractional place and scale: nine quads whose
    // shared edges fall between pixel centres anywhere. One pixel blended
    // twice, or missed, would stand out against the uniform inside.
    Harness h;
    Scene* scene = sceneWithBackground(Color4B(0, 0, 0, 255));
    auto texture = solidTexture(30, 30, Color4B(255, 255, 255, 255));
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture.get(), Rect(0, 0, 30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(7.3f, 9.1f, 11.7f, 8.6f));
    panel->setPreferredSize(Size(123.4f, 77.7f));
    panel->setPosition(Vec2(200.37f, 300.61f));
    panel->setScale(1.37f, 0.91f);
    // Half opacity is what makes a fault visible: white at 128 over black gives 128, a pixel
    // blended twice would reach about 192, and a missed one would stay 0.
    panel->setOpacity(128);
    scene->addChild(panel);
    h.run(scene);
    RefPtr<Image> frameImage = h.snapshot();
    const Rect box = panel->getBoundingBox();
    const Color4B inside = at(*frameImage, box.getMidX(), box.getMidY());
    EXPECT_TRUE(near(inside, Color4B(128, 128, 128, 255), 2)) << str(inside);
    int odd = 0;
    // The scan stays at least a pixel inside the box, because the panel's outer edge covers its
    // pixels only in part and would rightly differ from the middle.
    for (float y = std::ceil(box.getMinY()) + 1; y < box.getMaxY() - 1; ++y) {
        for (float x = std::ceil(box.getMinX()) + 1; x < box.getMaxX() - 1; ++x) {
            // Compared exactly with the centre pixel, since the inside is one flat colour. A
            // tolerance here could hide a faint seam.
            if (at(*frameImage, x, y) != inside) ++odd;
        }
    }
    EXPECT_EQ(odd, 0);
}

TEST(Renderer, PicturesLandingPixelForPixelAreCopiedExactly) {
    Harness h;
    // Red encodes the column and green the row, so no two texels are alike and a picture shifted,
    // mirrored or turned by even one texel is found out. Full alpha makes the premultiplied frame
    // pixel equal to the texel.
    auto texture = paintTexture(16, 8, [](int x, int y) {
        return Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32), static_cast<uint8_t>((x * y) & 255),
                       255);
    });
    RefPtr<Renderer> r(Renderer::create(64, 64));
    struct Case {
        const char* name;
        AffineTransform transform;
        // Frame pixel (column, row from the top) showing texel (tx, ty).
        std::function<void(int tx, int ty, int& column, int& row)> where;
    };
    const Case cases[] = {
        {"upright", AffineTransform::translation(10, 20),
         [](int tx, int ty, int& c, int& row) { c = 10 + tx, row = 64 - 20 - 8 + ty; }},
        {"a quarter turn", AffineTransform::translation(30, 30).concat(AffineTransform::rotation(1.5707963f)),
         // Counter-clockwise: the picture's top edge becomes its left.
         [](int tx, int ty, int& c, int& row) { c = 30 - 8 + ty, row = 64 - 30 - 1 - tx; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->beginFrame(Color4B::BLACK);
        r->drawTextureRect(texture.get(), Rect(0, 0, 16, 8), Rect(0, 0, 16, 8), c.transform, Color4B::WHITE,
                           BlendFunc::ALPHA_NON_PREMULTIPLIED);
        RefPtr<Image> frame(r->getFrame());
        int wrong = 0;
        for (int ty = 0; ty < 8; ++ty) {
            for (int tx = 0; tx < 16; ++tx) {
                int column, row;
                c.where(tx, ty, column, row);
                if (frame->getPixel(column, row) != texture->getPixel(tx, ty)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    // Half a pixel off, each pixel is the mean of two neighbours.
    r->beginFrame(Color4B::BLACK);
    // The centre of frame pixel 15 is at 15.5, which is 5.0 in the picture: the border of texels 4
    // and 5, each weighing half. For red that is (64 + 80) / 2 = 72.
    r->drawTextureRect(texture.get(), Rect(0, 0, 16, 8), Rect(0, 0, 16, 8), AffineTransform::translation(10.5f, 20),
                       Color4B::WHITE, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    RefPtr<Image> frame(r->getFrame());
    const Color4B mean = frame->getPixel(15, 64 - 20 - 8 + 3);  // between texels 4 and 5 of row 3
    EXPECT_NEAR(mean.r, (texture->getPixel(4, 3).r + texture->getPixel(5, 3).r) / 2, 1);
    EXPECT_NEAR(mean.b, (texture->getPixel(4, 3).b + texture->getPixel(5, 3).b) / 2, 1);
}

TEST(Renderer, ShapesHaveSoftEdgesAndStraightRectanglesExactOnes) {
    Harness h;
    const Color4B background(0, 0, 0, 255);
    Scene* scene = sceneWithBackground(background);
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(10, 10), Vec2(20, 20), Color4F(1, 0, 0, 1));
    // The radius ends in .5 so that the edge at x 120.5 falls in the middle of a pixel, which is
    // then covered only in part.
    d->drawDot(Vec2(100, 100), 20.5f, Color4F(0, 1, 0, 1));
    scene->addChild(d);
    h.run(scene);
    RefPtr<Image> frame = h.snapshot();
    // Only the corner of 40 x 40 is searched, which keeps the dot out of the bounds. The checks
    // within must be EXPECT ones, as a fatal ASSERT needs a function returning void and this
    // lambda returns the bounds.
    const Bounds rect = [&] {
        Bounds b;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (at(*frame, x, y) == background) continue;
                EXPECT_EQ(at(*frame, x, y), Color4B(255, 0, 0, 255)) << x << ", " << y;
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x + 1);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y + 1);
            }
        }
        return b;
    }();
    EXPECT_EQ(rect.x0, 10);
    EXPECT_EQ(rect.x1, 20);
    EXPECT_EQ(rect.y0, 10);
    EXPECT_EQ(rect.y1, 20);
    EXPECT_EQ(at(*frame, 100, 100), Color4B(0, 255, 0, 255));
    // Along the dot's edge the coverage is partial.
    int partial = 0;
    // The walk goes from the dot's middle to the right and crosses its edge once. At least one
    // partly covered pixel proves the edge soft, and at most two prove it is not blurred. Nearly
    // full or nearly empty pixels are left out by the limits of 20 and 235.
    for (int x = 100; x < 130; ++x) {
        const uint8_t g = at(*frame, static_cast<float>(x), 100.5f).g;
        if (g > 20 && g < 235) ++partial;
    }
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
}

TEST(Renderer, ClippingShowsChildrenOnlyWhereTheStencilsAllow) {
    struct Case {
        const char* name;
        std::function<void(Scene*)> build;  // content is red
        // Each point comes with whether the content must show there; a point marked false must be
        // exactly the black backdrop.
        std::vector<std::pair<Vec2, bool>> red;
    };
    auto redLayer = [] { return LayerColor::create(Color4B(255, 0, 0, 255)); };
    // The stencils are drawn in green, while the tests accept only red or black, so a stencil that
    // leaked into the picture itself would fail.
    auto square = [](float x0, float y0, float x1, float y1) {
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(Vec2(x0, y0), Vec2(x1, y1), Color4F(0, 1, 0, 1));
        return d;
    };
    const Case cases[] = {
        {"inside the stencil only",
         [&](Scene* s) {
             ClippingNode* c = ClippingNode::create(square(100, 100, 200, 200));
             c->addChild(redLayer());
             s->addChild(c);
         },
         {{Vec2(150, 150), true}, {Vec2(50, 50), false}, {Vec2(250, 150), false}}},
        {"inverted: outside only",
         [&](Scene* s) {
             ClippingNode* c = ClippingNode::create(square(100, 100, 200, 200));
             c->setInverted(true);
             c->addChild(redLayer());
             s->addChild(c);
         },
         {{Vec2(150, 150), false}, {Vec2(50, 50), true}}},
        {"nested clips intersect",
         [&](Scene* s) {
             ClippingNode* outer = ClippingNode::create(square(100, 100, 200, 200));
             // The two squares share 150 to 200 across and 100 to 150 up. The sample points take
             // one place in both, one only in the outer and two only in the inner, so neither clip
             // can be dropped unnoticed.
             ClippingNode* inner = ClippingNode::create(square(150, 50, 250, 150));
             inner->addChild(redLayer());
             outer->addChild(inner);
             s->addChild(outer);
         },
         {{Vec2(175, 125), true}, {Vec2(125, 125), false}, {Vec2(175, 75), false}, {Vec2(225, 125), false}}},
        {"a clip ends with its node",
         [&](Scene* s) {
             ClippingNode* c = ClippingNode::create(square(100, 100, 200, 200));
             s->addChild(c);
             // The layer is the clip's sibling, added after it. The sample at (50, 50) lies
             // outside the stencil, so it turns red only if the clip was undone once its node was
             // drawn.
             LayerColor* after = redLayer();
             s->addChild(after);
         },
         {{Vec2(50, 50), true}}},
        {"a clipping panel shows its box only",
         [&](Scene* s) {
             ui::Layout* panel = ui::Layout::create();
             panel->setContentSize(Size(100, 100));
             panel->setPosition(Vec2(100, 100));
             panel->setClippingEnabled(true);
             // The layer has no size of its own given and starts at the panel's corner. The sample
             // at (250, 250), beyond the panel's top right, shows that it is cut to the box of 100
             // to 200.
             panel->addChild(redLayer());
             s->addChild(panel);
         },
         {{Vec2(150, 150), true}, {Vec2(250, 250), false}, {Vec2(50, 150), false}}},
        {"no stencil shows nothing",
         [&](Scene* s) {
             ClippingNode* c = ClippingNode::create();
             c->addChild(redLayer());
             s->addChild(c);
         },
         {{Vec2(150, 150), false}}},
        {"an alpha threshold drops the faint part of a stencil",
         [&](Scene* s) {
             auto faint = rendertest::paintTexture(100, 100, [](int x, int) {
                 // The left half has alpha 40 / 255 = 0.16, under the threshold of 0.5, and the
                 // right half is opaque. The sprite covers x 100 to 200, so the sample at 125 hits
                 // the faint half and the one at 175 the opaque one.
                 return Color4B(255, 255, 255, x < 50 ? 40 : 255);
             });
             Sprite* stencil = Sprite::createWithTexture(faint.get());
             stencil->setPosition(150, 150);
             ClippingNode* c = ClippingNode::create(stencil);
             c->setAlphaThreshold(0.5f);
             c->addChild(redLayer());
             s->addChild(c);
         },
         {{Vec2(125, 150), false}, {Vec2(175, 150), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene* scene = sceneWithBackground(Color4B(0, 0, 0, 255));
        c.build(scene);
        h.run(scene);
        RefPtr<Image> frame = h.snapshot();
        for (const auto& [point, red] : c.red) {
            const Color4B got = at(*frame, point.x, point.y);
            // Exact colours are asked for, since the samples lie well away from the edges, where
            // coverage is either full or none.
            EXPECT_EQ(got, red ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 0, 255))
                << point.x << ", " << point.y << ": " << str(got);
        }
    }
}

// A rectangle clip without a mask shows exactly the pixels that the filled
// rectangle's stencil would let through: fractional edges, scales, a flip,
// inside a round (masked) clip and inside a render target.
TEST(Renderer, RectangleClipsShowWhatTheRectanglesStencilWould) {
    struct Case {
        const char* name;
        Rect rect;
        AffineTransform transform;
    };
    // The scaled rectangle covers 7.37 to 39.87 across, so its edges cut through pixels. The
    // mirrored one runs from x 60.2 down to 30.2. The empty one, 20 to 20.2, contains no pixel
    // centre and must therefore show nothing on either path.
    const Case cases[] = {
        {"whole pixels", Rect(10, 12, 30, 20), AffineTransform::IDENTITY},
        {"fractional edges", Rect(10.3f, 12.5f, 30.49f, 20.51f), AffineTransform::IDENTITY},
        {"scaled and moved", Rect(0, 0, 50, 40), AffineTransform{0.65f, 0, 0, 0.65f, 7.37f, 9.81f}},
        {"mirrored", Rect(0, 0, 20, 30), AffineTransform{-1.5f, 0, 0, 1.25f, 60.2f, 3.3f}},
        {"empty", Rect(20, 20, 0.2f, 10), AffineTransform::IDENTITY},
    };
    // The fill covers more than the whole frame, so its visible edges come from the clips. Its
    // alpha of 200 makes the result depend on the mask's value and on how often a pixel is
    // blended.
    auto content = [](Renderer* r) {
        r->fillRect(Rect(-5, -5, 80, 80), AffineTransform::IDENTITY, Color4B(255, 0, 0, 200),
                    BlendFunc::ALPHA_NON_PREMULTIPLIED);
    };
    for (const Case& c : cases) {
        for (int where = 0; where < 3; ++where) {
            SCOPED_TRACE(std::string(c.name) + (where == 1 ? ", in a round clip" : where == 2 ? ", in a target" : ""));
            RefPtr<Renderer> r(Renderer::create(64, 64));
            std::vector<uint32_t> frames[2];
            // The same drawing is done twice, first with the rectangle as a stencil and then as a
            // plain rectangle clip, and the two sets of pixels are compared at the end.
            for (int scissor = 0; scissor < 2; ++scissor) {
                RefPtr<Image> target(new Image());
                // The RefPtr holds a reference of its own, so the one that came with new is given
                // up here and the image goes away with the pointer.
                target->release();
                // Each pass starts from blank pixels, so nothing left by the first way of clipping
                // can make the second look equal.
                target->initWithRawData(64, 64, PixelBuffer(64 * 64 * 4, 0), true);
                r->beginFrame(Color4B(0, 0, 40, 255));
                if (where == 1) {
                    r->beginStencil(1, false);
                    r->drawDot(Vec2(30, 30), 22.3f, AffineTransform::IDENTITY, Color4F(1, 1, 1, 1),
                               BlendFunc::ALPHA_NON_PREMULTIPLIED);
                    r->endStencil();
                }
                if (where == 2) r->pushRenderTarget(target.get());
                if (scissor) {
                    // Must stop the test on refusal: without a pushed clip, the popStencil further
                    // down would have no matching level to take off.
                    ASSERT_TRUE(r->pushClipRect(c.rect, c.transform));
                } else {
                    r->beginStencil(1, false);
                    r->fillRect(c.rect, c.transform, Color4B::WHITE, BlendFunc::DISABLE);
                    r->endStencil();
                }
                // A rectangle clip counts as a level just as a stencil does, so both paths have
                // the same depth, one more inside the round clip, and the same popStencil ends
                // either of them.
                EXPECT_EQ(r->getStencilDepth(), where == 1 ? 2 : 1);
                content(r.get());
                r->popStencil();
                // Levels are undone in the reverse of the order they were made: the rectangle
                // first, then the target or the round clip around it.
                if (where == 2) r->popRenderTarget(target.get());
                if (where == 1) r->popStencil();
                r->endFrame();
                // When a target was pushed the content went into its image and not into the frame,
                // so that image is what gets compared.
                const uint32_t* px = where == 2 ? reinterpret_cast<const uint32_t*>(target->getData()) : r->getPixels();
                frames[scissor].assign(px, px + 64 * 64);
            }
            // Without a round mask around it the rectangle's own coverage decides alone, so the
            // two ways must agree to the last bit.
            if (where != 1) {
                EXPECT_EQ(frames[0], frames[1]);
                continue;
            }
            // Inside a mask the stencil's product with it rounds down by at
            // most one step; the rectangle keeps the mask's own value.
            int off = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) {
                // The 32-bit pixels are taken apart into their four channels, because a difference
                // of one step in a high channel would look huge in the whole number.
                for (int shift = 0; shift < 32; shift += 8) {
                    const int a = static_cast<int>((frames[0][i] >> shift) & 0xFF);
                    const int b = static_cast<int>((frames[1][i] >> shift) & 0xFF);
                    if (std::abs(a - b) > 1) ++off;
                }
            }
            EXPECT_EQ(off, 0);
        }
    }
}

TEST(Renderer, RectangleClipsAreRefusedWhereOnlyAStencilCanClip) {
    RefPtr<Renderer> r(Renderer::create(64, 64));
    r->beginFrame();
    // A turned rectangle no longer lies along the pixel rows and columns, so it cannot be cut by
    // plain bounds and the caller has to draw a stencil instead.
    EXPECT_FALSE(r->pushClipRect(Rect(0, 0, 20, 20), AffineTransform::rotation(0.3f)));
    r->beginStencil(1, false);
    // The rectangle itself would be acceptable, but a stencil is being drawn at this moment,
    // between beginStencil and endStencil, and that alone makes the call fail.
    EXPECT_FALSE(r->pushClipRect(Rect(0, 0, 20, 20), AffineTransform::IDENTITY));
    r->endStencil();
    // Only the stencil counts: neither refused call left a level behind, so a caller must not pop
    // after a refusal. The level outlives endStencil and lasts until popStencil.
    EXPECT_EQ(r->getStencilDepth(), 1);
    r->popStencil();
    EXPECT_EQ(r->getStencilDepth(), 0);
    r->endFrame();
}

// Clips one after the other at the same depth reuse one mask: the second
// sees none of the first's marks, frame after frame.
TEST(Renderer, ASecondClipAtTheSameDepthSeesNoneOfTheFirstsMarks) {
    Harness h;
    Scene* scene = sceneWithBackground(Color4B(0, 0, 0, 255));
    // Each call adds its clip to the scene directly, side by side with the others and not nested,
    // so the clips run at the same depth one after the other.
    auto dotClip = [&](Vec2 centre, bool inverted, const Color4B& color) {
        DrawNode* d = DrawNode::create();
        d->drawDot(centre, 40, Color4F(1, 1, 1, 1));
        ClippingNode* c = ClippingNode::create(d);
        c->setInverted(inverted);
        c->addChild(LayerColor::create(color));
        scene->addChild(c);
    };
    dotClip(Vec2(100, 100), false, Color4B(255, 0, 0, 255));
    dotClip(Vec2(300, 300), false, Color4B(0, 255, 0, 255));
    h.run(scene);
    // The second round takes another picture of the same scene, where marks left by the frame
    // before would show.
    for (int frame = 0; frame < 2; ++frame) {
        RefPtr<Image> shot = h.snapshot();
        // The green layer is drawn later, so if the first dot's marks were still in the mask, it
        // would paint over this point and red would be lost.
        EXPECT_EQ(at(*shot, 100, 100), Color4B(255, 0, 0, 255));
        EXPECT_EQ(at(*shot, 300, 300), Color4B(0, 255, 0, 255));
        // This point is about 141 from both centres and the dots have a radius of 40, so neither
        // layer may reach it.
        EXPECT_EQ(at(*shot, 200, 200), Color4B(0, 0, 0, 255));
    }
}

TEST(Renderer, RenderTexturesTakeTheDrawsBetweenBeginAndEnd) {
    Harness h;
    // Needed before the draw by hand below, which takes the renderer from the director.
    h.enableRendering();
    Scene* scene = sceneWithBackground(Color4B(0, 0, 0, 255));
    h.run(scene);

    // A picture red on top, blue below, drawn into a 100 x 100 render texture.
    auto picture = paintTexture(40, 40, [](int, int y) {
        return y < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
    });
    Sprite* source = Sprite::createWithTexture(picture.get());
    // The sprite of 40 x 40 covers 30 to 70 of the texture both ways, with its red half above y
    // 50. The rest keeps the clear colour.
    source->setPosition(50, 50);
    RenderTexture* rt = RenderTexture::create(100, 100);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 1, 0, 1);
    // The sprite belongs to no scene, so it is visited by hand. Only draws made between begin and
    // end go into the texture.
    source->visit(h.director()->getRenderer(), AffineTransform::IDENTITY, 0);
    rt->end();

    // Its picture's rows run from the bottom; the sprite shows it upright.
    EXPECT_EQ(rt->getImage()->getPixel(50, 60), Color4B(255, 0, 0, 255));
    // Row 40 counted from the bottom is in the lower half of the picture, hence blue; read from
    // the top it would be red.
    EXPECT_EQ(rt->getImage()->getPixel(50, 40), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->getImage()->getPixel(5, 5), Color4B(0, 255, 0, 255));
    // The texture's sprite is centred here and covers 250 to 350, so frame point (300, 310) shows
    // the texture's (50, 60) and (260, 260) its (10, 10).
    rt->setPosition(300, 300);
    scene->addChild(rt);
    h.step();
    RefPtr<Image> frame = h.snapshot();
    EXPECT_EQ(at(*frame, 300, 310), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(*frame, 300, 290), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(*frame, 260, 260), Color4B(0, 255, 0, 255));
    // The screen was not drawn into while the texture was the target.
    EXPECT_EQ(at(*frame, 50, 50), Color4B(0, 0, 0, 255));
}

TEST(Renderer, TransitionsDrawBothScenesByTheirProgress) {
    const Color4B red(255, 0, 0, 255), blue(0, 0, 255, 255);
    struct Sample {
        // Samples are absolute times and must be listed in rising order, because the loop can only
        // advance the clock. Two samples may share a time.
        float seconds;  // since the transition began
        Vec2 point;
        Color4B expected;
    };
    struct Case {
        const char* name;
        std::function<Scene*(Scene* in)> make;
        std::vector<Sample> samples;
    };
    // The fade takes half its second to darken the old scene and the other half to lighten the new
    // one. At 0.25 red is halfway down, 128, and at 0.75 blue is halfway up. The samples at 1.1
    // look past the end, where only the new scene may remain.
    const Case cases[] = {
        {"fade through black", [](Scene* in) { return TransitionFade::create(1.0f, in); },
         {{0.25f, Vec2(270, 480), Color4B(128, 0, 0, 255)},
          {0.75f, Vec2(270, 480), Color4B(0, 0, 128, 255)},
          {1.1f, Vec2(270, 480), blue}}},
        {"tiles off from the top-right", [](Scene* in) { return TransitionFadeTR::create(1.0f, in); },
         {{0.5f, Vec2(530, 950), blue},
          {0.5f, Vec2(10, 10), red},
          {1.1f, Vec2(10, 10), blue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.run(sceneWithBackground(red));
        Scene* in = sceneWithBackground(blue);
        h.director()->replaceScene(c.make(in));
        // One step lets the replacement take effect, and the start time is read only after it.
        // Read earlier, the sample times would count from before the transition began.
        h.step();
        double start = h.now();
        for (const Sample& s : c.samples) {
            // The advance is what is still missing from the wanted time, measured against the
            // harness clock, so rounding in one advance is not carried on to the next sample.
            h.advance(static_cast<float>(start + s.seconds - h.now()));
            const Color4B got = at(*h.snapshot(), s.point.x, s.point.y);
            // The fade changes a channel by 255 in half a second, so a tolerance of 6 allows for
            // about 12 milliseconds of difference in the time.
            EXPECT_TRUE(near(got, s.expected, 6)) << s.seconds << " s: " << str(got);
        }
    }
}

// A notification node that does per-frame work in its visit, as the
// system's looper registry does.
class TickingNode : public Node {
public:
    int visits = 0;
    // Counts the call and passes it on. Without the call to the base class the children would not
    // be drawn.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override {
        ++visits;
        Node::visit(renderer, parentTransform, parentFlags);
    }
};

TEST(Renderer, TheDirectorDrawsTheNotificationNodeOverTheScene) {
    Harness h;
    Scene* scene = sceneWithBackground(Color4B(255, 0, 0, 255));
    h.run(scene);
    EXPECT_EQ(h.renderer()->getFrameCount(), 0u);  // frames draw nothing until a renderer is installed

    // Built by hand, since the class has no create function: init comes first, and autorelease
    // then hands over the reference from new. The raw pointer used further down relies on the
    // director keeping the node.
    auto* ticking = new TickingNode();
    ticking->init();
    ticking->autorelease();
    // The layer covers only 100 x 50 from the bottom-left corner, so (50, 25) must show the node
    // and (150, 25) the scene beneath it.
    ticking->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 100, 50));
    h.director()->setNotificationNode(ticking);
    // No renderer is installed yet, but the step must still visit the node: its per-frame work
    // does not depend on drawing.
    h.step();
    EXPECT_EQ(ticking->visits, 1);
    // A snapshot draws the node without doing its frame's work again.
    RefPtr<Image> snap = h.snapshot();
    EXPECT_EQ(ticking->visits, 1);
    EXPECT_EQ(at(*snap, 50, 25), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(*snap, 150, 25), Color4B(255, 0, 0, 255));

    h.enableRendering();
    h.step(2);
    // One visit from the step without a renderer and two from the steps just made; the snapshot
    // between them adds none.
    EXPECT_EQ(ticking->visits, 3);
    EXPECT_EQ(h.renderer()->getFrameCount(), 3u);  // the snapshot's and two frames'
    RefPtr<Image> frame(h.renderer()->getFrame());
    EXPECT_EQ(at(*frame, 50, 25), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(*frame, 150, 25), Color4B(255, 0, 0, 255));
}

TEST(Renderer, ExtremeGeometryDrawsNothingWrongAndNeverStraysOutsideTheFrame) {
    // Run under the sanitizer build, this also proves every sample and write
    // stays inside its buffer.
    Harness h;
    const float nan = std::nanf("");
    // Besides the plain one, these cover a scale that is not a number, products near the float
    // limit, shapes shrunk to a point, a flipped and slightly skewed one, a turn just short of a
    // right angle, a matrix of zeros that has no inverse, and a move a million points away.
    const AffineTransform transforms[] = {
        AffineTransform::IDENTITY,
        AffineTransform{nan, 0, 0, 1, 0, 0},
        AffineTransform{1e30f, 0, 0, 1e30f, -5e29f, 0},
        AffineTransform{1e-9f, 0, 0, 1e-9f, 20, 20},
        AffineTransform{-3, 0.001f, 0.002f, 2.5f, 500, -40},
        AffineTransform::translation(30, 30).concat(AffineTransform::rotation(1.5707f)),
        AffineTransform{0, 0, 0, 0, 10, 10},
        AffineTransform::translation(-1e6f, 1e6f),
    };
    // Alpha 200 is 0.78 of full, above the threshold of 0.5 used for the stencil further down, so
    // the texture does leave marks there.
    auto texture = paintTexture(3, 1, [](int x, int) { return Color4B(80 * x, 0, 0, 200); });
    RefPtr<Renderer> r(Renderer::create(64, 64));
    // The outline crosses itself and has corners beyond the left, top and bottom of the 64 x 64
    // frame, so filling and stroking both have to cut it to the frame.
    const Vec2 poly[5] = {Vec2(0, 0), Vec2(50, 5), Vec2(-20, 80), Vec2(60, 60), Vec2(10, -30)};
    for (const AffineTransform& t : transforms) {
        r->beginFrame(Color4B::BLACK);
        SpriteQuad q = makeSpriteQuad(TextureRegion{Size(3, 1), Rect(0, 0, 3, 1), false}, Rect(0, 0, 3, 1),
                                      Rect(-10, -10, 90, 90), false, false, Color4B::WHITE);
        r->drawTexturedQuad(texture.get(), q, t, Color4B(255, 255, 255, 128), BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // The source rectangle runs from -5 to 15 on a texture of 3 x 1, so most of the texels
        // asked for lie outside the picture.
        r->drawTextureRect(texture.get(), Rect(-5, -5, 20, 20), Rect(0, 0, 64, 64), t, Color4B::WHITE,
                           BlendFunc::ADDITIVE);
        r->fillPolygon(poly, 5, t, Color4F(0, 1, 0, 0.5f), true, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        r->strokePolyline(poly, 5, true, 7, t, Color4F(0, 0, 1, 1), BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // With a radius of a million the dot's bounds go far past the frame even untransformed,
        // and the scale of 1e30 takes them near the largest float.
        r->drawDot(Vec2(32, 32), 1e6f, t, Color4F(1, 1, 1, 0.2f), BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // Inverted, so the fill after endStencil may show only where the drawn texture left no
        // mark. The same transform goes into the stencil and the fill.
        r->beginStencil(0.5f, true);
        r->drawTextureRect(texture.get(), Rect(0, 0, 3, 1), Rect(0, 0, 64, 64), t, Color4B::WHITE,
                           BlendFunc::ALPHA_NON_PREMULTIPLIED);
        r->endStencil();
        r->fillRect(Rect(-100, -100, 300, 300), t, Color4B(10, 20, 30, 255), BlendFunc::ALPHA_NON_PREMULTIPLIED);
        // Taken off before the frame ends, so that the next transform starts with no clip in
        // force.
        r->popStencil();
        r->endFrame();
        // Whatever was drawn, the frame stays opaque and premultiplied.
        const uint32_t* px = r->getPixels();
        int bad = 0;
        for (int i = 0; i < 64 * 64; ++i) {
            // Alpha sits in the top byte. The frame began as opaque black, and these blends over
            // an opaque pixel give an opaque one again, so 255 is expected for each pixel.
            const uint32_t a = px[i] >> 24;
            if (a != 255 || (px[i] & 0xFF) > a || ((px[i] >> 8) & 0xFF) > a || ((px[i] >> 16) & 0xFF) > a) ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

}  // namespace
