// System-font, TrueType and character-map labels.
#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/LabelAtlas.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::LabelGlyphQuad;
using engine::Rect;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;
using label_test::LabelTest;

// Thirteen full-width characters. At size 20 each advances 20 points, which gives the 260-point
// width expected below and five characters to a line in a 100-point box.
const std::string kToast = "温馨提示：当前没有登录哦！";

// Gives the bundled font at a chosen size, so that expected sizes can be computed with layoutText
// directly and compared with what a label reports.
engine::SizedFont bundled(float size) { return engine::SizedFont(engine::FontCache::getInstance()->getFont(""), size); }

// The box starts at (0, 0), and its edges count as inside, so a glyph that was clipped exactly at
// a border passes.
bool inside(const Rect& r, const Size& box) {
    return r.getMinX() >= 0 && r.getMinY() >= 0 && r.getMaxX() <= box.width && r.getMaxY() <= box.height;
}

TEST_F(LabelTest, ToastLabelMeasuresLikeItsLayoutFallsBackOnceAndTakesItsColours) {
    Label* toast = Label::createWithSystemFont(kToast, "Helvetica", 20, Size::ZERO, TextHAlignment::CENTER,
                                               TextVAlignment::TOP);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLabelType(), engine::LabelType::SYSTEM_FONT);
    EXPECT_EQ(toast->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The options repeat the label's own arguments; with others the two layouts could not be
    // expected to agree.
    engine::TextLayoutOptions centred;
    centred.hAlignment = TextHAlignment::CENTER;
    EXPECT_EQ(toast->getContentSize(), engine::layoutText(kToast, bundled(20), centred).contentSize);
    EXPECT_EQ(toast->getContentSize(), Size(260, 27));
    EXPECT_EQ(toast->getStringLength(), 13);

    // An unknown name falls back to the bundled font with one log line, however often it is asked for.
    ASSERT_NE(Label::createWithSystemFont("again", "Helvetica", 20), nullptr);
    EXPECT_EQ(logCount("Helvetica"), 1u);
    EXPECT_EQ(toast->getFont(), engine::FontCache::getInstance()->getFont(""));

    // Every visible glyph is a coverage quad inside the box, in the text colour.
    const auto& quads = toast->getGlyphQuads();
    // The size is asserted because quads[0] is read further down and would be out of range in an
    // empty list.
    ASSERT_EQ(quads.size(), 13u);
    toast->setTextColor(Color4B(50, 38, 38, 255));
    for (const LabelGlyphQuad& q : quads) {
        // A font glyph carries a coverage mask and no texture. Bitmap-font and character-map
        // glyphs have a texture instead.
        EXPECT_TRUE(q.coverage && !q.texture);
        EXPECT_TRUE(inside(q.destination, toast->getContentSize())) << q.codePoint;
        // Equal sizes mean that the mask is drawn unscaled.
        EXPECT_EQ(q.source.size, q.destination.size);
        EXPECT_EQ(q.color, Color4B(50, 38, 38, 255));
    }
    // The node colour tints the text colour; opacity scales its alpha; a
    // cascading parent passes both down.
    auto* bubble = engine::Node::create();
    bubble->setCascadeColorEnabled(true);
    bubble->setCascadeOpacityEnabled(true);
    bubble->addChild(toast);
    bubble->setColor(Color3B(255, 0, 255));
    bubble->setOpacity(51);
    // The parent's zero green removes the 38 of the text colour, while red and blue pass at full
    // strength. The alpha is 255 * 51 / 255 = 51. The quads are not fetched again, so a colour
    // change must reach the list this reference already points to.
    EXPECT_EQ(quads[0].color, Color4B(50, 0, 38, 51));
    toast->setColor(Color3B(0, 255, 255));
    // The two node colours multiply: (255, 0, 255) and (0, 255, 255) leave only blue, so the text
    // colour (50, 38, 38) becomes (0, 0, 38). The parent's opacity still applies.
    EXPECT_EQ(quads[0].color, Color4B(0, 0, 38, 51));
}

