// Bitmap-font labels and the .fnt reader.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "LabelTestSupport.h"
#include "engine/render/Image.h"
#include "engine/base/Utf8.h"

namespace {

using engine::BMFont;
using engine::BMFontChar;
using engine::Label;
using engine::LabelGlyphQuad;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::Vec2;

// Adds to the label fixture a temporary folder holding a white 64 x 32 picture, so a case can
// write a font description beside the picture its page line names.
class BMFontLabelTest : public label_test::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "games-label-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs writable storage, and
        // templ holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ + "/";
        engine::Image::createBlank(64, 32, engine::Color4B::WHITE)->saveToPNG(dir + "f.png");
    }
    void TearDown() override {
        // The base class empties the font and texture caches first; the folder they were loaded
        // from goes afterwards.
        LabelTest::TearDown();
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }
    // Writes `text` as <dir>/<name> and returns its path.
    std::string writeFnt(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode writes the bytes unchanged, which the case with
        // control bytes relies on.
        std::ofstream(dir + name, std::ios::binary) << text;
        return dir + name;
    }
    std::string dir;
};

// A small valid font on the 64 x 32 picture "f.png"; the cases edit one line.
const std::string kCommon = "common lineHeight=12 base=10 scaleW=64 scaleH=32 pages=1\n";
const std::string kPage = "page id=0 file=\"f.png\"\n";
// A and B differ in one way that shows in the results: B has an x offset of 1. The pair A, B also
// has a kerning of -1, so its placement exercises advance, kerning and offset together.
const std::string kChars =
    "chars count=2\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0\n"
    "char id=66 x=10 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9 page=0\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-1\n";
const std::string kInfo = "info face=\"Test Face\" size=10 padding=0,0,0,0\n";

TEST_F(BMFontLabelTest, GeneratedScoreFontPlacesGlyphsByTheFntAdvances) {
    const std::string text = "得分 120";
    Label* score = Label::createWithBMFont("fonts/score.fnt", text);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getLabelType(), engine::LabelType::BMFONT);
    EXPECT_EQ(logCount("BMFont"), 0u);  // the generated font has nothing to drop
    const BMFont* font = score->getBMFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, BMFont::getOrLoad("fonts/score.fnt"));  // parsed once
    EXPECT_FLOAT_EQ(score->getLineHeight(), static_cast<float>(font->getLineHeight()));

    // Walk the text with the file's advances and kernings.
    const std::u32string cps = engine::utf8ToUtf32(text);
    // The reference stays bound to the label's own list, whereas the code points come from the
    // text and include the blank. The loop therefore needs two indexes, i for characters and q for
    // pictures.
    const auto& quads = score->getGlyphQuads();
    ASSERT_EQ(quads.size(), 5u);  // the blank has no picture
    float pen = 0;
    size_t q = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        // Kerning belongs to the pair, so it is added before the glyph is placed and shifts this
        // glyph and those after it. The first character has no left neighbour.
        if (i > 0) pen += static_cast<float>(font->getKerning(cps[i - 1], cps[i]));
        const BMFontChar* c = font->getChar(cps[i]);
        ASSERT_NE(c, nullptr) << i;
        // The blank has zero width and no quad; q moves on only for drawn characters, which keeps
        // both lists in step.
        if (c->width > 0) {
            const LabelGlyphQuad& quad = quads[q++];
            EXPECT_EQ(quad.codePoint, cps[i]);
            EXPECT_EQ(quad.texture, font->getPage(0));
            EXPECT_EQ(quad.source, Rect(c->x, c->y, c->width, c->height));
            // One line: the line's top is the box's top; yoffset counts down from it.
            EXPECT_EQ(quad.destination,
                      Rect(pen + c->xoffset, font->getLineHeight() - c->yoffset - c->height, c->width, c->height));
        }
        // The advance counts for blanks as well, so the gap in the text is kept.
        pen += static_cast<float>(c->xadvance);
    }
    // The pen now stands after the last advance. The box takes that width, rounded up to a whole
    // number, rather than the right edge of the last picture.
    EXPECT_EQ(score->getContentSize(), Size(std::ceil(pen), font->getLineHeight()));

    // A character the font lacks takes no room and is logged once per font.
    score->setString("12X");
    score->setString("X12");
    // Only 1 and 2 are drawn. Both strings hold the X, yet the count below stays at one.
    EXPECT_EQ(score->getGlyphQuads().size(), 2u);
    EXPECT_EQ(logCount("has no character U+0058"), 1u);

    // A max line width wraps at the blanks.
    Label* wrapped = Label::createWithBMFont("fonts/score.fnt", "120 120 120", TextHAlignment::CENTER, 100);
    ASSERT_NE(wrapped, nullptr);
    // Each 120 gets a line of its own, so the width limit of 100 leaves no room for two groups
    // side by side.
    EXPECT_EQ(wrapped->getStringNumLines(), 3);
    EXPECT_LE(wrapped->getContentSize().width, 100);
    EXPECT_EQ(wrapped->getContentSize().height, 3.0f * font->getLineHeight());
}

