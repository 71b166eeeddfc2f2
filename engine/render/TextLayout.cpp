#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

bool isSpace(char32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }

// May not start a line.
bool isClosingPunctuation(char32_t c) {
    static const char32_t kClosing[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』',
                                        U'》', U'〉', U'】', U'”', U'’', U'…', U'～', U'·', U'!', U'?',
                                        U',', U'.', U':', U';', U')', U']', U'}', U'%'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// May not end a line.
bool isOpeningPunctuation(char32_t c) {
    static const char32_t kOpening[] = {U'（', U'「', U'『', U'《', U'〈', U'【', U'“', U'‘', U'(', U'[', U'{'};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// A line may break between a and b.
bool canBreakBetween(char32_t a, char32_t b) {
    if (isSpace(b)) return false;  // breaks go after the spaces
    if (isSpace(a)) return true;
    if (!isCjkCodePoint(a) && !isCjkCodePoint(b)) return false;
    return !isClosingPunctuation(b) && !isOpeningPunctuation(a);
}

using Line = std::u32string_view;

// Pen advance of chars[from, to) with kerning inside the range.
float runWidth(Line s, size_t from, size_t to, const TextMetrics& m) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        if (i > from) w += m.kerning(s[i - 1], s[i]);
        w += m.advance(s[i]);
    }
    return w;
}

size_t trimEnd(Line s, size_t from, size_t to) {
    while (to > from && isSpace(s[to - 1])) --to;
    return to;
}

// Splits one paragraph (no '\n') into lines no wider than maxWidth.
void wrapParagraph(Line p, float maxWidth, const TextMetrics& m, std::vector<Line>& out) {
    if (maxWidth <= 0) {
        out.push_back(p);
        return;
    }
    size_t start = 0;
    const size_t n = p.size();
    if (n == 0) {
        out.push_back(p);
        return;
    }
    while (start < n) {
        float x = 0;
        size_t lastBreak = 0;  // break before this index; 0 = none in this line
        size_t i = start;
        size_t end = n;
        for (; i < n; ++i) {
            if (i > start && canBreakBetween(p[i - 1], p[i])) lastBreak = i;
            const float next = x + (i > start ? m.kerning(p[i - 1], p[i]) : 0) + m.advance(p[i]);
            if (!isSpace(p[i]) && next > maxWidth && i > start) {
                end = lastBreak > start ? lastBreak : i;
                break;
            }
            x = next;
        }
        if (i == n) end = n;
        out.push_back(p.substr(start, trimEnd(p, start, end) - start));
        start = end;
        while (start < n && isSpace(p[start]) && end != n) ++start;  // spaces at a wrap are dropped
    }
}

// A text of one line that needs no changing: no line break, tab or other
// control character, and no width to wrap at.
bool isOneLine(const std::u32string& text, const TextLayoutOptions& options) {
    if (options.dimensions.width > 0) return false;
    return std::all_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x20 && c != 0x7F; });
}

}  // namespace

bool isCjkCodePoint(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // radicals
           (c >= 0x3000 && c <= 0x303F) ||   // CJK symbols and punctuation
           (c >= 0x3040 && c <= 0x30FF) ||   // kana
           (c >= 0x3100 && c <= 0x31BF) ||   // bopomofo
           (c >= 0x3400 && c <= 0x4DBF) ||   // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||   // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);   // supplementary ideographs
}

TextLayoutResult layoutText(const std::string& utf8, const TextMetrics& metrics, const TextLayoutOptions& options) {
    return layoutText(utf8ToUtf32(utf8), metrics, options);
}

TextLayoutResult layoutText(const std::u32string& input, const TextMetrics& m, const TextLayoutOptions& options) {
    TextLayoutResult r;
    layoutText(input, m, options, r);
    return r;
}

void layoutText(const std::u32string& input, const TextMetrics& m, const TextLayoutOptions& options,
                TextLayoutResult& r) {
    r.glyphs.clear();
    r.lines.clear();
    r.lineHeight = m.lineHeight();
    r.ascender = m.ascender();

    // Paragraphs; other control characters take no room, a tab is a space.
    // A text of one plain line (most labels) is its own paragraph and line,
    // and needs nothing allocated.
    std::vector<std::u32string> paragraphs;
    std::vector<Line> wrapped;
    Line single;
    const Line* lines = nullptr;
    size_t lineCount = 0;
    if (isOneLine(input, options)) {
        if (!input.empty()) {
            single = input;
            lines = &single;
            lineCount = 1;
        }
    } else {
        paragraphs.emplace_back();
        for (char32_t c : input) {
            if (c == '\n') {
                paragraphs.emplace_back();
            } else if (c == '\t') {
                paragraphs.back().push_back(' ');
            } else if (c >= 0x20 && c != 0x7F) {
                paragraphs.back().push_back(c);
            }
        }
        const bool empty = paragraphs.size() == 1 && paragraphs[0].empty();
        if (!empty) {
            for (const auto& p : paragraphs) wrapParagraph(p, options.dimensions.width, m, wrapped);
        }
        lines = wrapped.data();
        lineCount = wrapped.size();
    }

    float singleWidth = 0;
    std::vector<float> manyWidths;
    float* widths = &singleWidth;
    if (lineCount > 1) {
        manyWidths.resize(lineCount);
        widths = manyWidths.data();
    }
    float maxWidth = 0;
    for (size_t li = 0; li < lineCount; ++li) {
        widths[li] = runWidth(lines[li], 0, lines[li].size(), m);
        maxWidth = std::max(maxWidth, widths[li]);
    }
    const float textHeight = static_cast<float>(lineCount) * r.lineHeight;
    const float boxW = options.dimensions.width > 0 ? options.dimensions.width : std::ceil(maxWidth);
    const float boxH = options.dimensions.height > 0 ? options.dimensions.height : std::ceil(textHeight);
    r.contentSize = Size(boxW, boxH);

    float top = boxH;  // y of the first line's top
    if (options.vAlignment == TextVAlignment::CENTER) top = boxH - (boxH - textHeight) / 2;
    if (options.vAlignment == TextVAlignment::BOTTOM) top = textHeight;

    size_t glyphs = 0;
    for (size_t li = 0; li < lineCount; ++li) glyphs += lines[li].size();
    r.glyphs.reserve(glyphs);
    r.lines.reserve(lineCount);
    for (size_t li = 0; li < lineCount; ++li) {
        const Line s = lines[li];
        TextLine tl;
        tl.width = widths[li];
        if (options.hAlignment == TextHAlignment::CENTER) tl.x = (boxW - tl.width) / 2;
        if (options.hAlignment == TextHAlignment::RIGHT) tl.x = boxW - tl.width;
        tl.baseline = top - static_cast<float>(li) * r.lineHeight - r.ascender;
        tl.firstGlyph = r.glyphs.size();
        float x = tl.x;
        for (size_t i = 0; i < s.size(); ++i) {
            if (i > 0) x += m.kerning(s[i - 1], s[i]);
            GlyphPlacement g;
            g.codePoint = s[i];
            g.pen = Vec2(x, tl.baseline);
            g.line = static_cast<int>(li);
            g.advance = m.advance(s[i]);
            r.glyphs.push_back(g);
            x += g.advance;
        }
        tl.glyphCount = s.size();
        r.lines.push_back(tl);
    }
}

}  // namespace engine