TEST_F(LabelTest, LayoutFollowsDimensionsAlignmentAndWrapping) {
    // A zero dimension leaves that axis free and the label takes the size of its text; a nonzero
    // one is kept whatever the text needs. One line is 27 points high, two are 53 and three are
    // 79. The toast needs three lines at width 100, as five characters of 20 points fill a line,
    // yet with a fixed height of 40 the box stays at 40.
    struct Case {
        const char* name;
        std::string text;
        Size dimensions;
        TextHAlignment h;
        TextVAlignment v;
        Size size;
        int lines;
    } cases[] = {
        {"newlines", "第一行\n第二行长", Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP, {80, 53}, 2},
        {"wrapped right", kToast, {100, 0}, TextHAlignment::RIGHT, TextVAlignment::TOP, {100, 79}, 3},
        {"fixed box, centred", "Hello", {120, 60}, TextHAlignment::CENTER, TextVAlignment::CENTER, {120, 60}, 1},
        {"fixed box, bottom", "a\nb", {40, 80}, TextHAlignment::LEFT, TextVAlignment::BOTTOM, {40, 80}, 2},
        {"text past a fixed height", kToast, {100, 40}, TextHAlignment::LEFT, TextVAlignment::TOP, {100, 40}, 3},
        {"empty", "", Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithSystemFont(c.text, "", 20, c.dimensions, c.h, c.v);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.size);
        // Lines that fall outside the box are counted too: the 40-point case reports three.
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        engine::TextLayoutOptions options;
        options.dimensions = c.dimensions;
        options.hAlignment = c.h;
        options.vAlignment = c.v;
        const auto expected = engine::layoutText(c.text, bundled(20), options);
        // The loop below indexes both lists by the expected count, so a mismatch has to stop the
        // test here.
        ASSERT_EQ(label->getLayout().glyphs.size(), expected.glyphs.size());
        for (size_t i = 0; i < expected.glyphs.size(); ++i) {
            // Pens are compared instead of quads because the layout keeps each glyph's position
            // even where clipping has cut or removed its picture.
            EXPECT_EQ(label->getLayout().glyphs[i].pen, expected.glyphs[i].pen) << i;
        }
        // Whatever lies outside a fixed box is clipped away.
        for (const LabelGlyphQuad& q : label->getGlyphQuads()) {
            EXPECT_TRUE(inside(q.destination, c.size)) << q.codePoint;
        }
    }

    // The third toast line starts below a 40-point box: none of it is drawn,
    // the second is cut at the box's bottom edge.
    Label* cut = Label::createWithSystemFont(kToast, "", 20, Size(100, 40));
    bool secondLineCut = false;
    for (const LabelGlyphQuad& q : cut->getGlyphQuads()) {
        // Lines are numbered from 0, so 2 is the third line.
        EXPECT_NE(q.line, 2);
        // A bottom at 0 could also belong to a glyph that just touches the edge. A source shorter
        // than the whole mask shows that the picture really was cut.
        if (q.line == 1 && q.destination.getMinY() == 0) secondLineCut = q.source.size.height < q.coverage->height;
    }
    EXPECT_TRUE(secondLineCut);
}

