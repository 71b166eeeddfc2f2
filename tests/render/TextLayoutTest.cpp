/*
 * Lays out short texts and compares the resulting lines, glyph positions and content size with
 * fixed values. The first two tests use made-up round metrics, so their positions can be worked
 * out by hand; the last pins the sizes of a real font at size 20. A line is a range, first index
 * and count, in the result's shared glyph array. Y runs upwards, so a later line has a smaller
 * baseline.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/render/FontCache.h"
#include "engine/base/Utf8.h"

using engine::layoutText;
using engine::TextHAlignment;
using engine::TextLayoutOptions;
using engine::TextLayoutResult;
using engine::TextVAlignment;

namespace {

// Round numbers: Latin 10 wide, CJK 20, a space 5; lines 25 apart.
class TestMetrics : public engine::TextMetrics {
public:
    float ascender() const override { return 20; }
    float descender() const override { return -5; }
    float lineHeight() const override { return 25; }
    float advance(char32_t c) const override { return c == ' ' ? 5 : engine::isCjkCodePoint(c) ? 20 : 10; }
};

// The lines as text, joined by '|'.
std::string linesOf(const TextLayoutResult& r) {
    // Only glyphs inside a line's range are printed, so a space dropped at a break is absent here.
    // No lines and one empty line both give an empty string and cannot be told apart.
    std::string out;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        if (i) out += '|';
        for (size_t g = 0; g < r.lines[i].glyphCount; ++g) {
            engine::appendUtf8(out, r.glyphs[r.lines[i].firstGlyph + g].codePoint);
        }
    }
    return out;
}

}  // namespace

TEST(TextLayout, BreaksAtNewlinesSpacesAndBetweenCjkCharacters) {
    // Width 0 turns wrapping off, and a line may fill its width exactly: five CJK glyphs take 100
    // of 100. At 80 four would fit, but "：" would then open the next line, so "示" moves down with
    // it. "ab 温馨" breaks at 40 because 20 + 5 + 20 is 45.
    struct Case {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"hello world", 0, "hello world"},
        {"hello world", 60, "hello|world"},
        {"hello world foo", 115, "hello world|foo"},
        {"aaaa    bbbb", 60, "aaaa|bbbb"},                        // spaces at the break are dropped
        {"abcdefghij", 35, "abc|def|ghi|j"},                      // a word wider than the line
        {"温馨提示：当前没有登录哦！", 100, "温馨提示：|当前没有登|录哦！"},
        {"温馨提示：", 80, "温馨提|示："},                         // no line starts with "："
        {"ab 温馨", 40, "ab|温馨"},
        {"温a", 10, "温|a"},                                       // at least one glyph per line
        {"ab\ncd", 0, "ab|cd"},
        {"ab\n\ncd", 0, "ab||cd"},
        {"是否用5钻石购买5个'重新\n排列'道具?", 0, "是否用5钻石购买5个'重新|排列'道具?"},
        {"", 0, ""},
    };
    TestMetrics m;
    for (const auto& c : cases) {
        TextLayoutOptions o;
        o.dimensions.width = c.width;
        EXPECT_EQ(linesOf(layoutText(std::string(c.text), m, o)), c.lines) << c.text << " @" << c.width;
    }
}

TEST(TextLayout, AlignsLinesInsideTheBox) {
    // The lines are 20 and 40 wide and together 50 high. Centred in 100 by 100, they start at (100
    // - 20) / 2 = 40 and (100 - 40) / 2 = 30; the block's top is at 75, giving baselines 75 - 20 =
    // 55 and 55 - 25 = 30. With a zero size the text's own 40 by 50 serves as the box, so only the
    // shorter line shifts.
    struct Case {
        engine::Size dims;
        TextHAlignment h;
        TextVAlignment v;
        engine::Size content;
        float x0, base0, x1, base1;
    } cases[] = {
        {{100, 100}, TextHAlignment::LEFT, TextVAlignment::TOP, {100, 100}, 0, 80, 0, 55},
        {{100, 100}, TextHAlignment::CENTER, TextVAlignment::CENTER, {100, 100}, 40, 55, 30, 30},
        {{100, 100}, TextHAlignment::RIGHT, TextVAlignment::BOTTOM, {100, 100}, 80, 30, 60, 5},
        {{0, 0}, TextHAlignment::CENTER, TextVAlignment::TOP, {40, 50}, 10, 30, 0, 5},
        {{0, 0}, TextHAlignment::RIGHT, TextVAlignment::BOTTOM, {40, 50}, 20, 30, 0, 5},
    };
    TestMetrics m;
    for (const auto& c : cases) {
        TextLayoutOptions o;
        o.dimensions = c.dims;
        o.hAlignment = c.h;
        o.vAlignment = c.v;
        TextLayoutResult r = layoutText(std::string("ab\nabcd"), m, o);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.contentSize, c.content);
        EXPECT_EQ(r.lines[0].x, c.x0);
        EXPECT_EQ(r.lines[0].baseline, c.base0);
        EXPECT_EQ(r.lines[1].x, c.x1);
        EXPECT_EQ(r.lines[1].baseline, c.base1);
        // Glyphs follow each other along their line's baseline.
        const auto& third = r.glyphs[r.lines[1].firstGlyph + 2];
        EXPECT_EQ(third.codePoint, U'c');
        EXPECT_EQ(third.line, 1);
        EXPECT_EQ(third.pen, engine::Vec2(c.x1 + 20, c.base1));
    }
}

TEST(TextLayout, BundledFontMeasuresTheSameEverywhere) {
    engine::FontCache* fonts = engine::FontCache::getInstance();
    fonts->setDefaultFontPaths({});
    engine::SizedFont helvetica20(fonts->getFont("Helvetica"), 20);

    // The not-logged-in toast text: thirteen full-width characters.
    TextLayoutResult toast = layoutText(std::string("温馨提示：当前没有登录哦！"), helvetica20);
    EXPECT_EQ(toast.contentSize, engine::Size(260, 27));
    ASSERT_EQ(toast.glyphs.size(), 13u);
    // Twelve advances of 20 come before the last glyph. 20.859375 has an exact float value, so
    // comparing for equality works.
    EXPECT_EQ(toast.glyphs[12].pen, engine::Vec2(240, 27 - 20.859375f));

    struct Case {
        const char* text;
        float width;
        TextHAlignment h;
        engine::Size content;
        size_t lines;
        float firstX;  // pen x of the last line's first glyph
    } cases[] = {
        {"Hello", 0, TextHAlignment::LEFT, {51, 27}, 1, 0},
        {"消除12颗星星,得分:720", 0, TextHAlignment::LEFT, {217, 27}, 1, 0},
        {"第一行\n第二行长", 0, TextHAlignment::CENTER, {80, 53}, 2, 0},
        {"温馨提示：当前没有登录哦！", 100, TextHAlignment::RIGHT, {100, 79}, 3, 40},
    };
    for (const auto& c : cases) {
        TextLayoutOptions o;
        o.dimensions.width = c.width;
        o.hAlignment = c.h;
        TextLayoutResult r = layoutText(std::string(c.text), helvetica20, o);
        EXPECT_EQ(r.contentSize, c.content) << c.text;
        ASSERT_EQ(r.lines.size(), c.lines) << c.text;
        // The last line "录哦！" is 60 wide, so right-aligned in 100 it starts at 40. In the centred
        // case the last line is the widest and starts at 0.
        EXPECT_EQ(r.glyphs[r.lines.back().firstGlyph].pen.x, c.firstX) << c.text;
    }
}
