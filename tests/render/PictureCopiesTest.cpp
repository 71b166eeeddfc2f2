// The renderer's shortcuts must not change what is drawn: scaled pictures at
// rest drawn from their copies, the eight-at-a-time kernels, and particles'
// squares on whole pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterWide.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;
using rendertest::paintTexture;

// A picture with every kind of pixel: opaque, soft, clear, coloured.
RefPtr<Texture2D> fromFile(int w, int h, const std::string& path) {
    RefPtr<Texture2D> t = paintTexture(w, h, [](int x, int y) {
        const int v = (x * 37 + y * 91) % 256;
        return Color4B(static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v), static_cast<uint8_t>((x * 13) % 256),
                       static_cast<uint8_t>(x % 7 == 0 ? 0 : (y % 5 == 0 ? 255 : v)));
    });
    t->setPath(path);  // as the texture cache marks pictures it read from files
    return t;
}

struct Draw {
    const char* name;
    AffineTransform transform;
    Color4B tint;
    BlendFunc blend;
    int clip;  // 0 none, 1 a rectangle, 2 a round mask
};

std::vector<uint32_t> drawFrame(Renderer* r, Texture2D* texture, const Draw& d) {
    r->beginFrame(Color4B(30, 60, 90, 255));
    if (d.clip == 1) r->pushClipRect(Rect(20.5f, 30.25f, 300, 400), AffineTransform::IDENTITY);
    if (d.clip == 2) {
        r->beginStencil(1, false);
        r->drawDot(Vec2(200, 250), 150, AffineTransform::IDENTITY, Color4F(1, 1, 1, 1), BlendFunc::ALPHA_PREMULTIPLIED);
        r->endStencil();
    }
    const SpriteQuad q = makeSpriteQuad(TextureRegion{texture->getContentSize(), Rect(0, 0, 120, 90), false},
                                        Rect(0, 0, 120, 90), Rect(0, 0, 120, 90), false, false, d.tint);
    r->drawTexturedQuad(texture, q, d.transform, d.tint, d.blend);
    if (d.clip) r->popStencil();
    r->endFrame();
    return std::vector<uint32_t>(r->getPixels(), r->getPixels() + r->getWidth() * r->getHeight());
}

TEST(PictureCopies, APictureAtRestLooksTheSameFromItsCopy) {
    RefPtr<Texture2D> texture = fromFile(120, 90, "test/at-rest.png");
    const Draw draws[] = {
        {"scaled, opaque tint", AffineTransform{0.75f, 0, 0, 0.75f, 40.3f, 70.6f}, Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 0},
        {"enlarged, tinted, half seen", AffineTransform{2.6f, 0, 0, 1.9f, 100.2f, 55.5f}, Color4B(200, 120, 60, 180),
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 0},
        {"added", AffineTransform{1.3f, 0, 0, 1.3f, 10, 10}, Color4B(255, 255, 255, 128), BlendFunc::ADDITIVE, 0},
        {"mirrored in a rectangle clip", AffineTransform{-1.7f, 0, 0, 1.2f, 300.4f, 100.1f}, Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 1},
        {"inside a round mask", AffineTransform{1.5f, 0, 0, 2.5f, 50.8f, 120.2f}, Color4B(90, 255, 255, 255),
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 2},
        {"off the left edge", AffineTransform{1.1f, 0, 0, 1.1f, -60.5f, 400}, Color4B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 0},
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        RefPtr<Renderer> r(Renderer::create(360, 640));
        // Frame 1 draws it as it is, frame 2 makes and draws the copy, frame 3 draws the copy.
        const std::vector<uint32_t> first = drawFrame(r.get(), texture.get(), d);
        EXPECT_EQ(r->getPictureCopies().restCount(), 0u);
        EXPECT_EQ(drawFrame(r.get(), texture.get(), d), first);
        EXPECT_EQ(r->getPictureCopies().restCount(), 1u);
        EXPECT_EQ(drawFrame(r.get(), texture.get(), d), first);
    }
}