TEST_F(BMFontLabelTest, BadGlyphsAreDroppedAndTheRestIsUsed) {
    // Char 67 would span x from 60 to 68 on a picture 64 wide. Char 68 has a rectangle that fits
    // but names page 3, while page 0 is the only one declared. Each fault costs that glyph and not
    // the font.
    const std::string path = writeFnt("lenient.fnt", kInfo + kCommon + kPage + kChars +
                                                         "char id=67 x=60 y=0 width=8 height=10 xadvance=9\n"
                                                         "char id=68 x=0 y=0 width=8 height=10 xadvance=9 page=3\n");
    Label* label = Label::createWithBMFont(path, "ABCD");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(logCount("char 67: rectangle (60, 0, 8, 10) is outside its 64x32 picture"), 1u);
    EXPECT_EQ(logCount("char 68 is on page 3, which is not declared"), 1u);
    // This reference is used again after the font is set a second time, so it must keep showing
    // the label's current quads.
    const auto& quads = label->getGlyphQuads();
    ASSERT_EQ(quads.size(), 2u);
    // B follows A by A's advance and the pair's kerning, plus its own x offset.
    EXPECT_EQ(quads[1].destination, Rect(9 - 1 + 1, 0, 8, 10));
    // The width is 9 for A, minus 1 of kerning, plus 9 for B. The dropped C and D add nothing, and
    // the height is one line of 12.
    EXPECT_EQ(label->getContentSize(), Size(17, 12));
    EXPECT_EQ(label->getBMFont()->getData().face, "Test Face");

    // An image offset shifts every source rectangle; one pushed off the picture is not drawn.
    ASSERT_TRUE(label->setBMFontFilePath(path, Vec2(50, 0)));
    ASSERT_EQ(quads.size(), 1u);
    // A moves from x 0 to 50 and ends at 58, inside the 64-wide picture. B moves from 10 to 60 and
    // would end at 68, so its quad disappears.
    EXPECT_EQ(quads[0].source, Rect(50, 0, 8, 10));
}

TEST_F(BMFontLabelTest, MissingOrMalformedFontsGiveNullWithALogLineNamingTheFile) {
    // Each case holds a description that must be refused and a fragment of the reason to be
    // logged. The code point 1114112 is 0x110000, one past the last Unicode value 0x10FFFF, and
    // the page paths that are refused lead out of the font's own folder.
    struct Case {
        const char* name;
        // A std::string is used because the binary case ends in a zero byte. Its explicit length
        // of 6 keeps that byte, which a plain C string would lose.
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "no common line"},
        {"binary", std::string("BMF\x03\x01\x00", 6), "binary"},
        {"xml", "<?xml version=\"1.0\"?><font/>", "XML"},
        {"zero line height", kInfo + "common lineHeight=0 base=10 pages=1\n" + kPage + kChars, "bad lineHeight"},
        {"no base", "common lineHeight=12 pages=1\n" + kPage, "no base"},
        {"word for a number", "common lineHeight=twelve base=10\n" + kPage, "bad lineHeight"},
        {"huge number", kCommon + kPage + "char id=65 x=99999999999 y=0\n", "bad x"},
        {"code point too large", kCommon + kPage + "char id=1114112\n", "bad id"},
        {"no pages", "common lineHeight=12 base=10 pages=0\n", "bad pages"},
        {"too many pages", "common lineHeight=12 base=10 pages=999\n", "bad pages"},
        {"page beyond the count", kCommon + kPage + "page id=1 file=\"f.png\"\n", "page id 1 is beyond the 1 pages"},
        {"page without a file", kCommon + "page id=0\n", "page 0 needs a file"},
        {"declared page missing", "common lineHeight=12 base=10 pages=2\n" + kPage, "page 1 has no file"},
        {"page twice", kCommon + kPage + kPage, "page 0 given twice"},
        {"page outside the folder", kCommon + "page id=0 file=\"../f.png\"\n", "needs a file inside"},
        {"absolute page", kCommon + "page id=0 file=\"/etc/passwd\"\n", "needs a file inside"},
        {"unclosed quote", kCommon + "page id=0 file=\"f.png\n", "unclosed quote"},
        {"two common lines", kCommon + kCommon + kPage, "a second common line"},
        {"char count past the bound", kCommon + kPage + "chars count=99999999\n", "bad count"},
        {"kerning count past the bound", kCommon + kPage + "kernings count=99999999\n", "bad count"},
        {"page picture missing", kCommon + "page id=0 file=\"none.png\"\n" + kChars, "none.png"},
    };
    // The index gives each case a file name of its own, so no cached font or log line can be
    // mistaken for that of another case.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty log means that a match below can come only from this case.
        harness.clearLog();
        const std::string file = "bad" + std::to_string(index++) + ".fnt";
        EXPECT_EQ(Label::createWithBMFont(writeFnt(file, c.text), "AB"), nullptr);
        bool named = false;
        for (const auto& line : harness.logLines()) {
            // The file name and the reason must stand in the same line. Finding them in two
            // separate lines would not tell a reader which font is at fault.
            named |= line.find(file) != std::string::npos && line.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(named) << "no log line names the file with \"" << c.reason << "\"";
    }

    harness.clearLog();
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "1"), nullptr);
    EXPECT_TRUE(harness.logContains("fonts/none.fnt"));
    // A label keeps its font when a new one cannot be loaded.
    Label* score = Label::createWithBMFont("fonts/score.fnt", "1");
    ASSERT_NE(score, nullptr);
    // The failed call must change neither the path nor the glyphs, so the label still shows its
    // single 1 afterwards.
    EXPECT_FALSE(score->setBMFontFilePath("fonts/none.fnt"));
    EXPECT_EQ(score->getBMFontFilePath(), "fonts/score.fnt");
    EXPECT_EQ(score->getGlyphQuads().size(), 1u);
}

}  // namespace
