#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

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

struct Line {
    std::u32string chars;
};

// Pen advance of chars[from, to) with kerning inside the range.
float runWidth(const std::u32string& s, size_t from, size_t to, const TextMetrics& m) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        if (i > from) w += m.kerning(s[i - 1], s[i]);
        w += m.advance(s[i]);
    }
    return w;
}

size_t trimEnd(const std::u32string& s, size_t from, size_t to) {
    while (to > from && isSpace(s[to - 1])) --to;
    return to;
}

// Splits one paragraph (no '\n') into lines no wider than maxWidth.
void wrapParagraph(const std::u32string& p, float maxWidth, const TextMetrics& m, std::vector<Line>& out) {
    if (maxWidth <= 0) {
        out.push_back({p});
        return;
    }
    size_t start = 0;
    const size_t n = p.size();
    if (n == 0) {
        out.push_back({p});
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
        out.push_back({p.substr(start, trimEnd(p, start, end) - start)});
        start = end;
        while (start < n && isSpace(p[start]) && end != n) ++start;  // spaces at a wrap are dropped
    }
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
    r.lineHeight = m.lineHeight();
    r.ascender = m.ascender();

    // Paragraphs; other control characters take no room, a tab is a space.
    std::vector<std::u32string> paragraphs(1);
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

    std::vector<Line> lines;
    if (!empty) {
        for (const auto& p : paragraphs) wrapParagraph(p, options.dimensions.width, m, lines);
    }

    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(runWidth(line.chars, 0, line.chars.size(), m));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const float textHeight = static_cast<float>(lines.size()) * r.lineHeight;
    const float boxW = options.dimensions.width > 0 ? options.dimensions.width : std::ceil(maxWidth);
    const float boxH = options.dimensions.height > 0 ? options.dimensions.height : std::ceil(textHeight);
    r.contentSize = Size(boxW, boxH);

    float top = boxH;  // y of the first line's top
    if (options.vAlignment == TextVAlignment::CENTER) top = boxH - (boxH - textHeight) / 2;
    if (options.vAlignment == TextVAlignment::BOTTOM) top = textHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const std::u32string& s = lines[li].chars;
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
    return r;
}

}  // namespace engine
