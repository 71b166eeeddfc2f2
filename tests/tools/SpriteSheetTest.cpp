// Sprite sheets made by the picture tool, read back through the sprite-frame
// cache the games use: every frame at its place and size, with the pixels it
// was drawn with, and the bubble shooter's sheet as shipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "tools/make_pictures/Manifest.h"
#include "tools/make_pictures/PictureMaker.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::Size;

// The name "sheet.txt" becomes the source that log messages give as the place, as in
// "sheet.txt:1:" below. The checks are EXPECT because an ASSERT returns without a value and so
// cannot stand in a function that returns one.
pictures::Manifest sheetManifest(const std::string& text) {
    pictures::Manifest m = pictures::parseManifest(text, "sheet.txt");
    EXPECT_EQ(m.skippedLines, 0);
    EXPECT_EQ(m.sheets.size(), 1u);
    return m;
}

TEST(SpriteSheet, AGeneratedSheetReadsBackFrameByFrame) {
    engine::testing::Harness h;
    // Three frames fill the first row of the 96-pixel sheet; the fourth wraps.
    const pictures::Manifest m = sheetManifest(
        "pack/balls.plist 96x64 sheet\n"
        "pack/balls.plist:red.png 30x30 circle #e8445e\n"
        "pack/balls.plist:blue.png 40x20 rect #4f7dff caption=B\n"
        "pack/balls.plist:dot.png 12x12 circle #ffffff border=#000000 borderwidth=2\n"
        "pack/balls.plist:star.png 24x28 star #ffc933\n");
    const pictures::SheetSpec& sheet = m.sheets.at(0);
    const std::string out = std::string(::testing::TempDir()) + "/sheet_" + std::to_string(::getpid());
    engine::Font* font = engine::FontCache::getInstance()->getDefaultFont();
    ASSERT_TRUE(pictures::writeSheet(sheet, font, out));
    ASSERT_TRUE(fs::exists(out + "/pack/balls.png"));

    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(out + "/pack/balls.plist"));
    // The count covers the whole cache, so 4 also means that it held nothing from elsewhere.
    EXPECT_EQ(cache->getSpriteFrameCount(), 4u);
    engine::RefPtr<engine::Image> picture(engine::Image::createWithFile(out + "/pack/balls.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(Size(static_cast<float>(picture->getWidth()), static_cast<float>(picture->getHeight())), Size(96, 64));

    // Worked out by hand from a gap of 2 pixels at the edges and between frames. In the first row
    // x goes 2, then 2 + 30 + 2 = 34, then 34 + 40 + 2 = 76. The star would start at 76 + 12 + 2 =
    // 90 and end at 114, past the width of 96, so it wraps. The row's tallest frame is 30, which
    // puts the next row at y = 2 + 30 + 2 = 34.
    const Rect expected[] = {{2, 2, 30, 30}, {34, 2, 40, 20}, {76, 2, 12, 12}, {2, 34, 24, 28}};
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const pictures::PictureSpec& spec = sheet.frames[i];
        SCOPED_TRACE(spec.name);
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(spec.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), expected[i]);
        EXPECT_FALSE(frame->isRotated());
        EXPECT_EQ(frame->getOriginalSize(), expected[i].size);
        // Goes the way a game does, by frame name alone, to show that the sprite takes its size
        // from the frame and not from the 96 x 64 sheet.
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(spec.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), expected[i].size);

        // The frame's pixels are the picture drawn alone.
        auto alone = pictures::renderPicture(spec, font);
        const int x0 = static_cast<int>(expected[i].origin.x), y0 = static_cast<int>(expected[i].origin.y);
        // Differing pixels are counted rather than checked one by one, so a wrong frame gives one
        // failure and not up to 900 for a 30 x 30 picture.
        int differing = 0;
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x) differing += !(picture->getPixel(x0 + x, y0 + y) == alone->getPixel(x, y));
        }
        EXPECT_EQ(differing, 0);
        // Clear pixels around it.
        for (int y = 0; y < spec.height; ++y) EXPECT_EQ(picture->getPixel(x0 - 1, y0 + y).a, 0);
    }
    fs::remove_all(out);
}