TEST_F(LabelTest, SettersRelayoutTheText) {
    Label* label = Label::createWithTTF("1", "fonts/Marker Felt.ttf", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelType(), engine::LabelType::TTF);
    // The named font is not available here, so the label falls back to the bundled font with a log
    // line. That is why the sizes below are compared with bundled(30).
    EXPECT_EQ(logCount("fonts/Marker Felt.ttf"), 1u);
    const Size one = label->getContentSize();
    label->setString("12345");
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->getContentSize(), engine::layoutText(std::string("12345"), bundled(30)).contentSize);
    EXPECT_GT(label->getContentSize().width, one.width);
    EXPECT_EQ(label->getGlyphQuads().size(), 5u);

    // Extra kerning moves every pen by that much more per character.
    label->setAdditionalKerning(3);
    // Five characters times 3 points add 15, so the last character gets the extra space too. The
    // sum is made before rounding up, because the label rounds its width once; rounding the parts
    // separately could give a different number.
    EXPECT_EQ(label->getContentSize().width, std::ceil(engine::layoutText(std::string("12345"), bundled(30)).lines[0].width + 15));

    // A max line width wraps, and the label is then as wide as its widest line.
    Label* wrapped = Label::createWithTTF(engine::TTFConfig("", 20), "Hello world again", TextHAlignment::LEFT, 90);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    // With a maximum width the box does not become 90 wide. It shrinks to the longest line, which
    // is worked out here from the layout.
    float widest = 0;
    for (const auto& line : wrapped->getLayout().lines) widest = std::max(widest, line.width);
    EXPECT_EQ(wrapped->getContentSize().width, std::ceil(widest));
    EXPECT_LE(widest, 90);

    // Without spaces as the only breaks, lines fill up to the width.
    Label* words = Label::createWithSystemFont("Hello world", "", 20, Size(80, 0));
    const size_t firstLine = words->getLayout().lines[0].glyphCount;
    words->setLineBreakWithoutSpace(true);
    // At first the line ends at the blank, although part of the next word would fit. With the
    // setting on, characters of that word move up into the first line.
    EXPECT_GT(words->getLayout().lines[0].glyphCount, firstLine);
    for (const auto& line : words->getLayout().lines) EXPECT_LE(line.width, 80);

    // Font size and alignment changes take effect at once.
    words->setLineBreakWithoutSpace(false);
    // Zero removes the 80-point width, and word breaking was restored just above. Both are needed
    // before the size can match a layout made with default options.
    words->setDimensions(0, 0);
    words->setSystemFontSize(40);
    EXPECT_EQ(words->getContentSize(), engine::layoutText(std::string("Hello world"), bundled(40)).contentSize);
    words->setDimensions(300, 100);
    words->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    const auto& last = words->getLayout().lines.back();
    // Right alignment puts the end of the line, not its start, on the box edge at 300. Start and
    // width are added as floats, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(last.x + last.width, 300);

    // Effects are recorded, never laid out.
    const Size before = words->getContentSize();
    words->enableOutline(Color4B::BLACK, 2);
    words->enableShadow();
    EXPECT_TRUE(words->getEffects().outline && words->getEffects().shadow);
    EXPECT_EQ(words->getEffects().outlineSize, 2);
    EXPECT_EQ(words->getContentSize(), before);
    words->disableEffect();
    EXPECT_FALSE(words->getEffects().outline || words->getEffects().shadow);
}

