/*
 * Sprites, sprite frames and frame animations are checked here against numbers worked out by hand.
 * Pictures reach a sprite by file name, by a frame name from a property-list sheet, or step by
 * step through an animation. What is then compared is the content size, the texture rectangle and
 * the corners of the quad. Each test body starts its own Harness, which supplies the log and, for
 * animations, the stepped clock. Frames have to be loaded into the shared SpriteFrameCache before
 * a sprite can ask for them by name. The parameterized suites keep their expected values in the
 * instantiation tables, so a new case usually needs a new row only.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/testing/Harness.h"
#include "tests/support/CaseNames.h"

namespace {

using namespace engine;
using engine::testing::Harness;

// Counts lines, not occurrences: a line that holds the text twice still counts once. Tests use it
// to tell one report from a repeated one.
size_t linesContaining(const Harness& h, const std::string& text) {
    const auto lines = h.logLines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

// Compares each component with an absolute tolerance of 0.001, because the expected values are
// rounded (70.7107 for half a diagonal). The checks don't stop the test, so one run shows every
// component that is off, labelled with `what`.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

// Built from the bottom-left and top-right corners alone; the other two are not looked at. A quad
// whose positions were swapped would give a negative size, so mirroring has to show up in the
// texture coordinates and not in the corners.
Rect quadRect(const SpriteQuad& q) {
    return Rect(q.bl.position, Size(q.tr.position.x - q.bl.position.x, q.tr.position.y - q.bl.position.y));
}

// --- pictures from files ------------------------------------------------------------

struct PictureCase {
    const char* file;
    float width, height;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the same namespace as
// the type it prints.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file; }

class SpriteFromFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SpriteFromFile, HasThePicturesSizeCentredAnchorAndWholeTexture) {
    Harness h;
    const PictureCase& c = GetParam();
    Sprite* s = Sprite::create(c.file);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(c.width, c.height));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, c.width, c.height));
    const SpriteQuad q = s->getQuad();
    expectRect(quadRect(q), Rect(0, 0, c.width, c.height), c.file);
    // Bottom-left of the picture samples the texture's last row.
    EXPECT_EQ(q.bl.texCoord, Vec2(0, 1));
    // v grows downwards in the texture, so the top edge is 0. Together with the bottom-left at (0,
    // 1) this means the whole picture is sampled, upright.
    EXPECT_EQ(q.tr.texCoord, Vec2(1, 0));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The same name gives the same texture.
    EXPECT_EQ(Sprite::create(c.file)->getTexture(), s->getTexture());
}

// The sizes are the pixel sizes of the picture files themselves, so replacing one of these files
// means changing its row.
INSTANTIATE_TEST_SUITE_P(Pictures, SpriteFromFile,
                         ::testing::Values(PictureCase{"qarven.jpg", 720, 1280},
                                           PictureCase{"public/GameTipsBg.png", 68, 68},
                                           PictureCase{"level/button1.png", 100, 100}),
                         testsupport::PrintedName());

TEST(Sprite, PartOfAPictureAndAPlainColourRectangle) {
    Harness h;
    // A picture cut to a rectangle: its size, sampled from that part.
    Sprite* part = Sprite::create("level/button1.png", Rect(10, 20, 50, 40));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(50, 40));
    const SpriteQuad q = part->getQuad();
    // The rectangle is in pixels from the top-left of the 100 x 100 picture: 10/100 = 0.1 and
    // 20/100 = 0.2.
    EXPECT_TRUE(q.tl.texCoord.fuzzyEquals(Vec2(0.1f, 0.2f), 1e-6f));
    // The far corner is origin plus size: (10 + 50)/100 = 0.6 and (20 + 40)/100 = 0.6.
    EXPECT_TRUE(q.br.texCoord.fuzzyEquals(Vec2(0.6f, 0.6f), 1e-6f));

    // No texture: a rectangle in the node's colour and opacity.
    Sprite* plain = Sprite::create();
    ASSERT_NE(plain, nullptr);
    // With no picture to take a size from, the rectangle's size becomes both the content size and
    // the quad.
    plain->setTextureRect(Rect(0, 0, 134, 240));
    plain->setColor(Color3B::BLACK);
    plain->setOpacity(128);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(134, 240));
    EXPECT_EQ(plain->getQuad().tr.position, Vec2(134, 240));
    // The opacity arrives as the alpha of the vertex colour, next to the node's black.
    EXPECT_EQ(plain->getQuad().bl.color, Color4B(0, 0, 0, 128));
}

// --- a missing picture or frame -------------------------------------------------------

struct MissingCase {
    const char* what;
    const char* name;  // must appear in exactly one log line
    // Tells whether the call returned an object. It is stored as a function because the table is
    // built before a test body runs, while the call has to happen inside the test, where the
    // Harness is there to collect the log.
    std::function<bool()> creates;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class MissingPicture : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingPicture, GivesNullAndOneLogLineNamingIt) {
    Harness h;
    const MissingCase& c = GetParam();
    EXPECT_FALSE(c.creates()) << c.what;
    // Exactly one line: silence fails, and so does reporting the same miss at two levels. The
    // names differ from row to row, so each count concerns its own call.
    EXPECT_EQ(linesContaining(h, c.name), 1u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MissingPicture,
    ::testing::Values(
        MissingCase{"file", "nowhere/missing.png", [] { return Sprite::create("nowhere/missing.png") != nullptr; }},
        MissingCase{"file part", "missing_part.png",
                    [] { return Sprite::create("missing_part.png", Rect(0, 0, 4, 4)) != nullptr; }},
        MissingCase{"frame name", "no_such_frame.png",
                    [] { return Sprite::createWithSpriteFrameName("no_such_frame.png") != nullptr; }},
        MissingCase{"nine-slice", "missing_bg.png",
                    [] { return Scale9Sprite::create("missing_bg.png", Rect(0, 0, 68, 68), Rect(16, 16, 36, 36)) != nullptr; }},
        MissingCase{"sprite frame", "missing_frame_file.png",
                    [] { return SpriteFrame::create("missing_frame_file.png", Rect(0, 0, 8, 8)) != nullptr; }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "nine-slice" becomes nine_slice and "file part" becomes file_part. Two rows must not end
        // up with the same name.
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(Sprite, UndecodablePictureGivesNullWithItsName) {
    Harness h;
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/sprite_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/broken.png";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the sprite tries to read it.
    std::ofstream(path) << "not a picture at all";
    EXPECT_EQ(Sprite::create(path), nullptr);
    // Unlike a missing file, this may take more than one line; what counts is that the name
    // appears.
    EXPECT_GE(linesContaining(h, "broken.png"), 1u);
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(dir);
}

// --- sheets ---------------------------------------------------------------------------

struct FrameCase {
    const char* sheet;
    const char* name;
    // Position in the sheet, but with the size of the upright picture. A rotated frame of 20 x 40
    // therefore covers 40 x 20 pixels of the sheet.
    Rect rect;
    bool rotated;
    // Distance from the centre of the untrimmed box to the centre of the trimmed picture, with y
    // pointing up.
    Vec2 offset;
    // Size before trimming, which is the size a sprite reports.
    Size original;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class SheetFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SheetFrames, ComeFromThePropertyList) {
    Harness h;
    const FrameCase& c = GetParam();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(c.sheet));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(c.sheet));
    SpriteFrame* f = cache->getSpriteFrameByName(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    // Asking the texture cache for the picture by name must give the very same object, so the
    // sheet did not load a second copy.
    EXPECT_EQ(f->getTexture(), TextureCache::getInstance()->addImage("testing/sheet.png"));
    EXPECT_EQ(f->getRect(), c.rect);
    EXPECT_EQ(f->isRotated(), c.rotated);
    EXPECT_EQ(f->getOffset(), c.offset);
    EXPECT_EQ(f->getOriginalSize(), c.original);

    Sprite* s = Sprite::createWithSpriteFrameName(c.name);
    ASSERT_NE(s, nullptr);
    // The untrimmed size and not the size of the rectangle: trimmed.png has 24 x 20 pixels in the
    // sheet but makes a 32 x 32 sprite, so trimming doesn't change a layout.
    EXPECT_EQ(s->getContentSize(), c.original);
    EXPECT_TRUE(s->isFrameDisplayed(f));
}

// wide.png and wide_alias.png expect identical values because an alias is a second name for one
// frame. An offset is bounded by the trimmed margin: wide.png has (42 - 40) / 2 = 1 to spare on
// each side, so -1 puts it against the left edge of its box.
INSTANTIATE_TEST_SUITE_P(
    Frames, SheetFrames,
    ::testing::Values(
        FrameCase{"testing/sheet.plist", "plain.png", Rect(0, 0, 32, 32), false, Vec2(0, 0), Size(32, 32)},
        FrameCase{"testing/sheet.plist", "turned.png", Rect(32, 0, 20, 40), true, Vec2(0, 0), Size(20, 40)},
        FrameCase{"testing/sheet.plist", "trimmed.png", Rect(0, 32, 24, 20), false, Vec2(2, -3), Size(32, 32)},
        FrameCase{"testing/sheet3.plist", "wide.png", Rect(64, 0, 40, 16), false, Vec2(-1, 1), Size(42, 18)},
        FrameCase{"testing/sheet3.plist", "wide_alias.png", Rect(64, 0, 40, 16), false, Vec2(-1, 1), Size(42, 18)},
        FrameCase{"testing/sheet3.plist", "up.png", Rect(64, 20, 16, 30), true, Vec2(0, 0), Size(16, 30)}),
    testsupport::PrintedName());

TEST(SpriteFrameCache, FrameOutsideItsPictureIsSkippedWithALogLine) {
    Harness h;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // One bad frame does not fail the sheet: the call still returns true and the other frames are
    // kept.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("testing/sheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_TRUE(h.logContains("\"outside.png\" of \"testing/sheet.plist\" skipped"));
    // The three are plain.png, turned.png and trimmed.png; the skipped frame is not counted.
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    // Loading again adds nothing twice; removing by file forgets the sheet.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("testing/sheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    cache->removeSpriteFramesFromFile("testing/sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("testing/sheet.plist"));
}

TEST(Sprite, RotatedFrameSamplesTheTurnedRegion) {
    Harness h;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testing/sheet.plist"));
    Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    // Stored a quarter turn clockwise at (32, 0), 40 x 20 pixels of 128 x 64:
    // the picture's bottom-left is the region's top-left, its top-right the
    // region's bottom-right.
    const SpriteQuad q = s->getQuad();
    // The turn exists only in the texture. On screen the quad is upright, 20 wide and 40 high.
    expectRect(quadRect(q), Rect(0, 0, 20, 40), "quad");
    // Going up the picture means going right in the sheet, so bl and tl share v and differ in u,
    // from 32/128 to (32 + 40)/128. In an unrotated frame they would share u instead.
    EXPECT_TRUE(q.bl.texCoord.fuzzyEquals(Vec2(32.0f / 128, 0), 1e-6f));
    EXPECT_TRUE(q.tl.texCoord.fuzzyEquals(Vec2(72.0f / 128, 0), 1e-6f));
    EXPECT_TRUE(q.tr.texCoord.fuzzyEquals(Vec2(72.0f / 128, 20.0f / 64), 1e-6f));
    EXPECT_TRUE(q.br.texCoord.fuzzyEquals(Vec2(32.0f / 128, 20.0f / 64), 1e-6f));
}

// Sheets that must add nothing: each is written to a temporary folder.
struct BadSheetCase {
    const char* what;
    // A std::string because most rows are put together by the helpers below.
    std::string contents;  // empty: no file at all
};
void PrintTo(const BadSheetCase& c, std::ostream* os) { *os << c.what; }

class MalformedSheet : public ::testing::TestWithParam<BadSheetCase> {};

// Wraps the body in the least a property list needs, so a row shows just the part that is wrong.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// A whole sheet with a single frame, a.png, and no metadata, so the text itself names no picture.
std::string frameDict(const std::string& frame) {
    return "<dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>" + frame +
           "</string></dict></dict></dict>";
}

TEST_P(MalformedSheet, LogsTheFileAndAddsNothing) {
    Harness h;
    const BadSheetCase& c = GetParam();
    char dir[] = "/tmp/sheet_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/bad.plist";
    // Without contents the path still lies in a folder that exists; only the file is absent.
    if (!c.contents.empty()) std::ofstream(path) << c.contents;

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(path)) << c.what;
    // A rejected sheet leaves no trace: no frames that came before the error, and no mark as
    // loaded, which the next check covers.
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << c.what;
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path)) << c.what;
    EXPECT_GE(linesContaining(h, "bad.plist"), 1u) << c.what;

    // In the "missing" case there is nothing to remove and the call just fails; the empty folder
    // is still deleted.
    std::remove(path.c_str());
    rmdir(dir);
}

// The rows go from no file, through broken XML, to XML of the wrong shape. In "cut short" the
// helper still appends the closing plist tag, so the inner elements are left open. In "bad number"
// the 12x stands under a key of its own and not in a frame, yet the whole file is refused.
// "picture outside its folder" is about a texture name that climbs out with "..".
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSheet,
    ::testing::Values(
        BadSheetCase{"missing", ""},
        BadSheetCase{"not xml", "{ \"frames\": {} }"},
        BadSheetCase{"cut short", plist("<dict><key>frames</key><dict><key>a.png</key><dict>")},
        BadSheetCase{"no plist root", "<?xml version=\"1.0\"?><dict><key>frames</key><dict/></dict>"},
        BadSheetCase{"no frames", plist("<dict><key>metadata</key><dict/></dict>")},
        BadSheetCase{"frames not a dict", plist("<dict><key>frames</key><string>x</string></dict>")},
        BadSheetCase{"key without value", plist("<dict><key>frames</key></dict>")},
        BadSheetCase{"bad number", plist("<dict><key>frames</key><dict/><key>n</key><integer>12x</integer></dict>")},
        BadSheetCase{"picture outside its folder",
                     plist("<dict><key>frames</key><dict/><key>metadata</key><dict><key>textureFileName</key>"
                           "<string>../../etc/sheet.png</string></dict></dict>")},
        BadSheetCase{"picture missing", plist(frameDict("{{0,0},{4,4}}"))},
        BadSheetCase{"nested too deeply", plist("<dict><key>frames</key><dict/><key>deep</key>" +
                                                std::string(200, ' ') + [] {
                                                    // Opens 40 arrays and closes all 40, so the text is
                                                    // balanced XML and the nesting is not a syntax
                                                    // error.
                                                    std::string s;
                                                    for (int i = 0; i < 40; ++i) s += "<array>";
                                                    for (int i = 0; i < 40; ++i) s += "</array>";
                                                    return s;
                                                }() + "</dict>")}),
    [](const ::testing::TestParamInfo<BadSheetCase>& info) {
        // Spaces are the only characters to replace here; a new row with a hyphen or other sign in
        // its text would need more.
        std::string n = info.param.what;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// Frames whose numbers cannot describe a picture are skipped one by one.
TEST(SpriteFrameCache, FramesWithBadNumbersAreSkippedOneByOne) {
    Harness h;
    struct Entry {
        const char* name;
        // What goes inside the frame's own dict.
        const char* body;
        bool accepted;
    };
    // The picture is 128 x 64. rotated_out.png would fit upright (100 + 10 = 110), but turned it
    // takes 40 pixels across, and 100 + 40 = 140 is too far. offset_out.png has a margin of (10 -
    // 8) / 2 = 1 and asks to move by 50. The nan row matters because comparisons with NaN are
    // false, so a plain "too small or too large" test would let it through.
    const Entry entries[] = {
        {"good.png", "<key>frame</key><string>{{0,0},{32,32}}</string>", true},
        {"three_numbers.png", "<key>frame</key><string>{{0,0},{32}}</string>", false},
        {"negative_size.png", "<key>frame</key><string>{{0,0},{-5,8}}</string>", false},
        {"not_a_number.png", "<key>frame</key><string>{{0,0},{nan,8}}</string>", false},
        {"huge.png", "<key>frame</key><string>{{0,0},{1e30,8}}</string>", false},
        {"rotated_out.png", "<key>frame</key><string>{{100,0},{10,40}}</string><key>rotated</key><true/>", false},
        {"offset_out.png",
         "<key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{50,0}</string>"
         "<key>sourceSize</key><string>{10,10}</string>",
         false},
        {"no_rect.png", "<key>rotated</key><false/>", false},
        {"small_source.png",
         "<key>frame</key><string>{{0,0},{8,8}}</string><key>sourceSize</key><string>{2,2}</string>", true},
    };
    std::string body = "<dict><key>frames</key><dict>";
    for (const Entry& e : entries) body += std::string("<key>") + e.name + "</key><dict>" + e.body + "</dict>";
    body += "</dict></dict>";
    char dir[] = "/tmp/sheet_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/numbers.plist";
    std::ofstream(path) << plist(body);

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The list names no picture, so the second argument supplies it. The result is true although
    // most entries are refused.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path, "testing/sheet.png"));
    for (const Entry& e : entries) {
        EXPECT_EQ(cache->getSpriteFrameByName(e.name) != nullptr, e.accepted) << e.name;
        // The quotes and the "of" follow the form of the skip message, so a name is matched as a
        // whole. Accepted frames must not be reported at all.
        EXPECT_EQ(linesContaining(h, std::string("\"") + e.name + "\" of"), e.accepted ? 0u : 1u) << e.name;
    }
    // An untrimmed size smaller than the frame is the frame's own size.
    EXPECT_EQ(cache->getSpriteFrameByName("small_source.png")->getOriginalSize(), Size(8, 8));
    std::remove(path.c_str());
    rmdir(dir);
}

// --- changing what a sprite shows -----------------------------------------------------

TEST(Sprite, SetSpriteFrameTakesTextureRectSizeAndTrimOffset) {
    Harness h;
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testing/sheet.plist"));
    // Starts from another picture and size, so each value checked below has to come from the new
    // frame.
    Sprite* s = Sprite::create("public/GameTipsBg.png");
    ASSERT_NE(s, nullptr);
    s->setSpriteFrame("trimmed.png");
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("trimmed.png");
    EXPECT_EQ(s->getTexture(), f->getTexture());
    EXPECT_EQ(s->getTextureRect(), Rect(0, 32, 24, 20));
    EXPECT_EQ(s->getContentSize(), Size(32, 32));
    EXPECT_TRUE(s->isFrameDisplayed(f));
    // The 24 x 20 picture sits in its 32 x 32 box moved by (2, -3).
    expectRect(quadRect(s->getQuad()), Rect(6, 3, 24, 20), "trimmed");
    s->setFlippedX(true);
    // Mirroring moves the trim offset too: the free space on the right, 32 - 6 - 24 = 2, becomes
    // the left edge. The vertical position stays at 3.
    expectRect(quadRect(s->getQuad()), Rect(2, 3, 24, 20), "mirrored");
    // The left corner now samples the right edge of the frame, u = (0 + 24)/128, at its last row,
    // v = (32 + 20)/64.
    EXPECT_TRUE(s->getQuad().bl.texCoord.fuzzyEquals(Vec2(24.0f / 128, 52.0f / 64), 1e-6f));

    // An unknown name changes nothing but is logged.
    s->setSpriteFrame("unknown.png");
    EXPECT_TRUE(h.logContains("unknown.png"));
    EXPECT_TRUE(s->isFrameDisplayed(f));

    // A file shows the whole picture again.
    s->setTexture("level/button1.png");
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(s->getContentSize(), Size(100, 100));
    // The quad starts at 0 again, so nothing of the previous frame's trim offset is left.
    expectRect(quadRect(s->getQuad()), Rect(0, 0, 100, 100), "file");
}

TEST(Sprite, SetContentSizeStretchesThePicture) {
    Harness h;
    Sprite* s = Sprite::create("level/button1.png");
    ASSERT_NE(s, nullptr);
    s->setContentSize(Size(135, 100.5f));
    // Stretching changes the quad only; the part of the texture that is shown stays the same.
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 100, 100));
    expectRect(quadRect(s->getQuad()), Rect(0, 0, 135, 100.5f), "stretched");
    EXPECT_EQ(s->getQuad().tr.texCoord, Vec2(1, 0));

    // A trimmed frame stretches with its offset.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testing/sheet.plist"));
    s->setSpriteFrame("trimmed.png");
    s->setContentSize(Size(64, 16));
    // The box goes from 32 x 32 to 64 x 16, factors 2 and 0.5. They apply to position and size
    // alike: (6, 3) becomes (12, 1.5) and 24 x 20 becomes 48 x 10.
    expectRect(quadRect(s->getQuad()), Rect(12, 1.5f, 48, 10), "trimmed stretched");
}

struct BoxCase {
    const char* name;
    float rotation, scaleX, scaleY, parentScale;
    Rect inParent;  // sprite of 100 x 100 at (200, 300)
    Rect inWorld;   // parent at (10, 20)
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class SpriteBoundingBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(SpriteBoundingBox, HoldsTheTurnedAndScaledPicture) {
    Harness h;
    const BoxCase& c = GetParam();
    // Has no parent itself, so its own transform is the whole way to the world.
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(c.parentScale);
    Sprite* s = Sprite::create("level/button1.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(200, 300);
    s->setRotation(c.rotation);
    s->setScale(c.scaleX, c.scaleY);
    parent->addChild(s);
    expectRect(s->getBoundingBox(), c.inParent, c.name);
    // The bounding box is in the parent's space; the parent's transform then scales it and moves
    // it by (10, 20).
    expectRect(parent->getNodeToWorldTransform().apply(s->getBoundingBox()), c.inWorld, c.name);
}

// Scaling comes before turning, about the centre at (200, 300). WideTurned is 200 x 100 first,
// then 100 x 200 after 90 degrees, so it starts at (150, 200). At 45 degrees the half diagonal, 50
// times the root of 2 = 70.7107, gives the extent each way. ScaledInScaledParent is 50 x 300 from
// (175, 150); the parent's factor 2 makes that 10 + 350 = 360 and 20 + 300 = 320, with size 100 x
// 600.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBoundingBox,
    ::testing::Values(BoxCase{"Plain", 0, 1, 1, 1, Rect(150, 250, 100, 100), Rect(160, 270, 100, 100)},
                      BoxCase{"WideTurned", 90, 2, 1, 1, Rect(150, 200, 100, 200), Rect(160, 220, 100, 200)},
                      BoxCase{"QuarterTurnHalfParent", 45, 1, 1, 0.5f,
                              Rect(200 - 70.7107f, 300 - 70.7107f, 141.4214f, 141.4214f),
                              Rect(10 + 0.5f * (200 - 70.7107f), 20 + 0.5f * (300 - 70.7107f), 70.7107f, 70.7107f)},
                      BoxCase{"ScaledInScaledParent", 0, 0.5f, 3, 2, Rect(175, 150, 50, 300),
                              Rect(360, 320, 100, 600)}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// --- frame animations -----------------------------------------------------------------

struct AnimateCase {
    const char* name;
    // At most three entries, since the test takes its frames from a list of three names.
    std::vector<float> units;  // delay units per frame, 0.1 s each
    unsigned int loops;
    bool restore;
    bool reversed;
    bool cloned;
    // Frame shown after each of the steps (-1: the sprite's own picture),
    // listed for every step where it changes.
    std::vector<std::pair<int, int>> changes;  // (step, frame)
    // Must reach past the end of the animation, because the test expects no running action
    // afterwards.
    int steps;
};
void PrintTo(const AnimateCase& c, std::ostream* os) { *os << c.name; }

class AnimateOnSprite : public ::testing::TestWithParam<AnimateCase> {};

TEST_P(AnimateOnSprite, ChangesFramesOnTheVirtualClock) {
    Harness h;
    const AnimateCase& c = GetParam();
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("testing/sheet.plist"));
    const char* names[] = {"plain.png", "turned.png", "trimmed.png"};
    Vector<AnimationFrame*> frames;
    for (std::size_t i = 0; i < c.units.size(); ++i)
        frames.pushBack(AnimationFrame::create(SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i]),
                                               c.units[i]));
    Animation* animation = Animation::create(frames, 0.1f, c.loops);
    animation->setRestoreOriginalFrame(c.restore);
    AnimationCache::getInstance()->addAnimation(animation, "walk");
    // The cache hands back the same object and not a copy.
    ASSERT_EQ(AnimationCache::getInstance()->getAnimation("walk"), animation);

    Scene* scene = Scene::create();
    h.run(scene);
    Sprite* s = Sprite::create("level/button1.png");
    scene->addChild(s);
    Animate* animate = Animate::create(AnimationCache::getInstance()->getAnimation("walk"));
    // Reversing comes before cloning, so a case with both shows that the clone keeps the reversed
    // order.
    if (c.reversed) animate = animate->reverse();
    if (c.cloned) animate = animate->clone();
    ASSERT_NE(animate, nullptr);
    float totalUnits = 0;
    for (float u : c.units) totalUnits += u;
    // Units, not frames, make up the length: LongerFrame lasts 0.1 x (1 + 2 + 1) = 0.4 s, and
    // TwoLoops 0.1 x 2 x 2 = 0.4 s.
    EXPECT_NEAR(animate->getDuration(), 0.1f * totalUnits * static_cast<float>(c.loops), 1e-5);
    s->runAction(animate);

    // Index of the frame on show, or -1 when it is none of the three, as with the sprite's own
    // button picture.
    auto shown = [&] {
        for (int i = 0; i < 3; ++i) {
            if (s->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i]))) return i;
        }
        return -1;
    };
    std::vector<std::pair<int, int>> changes;
    // Matches the sprite's own picture, so the first entry is recorded only when an animation
    // frame appears.
    int last = -1;
    for (int step = 1; step <= c.steps; ++step) {
        h.step(1);
        const int now = shown();
        if (now != last) changes.emplace_back(step, now);
        last = now;
    }
    // The whole list is compared, so an extra change, a missing one or one that comes a step late
    // fails.
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    if (c.restore) {
        // -1 above only says that no animation frame is shown; this confirms that the original
        // picture is back in full.
        EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 100, 100));
    }
}

// In LongerFrame the second frame lasts two units, so the third comes at 6 + 12 = 18. A case that
// doesn't restore has no entry for its end, because the last frame simply stays. TwoLoops ends at
// step 24 and goes back to the original there, not between the loops.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimateOnSprite,
    ::testing::Values(
        // 0.1 s = 6 frames: the first frame at once, then one every 6 steps.
        AnimateCase{"RestoresTheOriginal", {1, 1, 1}, 1, true, false, false, {{1, 0}, {6, 1}, {12, 2}, {18, -1}}, 30},
        AnimateCase{"KeepsTheLastFrame", {1, 1, 1}, 1, false, false, false, {{1, 0}, {6, 1}, {12, 2}}, 30},
        AnimateCase{"LongerFrame", {1, 2, 1}, 1, false, false, false, {{1, 0}, {6, 1}, {18, 2}}, 30},
        AnimateCase{"TwoLoops", {1, 1}, 2, true, false, false, {{1, 0}, {6, 1}, {12, 0}, {18, 1}, {24, -1}}, 30},
        AnimateCase{"Reversed", {1, 1, 1}, 1, false, true, false, {{1, 2}, {6, 1}, {12, 0}}, 30},
        AnimateCase{"ClonedReversed", {1, 1, 1}, 1, true, true, true, {{1, 2}, {6, 1}, {12, 0}, {18, -1}}, 30}),
    [](const ::testing::TestParamInfo<AnimateCase>& info) { return std::string(info.param.name); });

}  // namespace
