// The golden-picture comparison: what it forgives, what it catches, and the
// files it leaves behind.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Golden.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;
using engine::testing::GoldenTolerance;
using engine::testing::matchGolden;

// A frame-sized picture with a few blocks, so that shifts show.
RefPtr<Image> picture(const std::function<void(int x, int y, uint8_t* p)>& change = nullptr) {
    const int w = 540, h = 960;
    PixelBuffer px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Tiles of 60 x 80 pixels, every third one along a row in the block colour and each
            // row of tiles offset by one. In the top row the tiles starting at x = 0, 180 and 360
            // are blocks.
            const bool block = (x / 60 + y / 80) % 3 == 0;
            p[0] = block ? 200 : 30, p[1] = block ? 120 : 40, p[2] = block ? 60 : 90, p[3] = 255;
            // Runs after the base colours are written, so a change can either adjust a pixel or
            // replace it.
            if (change) change(x, y, p);
        }
    }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(w, h, std::move(px));
    return image;
}

class GoldenFiles : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = _h.writablePath();
        setenv("GAMES_GOLDEN_DIR", (_dir + "golden").c_str(), 1);
        setenv("GAMES_GOLDEN_OUT", (_dir + "out").c_str(), 1);
        // A value inherited from the shell would turn the comparisons into rewrites of the golden,
        // and they would all pass.
        unsetenv("GAMES_UPDATE_GOLDEN");
    }
    void TearDown() override {
        // The environment belongs to the process, so these would otherwise redirect the golden
        // comparisons of later tests.
        unsetenv("GAMES_GOLDEN_DIR");
        unsetenv("GAMES_GOLDEN_OUT");
        unsetenv("GAMES_UPDATE_GOLDEN");
    }
    void writeGolden(const std::string& name, const Image& image) {
        // With this set, matchGolden stores the picture as the golden and does not compare it. If
        // the assertion leaves early, TearDown clears the variable.
        setenv("GAMES_UPDATE_GOLDEN", "1", 1);
        ASSERT_TRUE(matchGolden(image, name).ok);
        unsetenv("GAMES_UPDATE_GOLDEN");
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(_dir + relative); }

    engine::testing::Harness _h;
    std::string _dir;
};

TEST_F(GoldenFiles, RoundingPassesAndRealChangesFail) {
    writeGolden("blocks", *picture());
    struct Case {
        const char* name;
        std::function<void(int, int, uint8_t*)> change;
        bool passes;
    };
    // The cases close in on the tolerance from both sides. The stray pixels are 20 x 20 = 400 of
    // 518400, about 0.08 %, and pass; the recoloured region is 100 x 100 = 10000, about 1.9 %, and
    // fails.
    const Case cases[] = {
        {"identical", nullptr, true},
        {"every channel off by a few", [](int x, int y, uint8_t* p) { p[(x + y) % 3] += 4; }, true},
        {"a few stray pixels", [](int x, int y, uint8_t* p) { if (x < 20 && y < 20) p[0] = 255, p[1] = 0; }, true},
        {"shifted by two pixels",
         [](int x, int y, uint8_t* p) {
             // Recomputes the pattern two pixels further on, so only columns beside block edges
             // change. Each row has 6 such edges, making 12 of 540 columns, about 2.2 %.
             const bool block = ((x + 2) / 60 + y / 80) % 3 == 0;
             p[0] = block ? 200 : 30, p[1] = block ? 120 : 40, p[2] = block ? 60 : 90;
         },
         false},
        {"a region in another colour", [](int x, int y, uint8_t* p) { if (x < 100 && y < 100) p[2] = 250; }, false},
        {"half transparent", [](int, int, uint8_t* p) { p[3] = 128; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchGolden(*picture(c.change), "blocks").ok, c.passes);
    }
}

TEST_F(GoldenFiles, AFailureLeavesTheActualAndTheDifference) {
    writeGolden("scene", *picture());
    // Only the left half changes, so below x = 10 must be marked as different and x = 500 as
    // equal.
    const auto result = matchGolden(*picture([](int x, int, uint8_t* p) { if (x < 270) p[1] = 255; }), "scene");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("scene.diff.png"), std::string::npos) << result.message;
    ASSERT_TRUE(exists("out/scene.actual.png"));
    ASSERT_TRUE(exists("out/scene.diff.png"));
    // Differing pixels are red in the difference picture, the others grey.
    RefPtr<Image> diff(Image::createWithFile(_dir + "out/scene.diff.png"));
    ASSERT_NE(diff, nullptr);
    EXPECT_EQ(diff->getPixel(10, 10), Color4B(255, 0, 0, 255));
    const Color4B same = diff->getPixel(500, 10);
    EXPECT_TRUE(same.r == same.g && same.g == same.b);

    // A missing golden fails and still leaves the actual frame.
    EXPECT_FALSE(matchGolden(*picture(), "never_made").ok);
    EXPECT_TRUE(exists("out/never_made.actual.png"));
    // Names stay plain file names.
    EXPECT_FALSE(matchGolden(*picture(), "../escape").ok);
}

TEST_F(GoldenFiles, TheHarnessComparesItsCurrentFrame) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(10, 200, 30, 255)));
    _h.run(scene);
    setenv("GAMES_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(_h.expectMatchesGolden("green").ok);
    // Has to be cleared before the next line, which would otherwise store the frame again and
    // prove nothing.
    unsetenv("GAMES_UPDATE_GOLDEN");
    EXPECT_MATCHES_GOLDEN(_h, "green");
    scene->removeAllChildren();
    scene->addChild(LayerColor::create(Color4B(200, 10, 30, 255)));
    // No step is run after the swap, so this passes only if the harness draws the scene anew for
    // the comparison.
    EXPECT_FALSE(_h.expectMatchesGolden("green").ok);
}

}  // namespace