TEST(PictureCopies, AnotherScaleOrPictureIsDrawnAfresh) {
    RefPtr<Texture2D> one = fromFile(120, 90, "test/one.png");
    RefPtr<Texture2D> other = fromFile(120, 90, "test/other.png");
    const Draw small{"small", AffineTransform{0.75f, 0, 0, 0.75f, 40.3f, 70.6f}, Color4B::WHITE,
                     BlendFunc::ALPHA_NON_PREMULTIPLIED, 0};
    Draw larger = small;
    larger.transform = AffineTransform{0.8f, 0, 0, 0.8f, 40.3f, 70.6f};
    RefPtr<Renderer> r(Renderer::create(360, 640));
    for (int i = 0; i < 3; ++i) drawFrame(r.get(), one.get(), small);
    RefPtr<Renderer> fresh(Renderer::create(360, 640));
    EXPECT_EQ(drawFrame(r.get(), one.get(), larger), drawFrame(fresh.get(), one.get(), larger));
    // The old copy went with the frame that did not draw it.
    EXPECT_EQ(r->getPictureCopies().restCount(), 0u);
    RefPtr<Renderer> fresh2(Renderer::create(360, 640));
    EXPECT_EQ(drawFrame(r.get(), other.get(), larger), drawFrame(fresh2.get(), other.get(), larger));
}

// A picture w x h of random premultiplied pixels (about a quarter of them
// transparent) in random row spans, with the wide copies' room past each row.
struct SpannedPicture {
    std::vector<uint32_t> pixels;
    std::vector<raster::RowSpan> rows;
    raster::Picture picture;

    SpannedPicture(int w, int h, std::mt19937& rng) {
        const int stride = ((w + 7) & ~7) + 8;
        pixels.assign(static_cast<size_t>(stride) * h, 0);
        rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const int a = static_cast<int>(rng() % static_cast<unsigned>(w));
            const int b = a + 1 + static_cast<int>(rng() % static_cast<unsigned>(w - a));
            for (int x = a; x < b; ++x) {
                const uint32_t alpha = rng() % 4 == 0 ? 0 : (rng() % 3 == 0 ? 255 : rng() % 256);
                auto c = [&] { return alpha == 0 ? 0u : static_cast<uint32_t>(rng() % (alpha + 1)); };
                pixels[static_cast<size_t>(y) * stride + x] = raster::pack(c(), c(), c(), alpha);
            }
            rows[static_cast<size_t>(y)] = raster::RowSpan{static_cast<uint16_t>(a), static_cast<uint16_t>(b)};
        }
        picture = raster::Picture{pixels.data(), w, h, stride, rows.data()};
    }
};

// The same opaque random frame each time, w x h, and a target over it.
std::vector<uint32_t> noisyFrame(int w, int h) {
    std::mt19937 back(9);
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    for (uint32_t& p : frame) p = raster::pack(back() % 256, back() % 256, back() % 256, 255);
    return frame;
}
raster::Target targetOver(std::vector<uint32_t>& frame, int w, int h, const raster::PixelRect& bounds) {
    raster::Target t;
    t.pixels = frame.data();
    t.width = w;
    t.height = h;
    t.bounds = bounds;
    return t;
}

// The eight-at-a-time copies give every pixel exactly as the four-at-a-time
// ones do, so frames never depend on the machine.
TEST(PictureCopies, WideKernelsGiveTheSamePixels) {
    if (!raster::wide::enabled()) GTEST_SKIP() << "this machine has no AVX2";
    std::mt19937 rng(5);
    const raster::BlendMode modes[] = {raster::BlendMode::NORMAL, raster::BlendMode::ADD, raster::BlendMode::REPLACE,
                                       raster::BlendMode::MULTIPLY};
    for (int w = 1; w <= 37; w += 3) {
        const SpannedPicture pic(w, 5, rng);
        for (raster::BlendMode mode : modes) {
            for (int place = 0; place < 4; ++place) {
                std::vector<uint32_t> frames[2];
                const int x = place == 0 ? 3 : place == 1 ? -2 : place == 2 ? 61 - w / 2 : 17;
                const uint32_t tint = place == 3 ? 0xFFFFFFFFu : raster::pack(120, 200, 30, 210);
                for (int wide = 0; wide < 2; ++wide) {
                    frames[wide] = noisyFrame(64, 16);
                    raster::wide::setEnabled(wide == 1);
                    raster::copyPicture(targetOver(frames[wide], 64, 16, raster::PixelRect{0, 0, place == 2 ? 60 : 64, 16}),
                                        pic.picture, x, 4, tint, mode);
                }
                raster::wide::setEnabled(true);
                EXPECT_EQ(frames[0], frames[1]) << "width " << w << ", mode " << static_cast<int>(mode) << ", place "
                                                << place;
            }
        }
    }
}