TEST(SpriteSheet, FramesThatDoNotFitFailWithTheirPlace) {
    engine::testing::Harness h;
    // The first two frames go at x = 2 and x = 32. The third would start at 62 and end at 90, past
    // the width of 64, and a second row would start at y = 2 + 28 + 2 = 32, where the 32-pixel
    // height already ends.
    const pictures::Manifest m = sheetManifest(
        "small.plist 64x32 sheet\n"
        "small.plist:a.png 28x28 rect\n"
        "small.plist:b.png 28x28 rect\n"
        "small.plist:c.png 28x28 rect\n");
    const std::string out = std::string(::testing::TempDir()) + "/sheet_small_" + std::to_string(::getpid());
    // No frame here has a caption, so the test passes no font.
    EXPECT_FALSE(pictures::writeSheet(m.sheets.at(0), nullptr, out));
    EXPECT_TRUE(h.logContains("sheet.txt:1: cannot draw the sheet \"small.plist\""));
    EXPECT_TRUE(h.logContains("from \"c.png\" on"));
    // A sheet that fails leaves no picture behind, not even one with the two frames that fit.
    EXPECT_FALSE(fs::exists(out + "/small.png"));
    fs::remove_all(out);
}

TEST(SpriteSheet, TheBubbleSheetHoldsEveryFrameTheShooterShows) {
    engine::testing::Harness h;
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("bubbles.plist"));
    const struct {
        const char* name;
        Size size;
    } frames[] = {{"bubble_1.png", {54, 54}}, {"bubble_2.png", {54, 54}}, {"bubble_3.png", {54, 54}},
                  {"bubble_4.png", {54, 54}}, {"bubble_5.png", {54, 54}}, {"bubble_6.png", {54, 54}},
                  {"bubble_7.png", {54, 54}}, {"caihong1.png", {54, 54}}, {"zhadan1.png", {54, 54}},
                  {"line.png", {12, 12}}};
    for (const auto& f : frames) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
        ASSERT_NE(frame, nullptr) << f.name;
        EXPECT_EQ(frame->getOriginalSize(), f.size) << f.name;
    }
    // Checks the list from the other side: a frame that is in the sheet but not in the list fails
    // here, so adding a frame to bubbles.plist needs a row above.
    EXPECT_EQ(cache->getSpriteFrameCount(), std::size(frames));
}

// A shape drawn off its picture's centre, as the map's pointer and avatar
// are: the box holds the shape, the rest stays clear.
TEST(SpriteSheet, ABoxPlacesTheShapeInsideItsPicture) {
    pictures::PictureSpec spec;
    std::string error;
    // The box is x, y, width and height, counted from the top left. 24,10,16,20 covers columns 24
    // to 39 and rows 10 to 29, so it ends exactly in the corner of the 40 x 30 picture.
    ASSERT_TRUE(pictures::parsePictureLine("p.png 40x30 rect #ff0000 box=24,10,16,20", spec, error)) << error;
    auto image = pictures::renderPicture(spec, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getPixel(5, 5).a, 0);
    // Column 23 is the last one left of the box, and row 9, checked below, is the last one above
    // it. The two coloured pixels between these checks are the first and the last of the box.
    EXPECT_EQ(image->getPixel(23, 20).a, 0);
    EXPECT_EQ(image->getPixel(24, 10), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(image->getPixel(39, 29), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(image->getPixel(30, 9).a, 0);
    // The first box ends at column 30 + 16 = 46 of a picture 40 wide, the second has no width, and
    // the third has three numbers instead of four.
    for (const char* bad : {"p.png 40x30 rect box=30,0,16,20", "p.png 40x30 rect box=0,0,0,5", "p.png 40x30 rect box=1,2,3"}) {
        EXPECT_FALSE(pictures::parsePictureLine(bad, spec, error)) << bad;
    }
}

}  // namespace
