#pragma once
// Places the glyphs of a text the way a label draws it. Coordinates are in
// points within the label's content box, origin at its bottom-left, y up;
// each glyph's pen position is the left end of its baseline. Lines break at
// '\n' and, when a width is given, at spaces in Latin text and between CJK
// characters (never before closing or after opening punctuation). A word
// longer than the width is broken between characters.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/TextMetrics.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextLayoutOptions {
    // Width 0: lines are never wrapped and the box is as wide as the widest
    // line. Height 0: the box is as tall as the lines. Lines that do not fit
    // a fixed height are still placed, outside the box, for the label to clip.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

struct GlyphPlacement {
    char32_t codePoint = 0;
    Vec2 pen;
    int line = 0;
    float advance = 0;
};

struct TextLine {
    float x = 0;         // pen x of the line's first glyph
    float baseline = 0;  // y of the line's baseline
    float width = 0;     // without spaces dropped at a wrap
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
};

struct TextLayoutResult {
    Size contentSize;  // whole points: fractional sizes are rounded up
    std::vector<GlyphPlacement> glyphs;
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float ascender = 0;
};

TextLayoutResult layoutText(const std::u32string& text, const TextMetrics& metrics,
                            const TextLayoutOptions& options = TextLayoutOptions());
// The same into `out`, whose vectors keep their room for the next text.
void layoutText(const std::u32string& text, const TextMetrics& metrics, const TextLayoutOptions& options,
                TextLayoutResult& out);
// UTF-8 text; malformed bytes are laid out as U+FFFD.
TextLayoutResult layoutText(const std::string& utf8, const TextMetrics& metrics,
                            const TextLayoutOptions& options = TextLayoutOptions());

// Chinese, Japanese and Korean characters, which may be wrapped between.
bool isCjkCodePoint(char32_t cp);

}  // namespace engine