// A picture cut in pieces is copied exactly as row by row, wherever it
// lands: wholly inside, across each edge of the target and of a clip, and
// outside.
TEST(PictureCopies, PiecesGiveTheSamePixelsAsRows) {
    if (!raster::wide::enabled()) GTEST_SKIP() << "this machine has no AVX2";
    std::mt19937 rng(11);
    struct Place {
        int x, y;
        raster::PixelRect bounds;
    };
    const raster::PixelRect whole{0, 0, 64, 24};
    const Place places[] = {{10, 5, whole},  {-3, 5, whole}, {45, 5, whole},  {20, -4, whole},
                            {20, 20, whole}, {30, 8, raster::PixelRect{33, 10, 50, 14}}, {-40, 5, whole}};
    for (int w : {5, 12, 13, 20, 30}) {
        SpannedPicture pic(w, 9, rng);
        raster::wide::Pieces pieces;
        pieces.cut(pic.picture);
        for (raster::BlendMode mode : {raster::BlendMode::NORMAL, raster::BlendMode::ADD}) {
            for (const Place& place : places) {
                std::vector<uint32_t> frames[2];
                for (int cut = 0; cut < 2; ++cut) {
                    frames[cut] = noisyFrame(64, 24);
                    pic.picture.pieces = cut ? &pieces : nullptr;
                    raster::copyPicture(targetOver(frames[cut], 64, 24, place.bounds), pic.picture, place.x, place.y,
                                        raster::pack(120, 200, 30, 210), mode);
                }
                EXPECT_EQ(frames[0], frames[1]) << "width " << w << ", mode " << static_cast<int>(mode) << ", at "
                                                << place.x << ", " << place.y;
            }
        }
    }
}

// A particle's square lands on whole pixels around its centre, its picture
// resampled to the square's size; a turned transform draws it as a quad.
TEST(PictureCopies, SquaresLandOnWholePixelsAndTurnedOnesAreQuads) {
    RefPtr<Texture2D> dot = rendertest::solidTexture(16, 16, Color4B(255, 255, 255, 255));
    RefPtr<Renderer> r(Renderer::create(64, 64));
    const Renderer::TexturedSquare square{Vec2(20.3f, 30.8f), 9.6f, Color4B(255, 0, 0, 255)};
    r->beginFrame(Color4B::BLACK);
    r->drawTexturedSquares(dot.get(), &square, 1, AffineTransform::IDENTITY, BlendFunc::ALPHA_PREMULTIPLIED);
    r->endFrame();
    // 10 pixels wide around x 20.3 (columns 15 .. 24) and y 30.8 (rows from the top 28 .. 37).
    const uint32_t* px = r->getPixels();
    int red = 0;
    for (int row = 0; row < 64; ++row) {
        for (int x = 0; x < 64; ++x) {
            if (px[row * 64 + x] != raster::pack(255, 0, 0, 255)) continue;
            ++red;
            EXPECT_TRUE(x >= 15 && x < 25 && row >= 28 && row < 38) << x << ", " << row;
        }
    }
    EXPECT_EQ(red, 100);

    const AffineTransform turned = AffineTransform::translation(32, 32).concat(AffineTransform::rotation(0.4f));
    std::vector<uint32_t> frames[2];
    for (int asQuad = 0; asQuad < 2; ++asQuad) {
        r->beginFrame(Color4B::BLACK);
        if (asQuad) {
            const float h = square.size / 2;
            const Vec2& c = square.centre;
            const SpriteQuad q{{c + Vec2(-h, -h), square.tint, Vec2(0, 1)}, {c + Vec2(h, -h), square.tint, Vec2(1, 1)},
                               {c + Vec2(-h, h), square.tint, Vec2(0, 0)}, {c + Vec2(h, h), square.tint, Vec2(1, 0)}};
            r->drawTexturedQuad(dot.get(), q, turned, square.tint, BlendFunc::ALPHA_PREMULTIPLIED);
        } else {
            r->drawTexturedSquares(dot.get(), &square, 1, turned, BlendFunc::ALPHA_PREMULTIPLIED);
        }
        r->endFrame();
        frames[asQuad].assign(r->getPixels(), r->getPixels() + 64 * 64);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

}  // namespace