TEST_F(LabelTest, CharacterMapCellsComeFromThePicture) {
    // The generated level numbers: ten 27 x 36 cells from '0'.
    Label* level = Label::createWithCharMap("level/00-9.png", 27, 36, '0');
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getLabelType(), engine::LabelType::CHARMAP);
    level->setString("123");
    EXPECT_EQ(level->getContentSize(), Size(81, 36));
    const auto& quads = level->getGlyphQuads();
    ASSERT_EQ(quads.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].texture, level->getCharMapTexture());
        // The characters start at 1, one cell after the map's first character, so glyph i is taken
        // from cell i + 1: the 3 comes from x 81. The destination starts at 0 regardless of the
        // cell.
        EXPECT_EQ(quads[i].source, Rect(27.0f * (i + 1), 0, 27, 36));
        EXPECT_EQ(quads[i].destination, Rect(27.0f * i, 0, 27, 36));
        EXPECT_EQ(quads[i].color, Color4B::WHITE);
    }
    // A character outside the map (its cells end at ':') keeps its cell and draws nothing.
    level->setString("1;2");
    EXPECT_EQ(level->getContentSize(), Size(81, 36));
    // Three characters keep three columns of 27 points, but only two are drawn. The 2 is therefore
    // the second quad and still stands in the third column, at 54.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].destination.origin, Vec2(54, 0));
    // The older name makes the same label.
    engine::LabelAtlas* atlas = engine::LabelAtlas::create("45", "level/00-9.png", 27, 36, '0');
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(54, 36));
    // The second character is 5, and 5 * 27 = 135.
    EXPECT_EQ(atlas->getGlyphQuads()[1].source.origin, Vec2(135, 0));

    // A 30 x 20 picture of 10 x 10 cells holds two rows of three, from 'A'.
    engine::RefPtr<engine::Texture2D> sheet(engine::Texture2D::createWithImage(engine::Image::createBlank(30, 20)));
    // Source rows count down from the top of the picture, destination rows up from the bottom of
    // the label. F is cell 5, which is column 2 of row 1, so its source is (20, 10); D is cell 3
    // and starts row 1 at (0, 10). In the two-line case A and B land at y 10 and C at y 0. An
    // empty list means that nothing is drawn though the characters keep their room.
    struct Case {
        std::string text;
        Size size;
        std::vector<std::pair<Rect, Rect>> quads;  // source, destination
    } cases[] = {
        {"AFD", {30, 10}, {{{0, 0, 10, 10}, {0, 0, 10, 10}}, {{20, 10, 10, 10}, {10, 0, 10, 10}}, {{0, 10, 10, 10}, {20, 0, 10, 10}}}},
        {"G@ a中", {50, 10}, {}},  // past the last cell, before the first, blank, lower case, Chinese
        {"AB\nC", {20, 20}, {{{0, 0, 10, 10}, {0, 10, 10, 10}}, {{10, 0, 10, 10}, {10, 10, 10, 10}}, {{20, 0, 10, 10}, {0, 0, 10, 10}}}},
    };
    Label* map = Label::createWithCharMap(sheet.get(), 10, 10, 'A');
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One label serves all cases, so each new string must also clear the quads of the one
        // before.
        map->setString(c.text);
        EXPECT_EQ(map->getContentSize(), c.size);
        // Both lists are indexed below, so unequal counts must stop the test.
        ASSERT_EQ(map->getGlyphQuads().size(), c.quads.size());
        for (size_t i = 0; i < c.quads.size(); ++i) {
            EXPECT_EQ(map->getGlyphQuads()[i].source, c.quads[i].first) << i;
            EXPECT_EQ(map->getGlyphQuads()[i].destination, c.quads[i].second) << i;
        }
    }
}

TEST_F(LabelTest, CharacterMapsThatCannotBeMadeGiveNullWithALogLine) {
    // The sheet itself is valid, which leaves the cell size as the only reason for the last two
    // cases to fail.
    engine::RefPtr<engine::Texture2D> sheet(engine::Texture2D::createWithImage(engine::Image::createBlank(30, 20)));
    // The labels are made while this table is being filled, so all their log lines exist before
    // the loop starts, and each case looks for a text of its own. The cast on the null pointer
    // picks the overload that takes a texture over the one that takes a file name.
    struct Case {
        const char* name;
        Label* label;
        const char* logged;
    } cases[] = {
        {"missing picture", Label::createWithCharMap("level/none-0-9.png", 27, 36, '0'), "level/none-0-9.png"},
        {"missing picture, older name", engine::LabelAtlas::create("1", "Store/none.png", 25, 32, '0'), "Store/none.png"},
        {"no texture", Label::createWithCharMap(static_cast<engine::Texture2D*>(nullptr), 10, 10, '0'), "no character-map picture"},
        {"empty cell", Label::createWithCharMap(sheet.get(), 0, 10, '0'), "bad character-map cell 0x10"},
        {"negative cell", Label::createWithCharMap(sheet.get(), 10, -5, '0'), "bad character-map cell 10x-5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.label, nullptr) << c.name;
        EXPECT_GE(logCount(c.logged), 1u) << c.name;
    }
}

}  // namespace
