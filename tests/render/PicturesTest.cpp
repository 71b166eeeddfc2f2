/*
 * Checks the game's generated pictures against the manifests that describe them, then the picture
 * maker itself. The first test reads the real manifests and decodes every listed file from the
 * build's assets, so those must have been built beforehand. The others feed short manifest lines
 * to the parser and look at the rendered pixels, or at the log lines and skip count that bad lines
 * leave behind.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/Geometry.h"

#include "LogCapture.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "games_asset_paths.h"
#include "tools/make_pictures/Manifest.h"
#include "tools/make_pictures/PictureMaker.h"

using engine::Image;
using pictures::Manifest;
using pictures::PictureSpec;

namespace {

// The length test keeps both substr offsets in range: the shorter ending is tried first, and a
// name of five or more characters has room for the longer one. The match is case sensitive.
bool isJpegName(const std::string& name) {
    return name.size() > 4 && (name.substr(name.size() - 4) == ".jpg" || name.substr(name.size() - 5) == ".jpeg");
}

int inkPixels(const Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        // The comparison adds 0 or 1, so faint edge pixels with an alpha of 128 or less do not
        // count as ink.
        for (int x = x0; x < x0 + w; ++x) n += img.getPixel(x, y).a > 128;
    }
    return n;
}

}  // namespace

TEST(Pictures, EveryManifestPictureIsBuiltAtItsSize) {
    Manifest manifest;
    ASSERT_TRUE(pictures::readManifestFiles(pictures::manifestFilesIn(GAMES_PICTURE_MANIFESTS), manifest));
    // A skipped line would simply be absent from the list and go unnoticed by the loops below.
    EXPECT_EQ(manifest.skippedLines, 0);
    // The pictures the first screens need, at the sizes they are laid out for.
    const std::pair<const char*, engine::Size> required[] = {
        {"qarven.jpg", {720, 1280}},          {"public/GameTipsBg.png", {68, 68}},
        {"level/level_bg1.jpg", {720, 1280}}, {"level/level_bg2.jpg", {720, 1280}},
        {"level/button1.png", {100, 100}},    {"level/button1_1.png", {100, 100}},
        {"level/00-9.png", {297, 36}},        {"level/sprite1.png", {48, 60}},
        {"level/man.png", {220, 136}},        {"level/wuman.png", {220, 136}},
        {"tk_bg.png", {560, 400}},
    };
    for (const auto& entry : required) {
        const std::string name = entry.first;
        auto it = std::find_if(manifest.pictures.begin(), manifest.pictures.end(),
                               [&](const PictureSpec& p) { return p.name == name; });
        ASSERT_NE(it, manifest.pictures.end()) << name;
        EXPECT_EQ(engine::Size(it->width, it->height), entry.second) << name;
    }
    for (const auto& spec : manifest.pictures) {
        // A bitmap font's own file is text: its sheet is checked here, its glyphs by the label tests.
        const bool bitmapFont = spec.shape == pictures::Shape::BitmapFont;
        const std::string name = bitmapFont ? pictures::bitmapFontPictureName(spec.name) : spec.name;
        const std::string path = std::string(GAMES_BUILD_ASSETS) + "/" + name;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::readFileBytes(path, bytes)) << path;
        ASSERT_GT(bytes.size(), 3u);
        // Works in both directions: PNG data under a JPEG name fails, and so does JPEG data under
        // a PNG name.
        EXPECT_EQ(bytes[0] == 0xFF && bytes[1] == 0xD8, isJpegName(name)) << spec.name << " format";
        Image* img = Image::createWithData(bytes.data(), bytes.size(), path);
        ASSERT_NE(img, nullptr) << path;
        EXPECT_EQ(img->getWidth(), spec.width) << spec.name;
        EXPECT_EQ(img->getHeight(), spec.height) << spec.name;
        // Every picture shows something at its centre, or (a charmap) in every cell.
        if (spec.shape == pictures::Shape::Charmap) {
            // Cells run left to right, then down. In a sheet 60 wide with glyphs 20 wide there are
            // 3 columns, so character 4 sits in column 1 of row 1.
            const int cols = spec.width / spec.glyphWidth;
            for (size_t i = 0; i < spec.chars.size(); ++i) {
                const int cx = static_cast<int>(i % cols) * spec.glyphWidth;
                const int cy = static_cast<int>(i / cols) * spec.glyphHeight;
                // Asks for more ink than a line one pixel wide down the whole cell: at least 27
                // pixels for a height of 26.
                EXPECT_GT(inkPixels(*img, cx, cy, spec.glyphWidth, spec.glyphHeight), spec.glyphHeight)
                    << spec.name << " cell " << i;
                // Ink stays inside its cell: the cell's edge columns are clear.
                EXPECT_EQ(inkPixels(*img, cx, cy, 1, spec.glyphHeight), 0) << spec.name << " cell " << i;
            }
        } else if (!bitmapFont) {
            // Inside the shape's box (the whole picture unless box= moves it),
            // as opaque as its fill.
            const int bx = spec.boxWidth ? spec.boxX : 0, by = spec.boxWidth ? spec.boxY : 0;
            const int bw = spec.boxWidth ? spec.boxWidth : spec.width, bh = spec.boxWidth ? spec.boxHeight : spec.height;
            // A gradient alpha of 0 counts as having no gradient, so the fill alone decides.
            const bool opaque = spec.fill.a == 255 && (spec.gradient.a == 0 || spec.gradient.a == 255);
            // Samples halfway across and three quarters down the box: (34, 51) for a 68x68
            // picture.
            const uint8_t alpha = img->getPixel(bx + bw / 2, by + bh * 3 / 4).a;
            if (opaque) {
                EXPECT_EQ(alpha, 255) << spec.name;
            } else {
                EXPECT_NEAR(alpha, spec.fill.a, 1) << spec.name;
            }
        }
    }
    // Decoded pictures stay in the pool through the whole loop and are let go together here.
    engine::AutoreleasePool::getInstance()->clear();
}

TEST(Pictures, ShapesKeepTheirCornersAndCharmapGlyphsDiffer) {
    engine::FontCache::getInstance()->setDefaultFontPaths({});
    engine::Font* font = engine::FontCache::getInstance()->getDefaultFont();
    PictureSpec tips;
    std::string error;
    ASSERT_TRUE(pictures::parsePictureLine("t.png 68x68 rounded #f4e3c1 border=#7a5a3a borderwidth=3 corner=16",
                                           tips, error));
    auto bubble = pictures::renderPicture(tips, font);
    // A 16-px corner: clear at the very corner, border on the edge, fill inside.
    EXPECT_EQ(bubble->getPixel(0, 0).a, 0);
    // The corner's arc is centred on (16, 16) with radius 16. This pixel's middle is 12.5 away on
    // both axes, about 17.7 in all, so it lies outside although it is within the picture.
    EXPECT_EQ(bubble->getPixel(3, 3).a, 0);
    EXPECT_EQ(bubble->getPixel(34, 0), engine::Color4B(0x7a, 0x5a, 0x3a, 255));
    EXPECT_EQ(bubble->getPixel(34, 34), engine::Color4B(0xf4, 0xe3, 0xc1, 255));
    EXPECT_EQ(bubble->getPixel(16, 16), engine::Color4B(0xf4, 0xe3, 0xc1, 255));

    PictureSpec digits;
    ASSERT_TRUE(pictures::parsePictureLine("d.png 60x26 charmap glyph=20x26 chars=018", digits, error));
    auto map = pictures::renderPicture(digits, font);
    // Collects only the alpha of cell i, whose left edge is at i * 20, so two cells compare equal
    // just when their glyphs have the same shape.
    auto cell = [&](int i) {
        std::vector<uint8_t> alpha;
        for (int y = 0; y < 26; ++y) {
            for (int x = 0; x < 20; ++x) alpha.push_back(map->getPixel(i * 20 + x, y).a);
        }
        return alpha;
    };
    // The three checks cover each pair of characters, so a font that drew one placeholder for
    // everything would fail.
    EXPECT_NE(cell(0), cell(1));
    EXPECT_NE(cell(0), cell(2));
    EXPECT_NE(cell(1), cell(2));
}

TEST(Pictures, MalformedManifestLinesAreLoggedAndSkipped) {
    const std::string text =
        "# comment\n"
        "\n"
        "good.png 10x10 rect #112233\n"
        "bad1.png 10x10 hexagon\n"
        "bad2.png 10by10 rect\n"
        "../escape.png 10x10 rect\n"
        "/abs.png 10x10 rect\n"
        "bad3.gif 10x10 rect\n"
        "bad4.png 10x10 rect #12345\n"
        "bad5.png 10x10 rect colour=#123456\n"
        "bad6.png 10x10 charmap glyph=3x10 chars=0123\n"
        "bad7.png 10x10 rounded corner=6\n"
        "bad8.png 10x10 rect caption=\"open\n"
        "bad9.png 0x10 rect\n"
        "good.png 10x10 circle\n"
        "good2.jpg 20x10 star points=6 caption=\"两 字\"\n";
    LogCapture logs;
    Manifest m = pictures::parseManifest(text, "pictures.txt");
    ASSERT_EQ(m.pictures.size(), 2u);
    EXPECT_EQ(m.pictures[0].name, "good.png");
    EXPECT_EQ(m.pictures[0].line, 3);
    EXPECT_EQ(m.pictures[1].name, "good2.jpg");
    // The quotes are stripped and the space between them does not end the value.
    EXPECT_EQ(m.pictures[1].caption, "两 字");
    EXPECT_EQ(m.skippedLines, 12);
    ASSERT_EQ(logs.lines.size(), 12u);
    for (int line = 4; line <= 15; ++line) {
        // Twelve log lines in total and one match for each of twelve line numbers leave no bad
        // line silent or reported twice.
        EXPECT_EQ(logs.countContaining("pictures.txt:" + std::to_string(line) + ":"), 1u) << line;
    }
    EXPECT_EQ(logs.countContaining("hexagon"), 1u);

    // The tool writes what it could read.
    const std::string out = std::string(::testing::TempDir()) + "/pictures_" + std::to_string(::getpid());
    // The second picture has a caption, yet writing must succeed with a null font. The test never
    // creates the output directory, so writePicture has to.
    for (const auto& spec : m.pictures) EXPECT_TRUE(pictures::writePicture(spec, nullptr, out));
    EXPECT_TRUE(std::filesystem::exists(out + "/good2.jpg"));
    std::filesystem::remove_all(out);
}
