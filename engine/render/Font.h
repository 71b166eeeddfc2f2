#pragma once
// A TrueType/OpenType font file opened with FreeType: metrics at any size and
// 8-bit coverage bitmaps of glyphs, cached per (size, code point). Sizes are
// in points and one point is one pixel. Metrics come from the unhinted
// outlines scaled linearly, so they are the same wherever the file is.
// A code point the file has no glyph for is taken from the fallback font,
// when one is set (line metrics always come from this font).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/TextMetrics.h"

namespace engine {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    // From the pen position to the bitmap's left edge, and from the baseline
    // up to its top edge.
    int left = 0;
    int top = 0;
    float advance = 0;
    // width * height coverage values, rows from the top.
    std::vector<uint8_t> coverage;
};
using SharedGlyph = std::shared_ptr<const GlyphBitmap>;

class Font : public Ref {
public:
    // Null, with a log line naming the file, when it is missing or not a font.
    static Font* createWithFile(const std::string& path);
    Font();
    ~Font() override;

    bool initWithFile(const std::string& path);

    const std::string& getPath() const { return _path; }
    const std::string& getFamilyName() const { return _family; }
    int getUnitsPerEm() const { return _unitsPerEm; }

    float ascender(float size) const;
    float descender(float size) const;
    float lineHeight(float size) const;
    float advance(char32_t codePoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;
    // Whether this file itself has the glyph.
    bool hasGlyph(char32_t codePoint) const;
    // The font of the chain that draws `codePoint` (this one when none has it).
    const Font* fontFor(char32_t codePoint) const;

    // Refused (false) when it would make the chain a loop.
    bool setFallback(Font* fallback);
    Font* getFallback() const { return _fallback.get(); }

    // The rasterised glyph; an empty bitmap (advance kept) for blanks and for
    // sizes outside (0, kMaxRasterSize].
    SharedGlyph getGlyph(char32_t codePoint, float size);
    size_t getCachedGlyphCount() const { return _glyphs.size(); }
    void clearGlyphCache() { _glyphs.clear(); }

    // Largest size that is rasterised.
    static constexpr float kMaxRasterSize = 512;
    // The glyph cache is emptied when it grows past this many bitmaps.
    static constexpr size_t kMaxCachedGlyphs = 8192;

private:
    struct Face;
    unsigned glyphIndex(char32_t codePoint) const;
    int advanceUnits(char32_t codePoint) const;
    SharedGlyph ownGlyph(char32_t codePoint, float size);

    std::unique_ptr<Face> _face;
    std::string _path;
    std::string _family;
    int _unitsPerEm = 0;
    int _ascenderUnits = 0;
    int _descenderUnits = 0;
    int _heightUnits = 0;
    bool _hasKerning = false;
    RefPtr<Font> _fallback;
    // What FreeType answered before (the file never changes): glyph indices,
    // advances and the kerning of pairs (emptied when it grows past
    // kMaxCachedGlyphs).
    mutable std::unordered_map<char32_t, unsigned> _glyphIndices;
    mutable std::unordered_map<char32_t, int> _advanceUnits;
    mutable std::unordered_map<uint64_t, int> _kerningUnits;
    std::unordered_map<uint64_t, SharedGlyph> _glyphs;
    // The characters asked for last, by their low bits, in front of those
    // maps: a layout asks several times for each character of its text (and
    // each font of the fallback chain is asked in turn).
    struct RecentChar {
        char32_t codePoint = ~char32_t{0};
        unsigned index = 0;
        bool hasAdvance = false;
        int advanceUnits = 0;
    };
    mutable std::array<RecentChar, 256> _recent{};
};

// A font at one size, for text layout. Holds a reference to the font, which
// must not be null.
class SizedFont : public TextMetrics {
public:
    SizedFont(Font* font, float size) : _font(font), _size(size) {}
    Font* font() const { return _font.get(); }
    float size() const { return _size; }
    float ascender() const override { return _font->ascender(_size); }
    float descender() const override { return _font->descender(_size); }
    float lineHeight() const override { return _font->lineHeight(_size); }
    float advance(char32_t cp) const override { return _font->advance(cp, _size); }
    float kerning(char32_t l, char32_t r) const override { return _font->kerning(l, r, _size); }

private:
    RefPtr<Font> _font;
    float _size;
};

}  // namespace engine
