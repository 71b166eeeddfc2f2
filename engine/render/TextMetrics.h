#pragma once
// What text layout needs to know of a font at one size, in points: how far
// the pen moves per code point and how tall a line is. FreeType fonts, bitmap
// fonts and character-map pictures each provide one.
namespace engine {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Distance from the baseline up to the top of the line box.
    virtual float ascender() const = 0;
    // Distance from the baseline down to the bottom of the glyphs; negative or 0.
    virtual float descender() const = 0;
    // Baseline-to-baseline distance.
    virtual float lineHeight() const = 0;
    virtual float advance(char32_t codePoint) const = 0;
    // Extra pen movement between a pair (usually negative); 0 by default.
    virtual float kerning(char32_t left, char32_t right) const { return 0; }
};

// Every glyph fills one cell of a fixed size, its top at the line's top: the
// metrics of a character-map picture.
class FixedCellMetrics : public TextMetrics {
public:
    FixedCellMetrics(float cellWidth, float cellHeight) : _w(cellWidth), _h(cellHeight) {}
    float ascender() const override { return _h; }
    float descender() const override { return 0; }
    float lineHeight() const override { return _h; }
    float advance(char32_t) const override { return _w; }

private:
    float _w, _h;
};

}  // namespace engine
