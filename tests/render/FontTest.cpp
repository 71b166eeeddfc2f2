#include "engine/render/FontCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "LogCapture.h"

using engine::Font;
using engine::FontCache;

namespace {
// A font file outside the bundled chain (same package as its Latin half).
const std::string kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
}

TEST(FontCache, UnknownNamesFallBackWithOneLogLineEach) {
    FontCache* fonts = FontCache::getInstance();
    fonts->setDefaultFontPaths({});
    LogCapture logs;
    Font* bundled = fonts->getDefaultFont();
    ASSERT_NE(bundled, nullptr);
    EXPECT_EQ(bundled->getFamilyName(), "Droid Sans Fallback");

    const char* unknown[] = {"Helvetica", "Arial", "Marker Felt", "fonts/Marker Felt.ttf", "no/such.otf"};
    for (int round = 0; round < 3; ++round) {
        for (const char* name : unknown) {
            EXPECT_EQ(fonts->getFont(name), bundled) << name;
            EXPECT_FALSE(fonts->hasOwnFile(name)) << name;
        }
        EXPECT_EQ(fonts->getFont(""), bundled);  // the default font, silently
    }
    for (const char* name : unknown) {
        EXPECT_EQ(logs.countContaining(std::string("\"") + name + "\""), 1u) << name;
    }
    EXPECT_EQ(logs.lines.size(), std::size(unknown));

    // A font file that exists is used as itself and borrows missing glyphs.
    Font* latin = fonts->getFont(kLatinFile);
    ASSERT_NE(latin, nullptr);
    EXPECT_NE(latin, bundled);
    EXPECT_TRUE(fonts->hasOwnFile(kLatinFile));
    EXPECT_EQ(latin->fontFor(U'温'), bundled);
    EXPECT_EQ(logs.lines.size(), std::size(unknown));
}

TEST(Font, MetricsAndGlyphsOfTheBundledFont) {
    FontCache* fonts = FontCache::getInstance();
    fonts->setDefaultFontPaths({});
    Font* font = fonts->getDefaultFont();
    ASSERT_NE(font, nullptr);
    // Line metrics at 20 points, from the font's own units (256 per em).
    EXPECT_FLOAT_EQ(font->ascender(20), 20.859375f);
    EXPECT_FLOAT_EQ(font->descender(20), -5.3125f);
    EXPECT_FLOAT_EQ(font->lineHeight(20), 26.171875f);

    struct Case {
        char32_t cp;
        float advance20;
        bool ink;
    } cases[] = {
        {U'温', 20, true},           // full-width, from the Chinese file
        {U'！', 20, true},
        {U'H', 15.0390625f, true},   // Latin, from the companion file
        {U'0', 12.724609375f, true},
        {U' ', 5.234375f, false},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(font->advance(c.cp, 20), c.advance20) << static_cast<unsigned>(c.cp);
        EXPECT_FLOAT_EQ(font->advance(c.cp, 40), 2 * c.advance20) << static_cast<unsigned>(c.cp);
        engine::SharedGlyph g = font->getGlyph(c.cp, 20);
        EXPECT_EQ(!g->coverage.empty(), c.ink) << static_cast<unsigned>(c.cp);
        EXPECT_FLOAT_EQ(g->advance, c.advance20);
        if (c.ink) {
            // The bitmap fits the em box around the pen and holds real coverage.
            EXPECT_LE(g->width, 22);
            EXPECT_LE(g->top, 21);
            EXPECT_GT(g->top, 0);
            EXPECT_EQ(g->coverage.size(), static_cast<size_t>(g->width * g->height));
            EXPECT_GT(*std::max_element(g->coverage.begin(), g->coverage.end()), 200);
        }
        EXPECT_EQ(font->getGlyph(c.cp, 20), g) << "cached";
    }
    // Out-of-range sizes give an empty bitmap rather than failing.
    EXPECT_TRUE(font->getGlyph(U'温', 0)->coverage.empty());
    EXPECT_TRUE(font->getGlyph(U'温', 5000)->coverage.empty());
    EXPECT_FLOAT_EQ(font->getGlyph(U'温', 5000)->advance, 5000);
}

// Characters whose low bits are the same take turns in the font's cache of
// the characters asked for last without mixing their answers.
TEST(Font, CharactersSharingLowBitsKeepTheirOwnAnswers) {
    FontCache* fonts = FontCache::getInstance();
    fonts->setDefaultFontPaths({});
    Font* font = fonts->getDefaultFont();
    ASSERT_NE(font, nullptr);
    struct Case {
        char32_t cp;
        float advance20;  // 0: narrower than a full-width character
    } pairs[][2] = {
        {{U'温', 20}, {U')', 0}},
        {{U'H', 15.0390625f}, {U'么', 20}},
        {{U'0', 12.724609375f}, {U'丰', 20}},
    };
    for (const auto& pair : pairs) {
        ASSERT_EQ(pair[0].cp & 0xFF, pair[1].cp & 0xFF);
        for (int round = 0; round < 3; ++round) {
            for (const Case& c : pair) {
                const float advance = font->advance(c.cp, 20);
                if (c.advance20 > 0) {
                    EXPECT_FLOAT_EQ(advance, c.advance20) << static_cast<unsigned>(c.cp);
                } else {
                    EXPECT_LT(advance, 20) << static_cast<unsigned>(c.cp);
                }
                EXPECT_TRUE(font->fontFor(c.cp)->hasGlyph(c.cp));
                EXPECT_FLOAT_EQ(font->getGlyph(c.cp, 20)->advance, advance);
            }
        }
    }
}

TEST(Font, MissingOrBrokenFilesAreRefused) {
    LogCapture logs;
    EXPECT_EQ(Font::createWithFile("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(logs.countContaining("/nonexistent/font.ttf"), 1u);

    // A default font that cannot load leaves every name without a font, logged once.
    FontCache* fonts = FontCache::getInstance();
    fonts->setDefaultFontPaths({"/nonexistent/default.ttf"});
    EXPECT_EQ(fonts->getFont(""), nullptr);
    EXPECT_EQ(fonts->getFont("Helvetica"), nullptr);
    EXPECT_EQ(logs.countContaining("/nonexistent/default.ttf"), 2u);  // the open failure and the cache's line
    fonts->setDefaultFontPaths({});
    EXPECT_NE(fonts->getFont(""), nullptr);
}
