#pragma once
// A text node. Its text comes from one of four sources:
//   - a system font by name ("Helvetica", "" for the default font),
//   - a TrueType file (a name that no file matches falls back to the
//     bundled font, logged once per name by the font cache),
//   - a bitmap font (.fnt, see BMFont.h),
//   - a character-map picture: every character is one cell of
//     itemWidth x itemHeight; cell index = code - startCharMap, cells laid
//     out left to right in rows of (picture width / itemWidth), top row first.
//     Characters outside the picture still take their cell but draw nothing.
//
// The content size is the laid-out text's box (see TextLayout.h): the given
// dimensions, or as large as the lines. The anchor is (0.5, 0.5). The label
// keeps, for the renderer, one quad per visible glyph in content
// coordinates; lines outside a fixed width or height are clipped to it.
// Colour and opacity cascade to children; the node colour tints the text.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/Node.h"

namespace engine {

enum class LabelType { SYSTEM_FONT, TTF, BMFONT, CHARMAP };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    // Kept for callers that read the config back; drawn only through
    // enableOutline.
    int outlineSize = 0;
    bool distanceFieldEnabled = false;

    TTFConfig(const std::string& path = "", float size = 12, int outline = 0)
        : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

// Text effects, kept for the renderer; they do not change the layout.
struct LabelEffects {
    bool outline = false;
    Color4B outlineColor = Color4B::BLACK;
    int outlineSize = 1;
    bool shadow = false;
    Color4B shadowColor = Color4B::BLACK;
    Size shadowOffset = Size(2, -2);
    int shadowBlurRadius = 0;
    bool glow = false;
    Color4B glowColor = Color4B::WHITE;
};

// One glyph to draw. Exactly one of `texture` (bitmap fonts and character
// maps: the source's RGBA is multiplied by `color`) and `coverage` (system
// and TrueType fonts: `color` painted through the coverage) is set.
struct LabelGlyphQuad {
    char32_t codePoint = 0;
    int line = 0;
    Texture2D* texture = nullptr;  // held by the label
    SharedGlyph coverage;
    // Pixels of the texture or coverage bitmap, origin at its top-left.
    Rect source;
    // Points in the label's content box, origin at its bottom-left, y up.
    Rect destination;
    // Text colour (system font and TrueType) times the displayed colour, and
    // alpha times the displayed opacity. Straight alpha.
    Color4B color;
};

class Label : public Node {
public:
    // An empty label in the default font, size 12.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    // Null, with a log line naming the file, when the .fnt is missing or bad.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // Null, with a log line naming the file, when the picture is missing.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    Label();
    ~Label() override;

    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    bool initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                     float maxLineWidth);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth, const Vec2& imageOffset);
    bool initWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    bool initWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    LabelType getLabelType() const { return _type; }

    // --- text ---------------------------------------------------------------
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Code points in the text.
    int getStringLength() const { return static_cast<int>(_codePoints.size()); }
    int getStringNumLines() const { return static_cast<int>(_layout.lines.size()); }

    // --- the source (each setter turns the label into that kind) ------------
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _systemFontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _systemFontSize; }
    // False (label unchanged) when the new source cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    bool setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    // The font of a system-font or TrueType label (null otherwise).
    Font* getFont() const { return _font.get(); }
    BMFont* getBMFont() const { return _bmFont.get(); }
    Texture2D* getCharMapTexture() const { return _charMapTexture.get(); }

    // --- colour -------------------------------------------------------------
    // The text's own colour for system-font and TrueType labels (white by
    // default); bitmap fonts and character maps draw their pictures' colours.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // --- layout -------------------------------------------------------------
    // Zero width: no wrapping (unless a max line width is set); zero height:
    // as tall as the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getHeight() const { return _dimensions.height; }
    // Wraps lines at this width when no fixed width is set; the label is
    // then as wide as its widest line.
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    // When set, wrapped lines break between any two characters, not only at
    // spaces and between CJK characters.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return _lineBreakWithoutSpace; }
    // Extra pen movement after every character.
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    float getLineHeight() const { return _layout.lineHeight; }

    // --- effects (recorded for the renderer) --------------------------------
    void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    const LabelEffects& getEffects() const { return _effects; }

    // --- for the renderer -----------------------------------------------------
    const std::vector<LabelGlyphQuad>& getGlyphQuads() const { return _quads; }
    const TextLayoutResult& getLayout() const { return _layout; }

    // Shadow, then outline, then the glyphs.
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override;

private:
    bool useSystemFont(const std::string& fontName, float fontSize);
    bool useTTF(const TTFConfig& config);
    bool useBMFont(const std::string& fntFile, const Vec2& imageOffset);
    bool useCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    void dropSources();
    // Calls use(const TextMetrics&) with the metrics of the label's font;
    // false when it has none.
    template <typename F>
    bool withMetrics(F&& use) const;
    void updateContent();
    void buildQuads();
    bool quadFor(const GlyphPlacement& g, LabelGlyphQuad& quad);
    void clipQuads();

    LabelType _type = LabelType::SYSTEM_FONT;
    std::string _text;
    std::u32string _codePoints;

    std::string _systemFontName;
    float _systemFontSize = 12;
    TTFConfig _ttfConfig;
    RefPtr<Font> _font;
    float _fontSize = 12;

    std::string _bmFontPath;
    RefPtr<BMFont> _bmFont;
    Vec2 _imageOffset;

    RefPtr<Texture2D> _charMapTexture;
    int _itemWidth = 0, _itemHeight = 0, _startCharMap = 0;

    Color4B _textColor = Color4B::WHITE;
    Size _dimensions;
    float _maxLineWidth = 0;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    bool _lineBreakWithoutSpace = false;
    float _additionalKerning = 0;
    LabelEffects _effects;

    TextLayoutResult _layout;
    std::vector<LabelGlyphQuad> _quads;
};

}  // namespace engine
