/*
 * Turns a string into positioned glyph quads from one of four sources (two font-backed types, a
 * bitmap font or a character-map picture) and hands them to the renderer. A source must be in
 * place before any layout: the init methods choose one, then store the text and call
 * updateContent(). That method wraps and lays out the code points, builds one quad per visible
 * glyph, clips, colours and sets the content size. Setters that change the source, text or layout
 * run it again, while a new text colour only recolours the quads and effects are read at draw
 * time.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/base/Utf8.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Largest character-map cell accepted.
constexpr int kMaxCellSide = 8192;

template <typename T, typename F>
T* make(F&& initialise) {
    // Allocation failure gives null instead of throwing, and a node whose initialiser returns
    // false is deleted here, so callers see either a fully initialised object or null. The
    // returned node is autoreleased: a caller that wants to keep it must retain it or add it to a
    // parent.
    auto* node = new (std::nothrow) T();
    if (node && initialise(node)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// Adds the label's extra spacing to every advance.
class SpacedMetrics : public TextMetrics {
public:
    // Keeps only a reference to `base`, so the wrapped metrics must outlive this object;
    // updateContent() creates both for the length of one layout.
    SpacedMetrics(const TextMetrics& base, float extra) : _base(base), _extra(extra) {}
    float ascender() const override { return _base.ascender(); }
    float descender() const override { return _base.descender(); }
    float lineHeight() const override { return _base.lineHeight(); }
    float advance(char32_t cp) const override { return _base.advance(cp) + _extra; }
    float kerning(char32_t l, char32_t r) const override { return _base.kerning(l, r); }

private:
    const TextMetrics& _base;
    float _extra;
};

// Plain space, ideographic space (U+3000) and no-break space (U+00A0). Tabs and line feeds are not
// blanks here.
bool isBlank(char32_t c) { return c == ' ' || c == 0x3000 || c == 0xA0; }

// Breaks lines wherever the next character would pass `width`; blanks at
// such a break are dropped.
std::u32string breakAnywhere(const std::u32string& text, const TextMetrics& m, float width) {
    // With width 25, advances of 10 and no kerning, "abcd" becomes "ab\ncd": c would reach 30, so
    // a line feed goes in before it and x restarts at 0.
    std::u32string out;
    float x = 0;
    bool lineEmpty = true, wrapped = false;
    char32_t previous = 0;
    for (char32_t c : text) {
        // A line feed already in the text starts a fresh line and clears `wrapped`, so blanks that
        // follow it are kept as indentation.
        if (c == '\n') {
            out.push_back(c);
            x = 0;
            lineEmpty = true;
            wrapped = false;
            continue;
        }
        if (lineEmpty && wrapped && isBlank(c)) continue;
        // Kerning needs a left neighbour on the same line, so the first character of a line is
        // measured by its advance alone.
        float step = m.advance(c) + (lineEmpty ? 0 : m.kerning(previous, c));
        // The first character of a line is accepted even when it is wider than `width`; otherwise
        // a narrow width would produce empty lines. A blank does not trigger a break either, so it
        // may run past the edge.
        if (!lineEmpty && !isBlank(c) && x + step > width) {
            out.push_back('\n');
            x = 0;
            wrapped = true;
            // The character now opens a new line, so its step is taken again without the kerning
            // against the character left on the line above.
            step = m.advance(c);
        }
        out.push_back(c);
        x += step;
        lineEmpty = false;
        previous = c;
    }
    return out;
}

// A font by label name; font file names are looked up through FileUtils
// first, everything else (and files it does not know) through the font cache.
Font* findFont(const std::string& name) {
    FontCache* fonts = FontCache::getInstance();
    if (isFontFileName(name)) {
        FileUtils* files = FileUtils::getInstance();
        // The full path is used as the font's key only when the file exists; otherwise control
        // falls through and the cache gets the name as written.
        if (files->isFileExist(name)) return fonts->getFont(files->fullPathForFilename(name));
    }
    return fonts->getFont(name);
}

// A picture by name: already cached, found through FileUtils, or left to the
// texture cache's own resolver (which logs the name when it fails).
Texture2D* loadPicture(const std::string& name) {
    TextureCache* cache = TextureCache::getInstance();
    // The cache is asked under the name as given before any file lookup, so a texture registered
    // under a plain key is found even when no such file exists.
    if (Texture2D* texture = cache->getTextureForKey(name)) return texture;
    FileUtils* files = FileUtils::getInstance();
    if (!name.empty() && files->isFileExist(name)) return cache->addImage(files->fullPathForFilename(name));
    return cache->addImage(name);
}

// NaN fails the comparison and infinity fails isfinite, so both become 0, as do negative sizes.
float validSize(float size) { return size > 0 && std::isfinite(size) ? size : 0.0f; }

// Multiplies two 0-255 channels as fractions of 255, rounding down: 128 and 128 give 16384 / 255 =
// 64, and 255 leaves the other value unchanged. Both arguments must be at most 255 for the result
// to fit a byte.
uint8_t scale255(unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

// --- factories ---------------------------------------------------------------

Label* Label::create() { return make<Label>([](Label* l) { return l->init(); }); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make<Label>([&](Label* l) {
        return l->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make<Label>([&](Label* l) {
        // The text is first laid out without a wrap width; the two setters that follow lay it out
        // again only if the alignment or dimensions differ from what the label already holds.
        if (!l->initWithTTF(TTFConfig(fontFile, fontSize), text, hAlignment, 0)) return false;
        l->setVerticalAlignment(vAlignment);
        l->setDimensions(dimensions.width, dimensions.height);
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    return make<Label>([&](Label* l) { return l->initWithTTF(config, text, hAlignment, maxLineWidth); });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth, const Vec2& imageOffset) {
    return make<Label>(
        [&](Label* l) { return l->initWithBMFont(fntFile, text, hAlignment, maxLineWidth, imageOffset); });
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    return make<Label>(
        [&](Label* l) { return l->initWithCharMap(charMapFile, itemWidth, itemHeight, startCharMap); });
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    return make<Label>([&](Label* l) { return l->initWithCharMap(texture, itemWidth, itemHeight, startCharMap); });
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

Label::~Label() = default;

bool Label::init() {
    return initWithSystemFont("", "", 12, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The fields below are written directly instead of through the setters, so the whole label is
    // laid out once, in updateContent().
    if (!Node::init() || !useSystemFont(fontName, fontSize)) return false;
    _dimensions = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _text = text;
    _codePoints = utf8ToUtf32(text);
    updateContent();
    return true;
}

bool Label::initWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                        float maxLineWidth) {
    if (!Node::init() || !useTTF(config)) return false;
    _hAlignment = hAlignment;
    _maxLineWidth = std::max(0.0f, maxLineWidth);
    _text = text;
    _codePoints = utf8ToUtf32(text);
    updateContent();
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth, const Vec2& imageOffset) {
    if (!Node::init() || !useBMFont(fntFile, imageOffset)) return false;
    _hAlignment = hAlignment;
    _maxLineWidth = std::max(0.0f, maxLineWidth);
    _text = text;
    _codePoints = utf8ToUtf32(text);
    updateContent();
    return true;
}

bool Label::initWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* texture = loadPicture(charMapFile);
    if (!texture) {
        log("Label: cannot load the character-map picture \"%s\"", charMapFile.c_str());
        return false;
    }
    return initWithCharMap(texture, itemWidth, itemHeight, startCharMap);
}

bool Label::initWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    // No text is taken here: a label made this way shows nothing until setString() is called, and
    // cells are then picked by code point.
    if (!Node::init() || !useCharMap(texture, itemWidth, itemHeight, startCharMap)) return false;
    updateContent();
    return true;
}

// --- sources -------------------------------------------------------------------

void Label::dropSources() {
    // Releases every source, whatever the type, so that only the one set next stays alive. The
    // use...() methods call it after their checks have passed, which leaves a label with its
    // earlier source when a new one is refused.
    _font.reset();
    _bmFont.reset();
    _bmFontPath.clear();
    _imageOffset = Vec2::ZERO;
    _charMapTexture.reset();
}

bool Label::useSystemFont(const std::string& fontName, float fontSize) {
    Font* font = findFont(fontName);
    if (!font) {
        log("Label: no font for \"%s\"", fontName.c_str());
        return false;
    }
    // The new font may be the one the label already holds, so it needs its own reference before
    // dropSources() lets go of the label's.
    RefPtr<Font> keep(font);
    dropSources();
    _type = LabelType::SYSTEM_FONT;
    _systemFontName = fontName;
    _systemFontSize = validSize(fontSize);
    _font = keep;
    _fontSize = _systemFontSize;
    return true;
}

bool Label::useTTF(const TTFConfig& config) {
    Font* font = findFont(config.fontFilePath);
    if (!font) {
        log("Label: no font for \"%s\"", config.fontFilePath.c_str());
        return false;
    }
    RefPtr<Font> keep(font);
    dropSources();
    _type = LabelType::TTF;
    _ttfConfig = config;
    // Size is cleaned in the stored config as well, so _ttfConfig and _fontSize agree.
    _ttfConfig.fontSize = validSize(config.fontSize);
    _font = keep;
    _fontSize = _ttfConfig.fontSize;
    return true;
}

bool Label::useBMFont(const std::string& fntFile, const Vec2& imageOffset) {
    BMFont* font = BMFont::getOrLoad(fntFile);  // logs the file's name when it fails
    if (!font) return false;
    RefPtr<BMFont> keep(font);
    dropSources();
    _type = LabelType::BMFONT;
    _bmFont = keep;
    _bmFontPath = fntFile;
    // One non-finite component discards the whole offset, because the offset is added to every
    // glyph's source rectangle in quadFor().
    _imageOffset = std::isfinite(imageOffset.x) && std::isfinite(imageOffset.y) ? imageOffset : Vec2::ZERO;
    return true;
}

bool Label::useCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture) {
        log("Label: no character-map picture");
        return false;
    }
    // Positive cell sides are a precondition for quadFor(), which divides the picture's size by
    // them.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > kMaxCellSide || itemHeight > kMaxCellSide) {
        log("Label: bad character-map cell %dx%d for \"%s\"", itemWidth, itemHeight, texture->getPath().c_str());
        return false;
    }
    RefPtr<Texture2D> keep(texture);
    dropSources();
    _type = LabelType::CHARMAP;
    _charMapTexture = keep;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    return true;
}

void Label::setSystemFontName(const std::string& fontName) {
    // The type is compared too: a label showing another kind of source must switch back even if
    // the remembered name is the same.
    if (_type == LabelType::SYSTEM_FONT && fontName == _systemFontName) return;
    if (useSystemFont(fontName, _systemFontSize)) updateContent();
}

void Label::setSystemFontSize(float fontSize) {
    // Compares the cleaned size, so passing -5 to a label whose size is already 0 changes nothing.
    if (_type == LabelType::SYSTEM_FONT && validSize(fontSize) == _systemFontSize) return;
    // Passes the member itself by reference. This works because dropSources() does not clear
    // _systemFontName before useSystemFont() assigns it to itself.
    if (useSystemFont(_systemFontName, fontSize)) updateContent();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    if (!useTTF(config)) return false;
    updateContent();
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile, const Vec2& imageOffset) {
    if (!useBMFont(fntFile, imageOffset)) return false;
    updateContent();
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* texture = loadPicture(charMapFile);
    if (!texture) {
        log("Label: cannot load the character-map picture \"%s\"", charMapFile.c_str());
        return false;
    }
    return setCharMap(texture, itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!useCharMap(texture, itemWidth, itemHeight, startCharMap)) return false;
    updateContent();
    return true;
}

// --- text and layout -------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    _codePoints = utf8ToUtf32(text);
    updateContent();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    // Colour does not affect glyph positions, so the existing quads are repainted without a new
    // layout.
    updateColor();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, meaning no fixed size on that axis. With 0.0f as the first
    // argument std::max also turns NaN into 0.
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    updateContent();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    maxLineWidth = std::max(0.0f, maxLineWidth);
    if (maxLineWidth == _maxLineWidth) return;
    _maxLineWidth = maxLineWidth;
    updateContent();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (breakWithoutSpace == _lineBreakWithoutSpace) return;
    _lineBreakWithoutSpace = breakWithoutSpace;
    updateContent();
}

void Label::setAdditionalKerning(float space) {
    // NaN never equals the stored value and would spoil every advance, so non-finite spacing is
    // ignored and the old value stays.
    if (!std::isfinite(space) || space == _additionalKerning) return;
    _additionalKerning = space;
    updateContent();
}

// Picks the metrics that match the current source and passes them to `use`. Returns false, without
// calling `use`, when the source for the type is absent. The metrics are temporaries that die when
// the call ends, so `use` must not keep a reference to them.
template <typename F>
bool Label::withMetrics(F&& use) const {
    // Made on the stack: a label's text changes often.
    switch (_type) {
        case LabelType::SYSTEM_FONT:
        case LabelType::TTF:
            if (!_font) return false;
            use(SizedFont(_font.get(), _fontSize));
            return true;
        case LabelType::BMFONT:
            if (!_bmFont) return false;
            use(BMFontMetrics(*_bmFont));
            return true;
        case LabelType::CHARMAP:
            if (!_charMapTexture) return false;
            use(FixedCellMetrics(static_cast<float>(_itemWidth), static_cast<float>(_itemHeight)));
            return true;
    }
    return false;
}

void Label::updateContent() {
    // Cleared before anything can fail, so a label without a source draws nothing instead of its
    // earlier glyphs.
    _quads.clear();
    const bool laidOut = withMetrics([this](const TextMetrics& base) {
        const SpacedMetrics metrics(base, _additionalKerning);
        // A fixed width takes precedence over the maximum line width; when both are 0 there is no
        // wrapping width at all.
        const float wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
        const bool breakingAnywhere = _lineBreakWithoutSpace && wrapWidth > 0;
        const std::u32string broken = breakingAnywhere ? breakAnywhere(_codePoints, metrics, wrapWidth) : std::u32string();
        // Bound by reference to avoid copying the text in the usual case; `broken` lives to the
        // end of the lambda, so both layout passes can read it.
        const std::u32string& text = breakingAnywhere ? broken : _codePoints;
        TextLayoutOptions options;
        options.dimensions = Size(wrapWidth, _dimensions.height);
        options.hAlignment = _hAlignment;
        options.vAlignment = _vAlignment;
        layoutText(text, metrics, options, _layout);
        if (_dimensions.width <= 0 && wrapWidth > 0) {
            // Wrapped at the max line width, but only as wide as the widest
            // line: laying out again at that width keeps the same breaks.
            float widest = 0;
            for (const TextLine& line : _layout.lines) widest = std::max(widest, line.width);
            // Rounding up leaves room for the widest line, and the min stops it from exceeding the
            // limit. With a limit of 200 and a widest line of 120.4 the second pass uses 121, so
            // alignment is relative to 121 and not 200.
            options.dimensions.width = widest > 0 ? std::min(std::ceil(widest), wrapWidth) : 0;
            layoutText(text, metrics, options, _layout);
        }
        buildQuads();
    });
    // An empty result replaces the old layout, so the content size set next does not describe text
    // that is no longer shown.
    if (!laidOut) _layout = TextLayoutResult();
    setContentSize(_layout.contentSize);
}

void Label::buildQuads() {
    _quads.reserve(_layout.glyphs.size());
    // Glyphs for which quadFor() returns false (spaces without pixels, characters the source
    // lacks) get no quad but still take their room in the layout. There can therefore be fewer
    // quads than placements, and the indices of the two lists need not match.
    for (const GlyphPlacement& g : _layout.glyphs) {
        LabelGlyphQuad quad;
        if (quadFor(g, quad)) _quads.push_back(std::move(quad));
    }
    clipQuads();
    updateColor();
}

bool Label::quadFor(const GlyphPlacement& g, LabelGlyphQuad& q) {
    q.codePoint = g.codePoint;
    q.line = g.line;
    switch (_type) {
        case LabelType::SYSTEM_FONT:
        case LabelType::TTF: {
            SharedGlyph bitmap = _font->getGlyph(g.codePoint, _fontSize);
            // A blank such as a space has no coverage to draw, which is normal and not logged.
            if (!bitmap || bitmap->coverage.empty() || bitmap->width <= 0 || bitmap->height <= 0) return false;
            const float w = static_cast<float>(bitmap->width), h = static_cast<float>(bitmap->height);
            q.coverage = bitmap;
            q.source = Rect(0, 0, w, h);
            // `top` is the height of the bitmap's upper edge above the pen, while a rectangle
            // starts at its lower edge. With pen y 20, top 12 and height 15 the glyph spans 17 to
            // 32.
            q.destination = Rect(g.pen.x + bitmap->left, g.pen.y + bitmap->top - h, w, h);
            return true;
        }
        case LabelType::BMFONT: {
            const BMFontChar* c = _bmFont->getChar(g.codePoint);
            if (!c) {
                // The font remembers which characters were reported, so a missing one is not
                // logged at each layout.
                if (_bmFont->noteMissing(g.codePoint)) {
                    log("Label: the bitmap font \"%s\" has no character U+%04X", _bmFont->getPath().c_str(),
                        static_cast<unsigned>(g.codePoint));
                }
                return false;
            }
            if (c->width <= 0 || c->height <= 0) return false;
            const Texture2D* page = _bmFont->getPage(c->page);
            const float w = static_cast<float>(c->width), h = static_cast<float>(c->height);
            const Rect source(c->x + _imageOffset.x, c->y + _imageOffset.y, w, h);
            // The image offset can push a character's cell off the page, so the shifted rectangle
            // is checked against the page's pixel size and the glyph is left out if any part falls
            // outside.
            if (!page || source.getMinX() < 0 || source.getMinY() < 0 || source.getMaxX() > page->getPixelsWide() ||
                source.getMaxY() > page->getPixelsHigh()) {
                return false;
            }
            q.texture = _bmFont->getPage(c->page);
            q.source = source;
            // The font file measures yoffset down from the top of the line and base from there to
            // the baseline, so both are turned round for y running up. With pen y 10, base 26,
            // yoffset 4 and height 18 the glyph spans 14 to 32.
            q.destination = Rect(g.pen.x + c->xoffset, g.pen.y + _bmFont->getBase() - c->yoffset - h, w, h);
            return true;
        }
        case LabelType::CHARMAP: {
            // Widened before subtracting, because char32_t minus int would wrap to a huge unsigned
            // value for characters below the start.
            const long long index = static_cast<long long>(g.codePoint) - _startCharMap;
            const int columns = _charMapTexture->getPixelsWide() / _itemWidth;
            const int rows = _charMapTexture->getPixelsHigh() / _itemHeight;
            // A picture smaller than one cell has zero cells and is refused here, before the
            // division by `columns` below.
            if (index < 0 || index >= static_cast<long long>(columns) * rows) return false;
            const float w = static_cast<float>(_itemWidth), h = static_cast<float>(_itemHeight);
            q.texture = _charMapTexture.get();
            // Cells count left to right, then down. With a start of 48, a picture 64 wide and
            // cells 16 wide, '7' (55) has index 7: column 3, row 1, so the source x is 48.
            q.source = Rect(static_cast<float>(index % columns) * w, static_cast<float>(index / columns) * h, w, h);
            q.destination = Rect(g.pen.x, g.pen.y, w, h);
            return true;
        }
    }
    return false;
}

void Label::clipQuads() {
    // Only a fixed dimension clips. A maximum line width merely wraps, so glyphs that overhang it
    // stay whole.
    const bool clipX = _dimensions.width > 0, clipY = _dimensions.height > 0;
    if (!clipX && !clipY) return;
    const Size box = _layout.contentSize;
    std::vector<LabelGlyphQuad> kept;
    kept.reserve(_quads.size());
    for (LabelGlyphQuad& q : _quads) {
        const Rect& d = q.destination;
        float x0 = d.getMinX(), x1 = d.getMaxX(), y0 = d.getMinY(), y1 = d.getMaxY();
        if (clipX) {
            x0 = std::max(x0, 0.0f);
            x1 = std::min(x1, box.width);
        }
        if (clipY) {
            y0 = std::max(y0, 0.0f);
            y1 = std::min(y1, box.height);
        }
        // Drops quads wholly outside the box. Those with no width or height also leave here, which
        // keeps the divisions below from dividing by zero.
        if (x1 <= x0 || y1 <= y0) continue;
        // Source rows run down from the top while content y runs up.
        const float sx = q.source.size.width / d.size.width, sy = q.source.size.height / d.size.height;
        // Cutting the top of the destination moves the source down. A glyph at y 10 to 30 in a box
        // 24 high, at scale 1, loses 6 units: its source starts 6 rows lower and is 14 rows high.
        q.source = Rect(q.source.getMinX() + (x0 - d.getMinX()) * sx, q.source.getMinY() + (d.getMaxY() - y1) * sy,
                        (x1 - x0) * sx, (y1 - y0) * sy);
        q.destination = Rect(x0, y0, x1 - x0, y1 - y0);
        kept.push_back(std::move(q));
    }
    _quads.swap(kept);
}

void Label::updateColor() {
    const bool ownColour = _type == LabelType::SYSTEM_FONT || _type == LabelType::TTF;
    // The text colour belongs to font glyphs only; bitmap fonts and character maps carry their own
    // colours, so they start from white and take just the node's displayed colour and opacity.
    const Color4B base = ownColour ? _textColor : Color4B::WHITE;
    const Color3B& tint = getDisplayedColor();
    const Color4B color(scale255(base.r, tint.r), scale255(base.g, tint.g), scale255(base.b, tint.b),
                        scale255(base.a, getDisplayedOpacity()));
    for (LabelGlyphQuad& q : _quads) q.color = color;
}

// --- effects ---------------------------------------------------------------------

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _effects.outline = true;
    _effects.outlineColor = outlineColor;
    // A size of zero or less still gives an outline, one unit wide.
    _effects.outlineSize = outlineSize > 0 ? outlineSize : 1;
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _effects.shadow = true;
    _effects.shadowColor = shadowColor;
    _effects.shadowOffset = offset;
    _effects.shadowBlurRadius = std::max(0, blurRadius);
}

void Label::enableGlow(const Color4B& glowColor) {
    _effects.glow = true;
    _effects.glowColor = glowColor;
}

// Resets every effect at once, including its colours and sizes; there is no switching off of a
// single one here.
void Label::disableEffect() { _effects = LabelEffects(); }

// --- drawing -----------------------------------------------------------------------

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || _quads.empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    // Every glyph moved by `offset`, in `color` when one is given.
    auto glyphs = [&](const Vec2& offset, const Color4B* color) {
        for (const LabelGlyphQuad& q : _quads) {
            const Rect d(q.destination.origin + offset, q.destination.size);
            const Color4B& c = color ? *color : q.color;
            if (q.coverage) {
                renderer->drawCoverageGlyph(*q.coverage, q.source, d, transform, c);
            } else if (q.texture) {
                renderer->drawTextureRect(q.texture, q.source, d, transform, c, BlendFunc::ALPHA_PREMULTIPLIED);
            }
        }
    };
    // Painted first so that the shadow lies beneath the outline and the text. Effect colours are
    // not part of the quads' colour, so the displayed opacity is applied to each here.
    if (_effects.shadow) {
        Color4B c = _effects.shadowColor;
        c.a = scale255(c.a, opacity);
        glyphs(Vec2(_effects.shadowOffset.width, _effects.shadowOffset.height), &c);
    }
    const bool ownGlyphs = _type == LabelType::SYSTEM_FONT || _type == LabelType::TTF;
    // When both are enabled the outline's colour and size win and no separate glow is drawn.
    if ((_effects.outline || _effects.glow) && ownGlyphs) {
        // Eight copies around the glyph make the outline (a soft one for glow).
        Color4B c = _effects.outline ? _effects.outlineColor : _effects.glowColor;
        c.a = scale255(c.a, opacity);
        // Glow uses half the alpha, for instance 100 instead of 200, and the copies overlap into a
        // softer edge.
        if (!_effects.outline) c.a /= 2;
        const float r = static_cast<float>(_effects.outline ? _effects.outlineSize : 2);
        // 0.7071 is about 1/√2, which puts the diagonal copies at the same distance as the
        // straight ones: for r = 3, k is about 2.12 on each axis.
        const float k = r * 0.7071f;
        for (const Vec2& o : {Vec2(r, 0), Vec2(-r, 0), Vec2(0, r), Vec2(0, -r), Vec2(k, k), Vec2(-k, k), Vec2(k, -k),
                              Vec2(-k, -k)}) {
            glyphs(o, &c);
        }
    }
    // The text itself comes last, unshifted, so that it covers the middle of the effect copies.
    glyphs(Vec2::ZERO, nullptr);
}

}  // namespace engine
