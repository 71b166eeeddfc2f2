/*
 * Opens a font file with FreeType and answers metrics, kerning and glyph bitmaps for it, passing
 * on to a chain of fallback fonts when it lacks a character. Public queries first choose the font
 * of the chain, then work in that font's own units and scale by size / units per em. Answers are
 * kept in font units or as finished bitmaps, so FreeType is asked again only after a cache was
 * emptied. The FreeType face also remembers its last set size, which ownGlyph() must keep in step
 * with the glyph it renders.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

// Each font has a FreeType library of its own, so fonts never share state and
// the order in which they are destroyed does not matter.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // -1 matches no size that is rasterised, so the first glyph always sets one.
    long currentSize = -1;  // 26.6 points set on the face
    // The face must go first: closing the library also destroys its faces, and the face would then
    // be freed twice. Either can be null after a failed open.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// The font returned is autoreleased, so a caller that keeps it must retain it.
Font* Font::createWithFile(const std::string& path) {
    auto* font = new Font();
    if (font->initWithFile(path)) {
        font->autorelease();
        return font;
    }
    delete font;
    return nullptr;
}

Font::Font() = default;
Font::~Font() = default;

// Works on a local Face that is moved into the font only after every check has passed. On failure
// the font's fields are untouched and the local Face closes what was opened.
bool Font::initWithFile(const std::string& path) {
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) {
        log("Font: FreeType cannot start for \"%s\"", path.c_str());
        return false;
    }
    if (FT_New_Face(face->library, path.c_str(), 0, &face->face) != 0) {
        log("Font: cannot open \"%s\"", path.c_str());
        return false;
    }
    FT_Face f = face->face;
    // Units per em is the divisor of every metric, so a face where it is 0 is refused along with
    // bitmap-only fonts.
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
        log("Font: \"%s\" has no scalable outlines", path.c_str());
        return false;
    }
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        log("Font: \"%s\" has no Unicode character map", path.c_str());
        return false;
    }
    _path = path;
    _family = f->family_name ? f->family_name : "";
    _unitsPerEm = f->units_per_EM;
    _ascenderUnits = f->ascender;
    _descenderUnits = f->descender;
    _heightUnits = f->height;
    _hasKerning = FT_HAS_KERNING(f);
    _face = std::move(face);
    return true;
}

// Font units to pixels: 1900 units at size 16 with 2048 units per em give 14.84.
float Font::ascender(float size) const { return _ascenderUnits * size / _unitsPerEm; }
float Font::descender(float size) const { return _descenderUnits * size / _unitsPerEm; }
float Font::lineHeight(float size) const { return _heightUnits * size / _unitsPerEm; }

// Looks in the small table first, then in the map, then asks FreeType. The low byte picks the
// slot, so U+0041 and U+0141 share one and replace each other; the code point comparison tells
// them apart. Index 0 means the file has no such glyph, and that answer is cached too.
unsigned Font::glyphIndex(char32_t cp) const {
    RecentChar& recent = _recent[cp & 0xFF];
    if (recent.codePoint == cp) return recent.index;
    unsigned index;
    auto it = _glyphIndices.find(cp);
    if (it != _glyphIndices.end()) {
        index = it->second;
    } else {
        if (_glyphIndices.size() >= kMaxCachedGlyphs) _glyphIndices.clear();
        index = FT_Get_Char_Index(_face->face, cp);
        _glyphIndices.emplace(cp, index);
    }
    // Clears the advance as well, which belonged to the slot's previous character.
    recent = RecentChar{cp, index, false, 0};
    return index;
}

bool Font::hasGlyph(char32_t cp) const { return glyphIndex(cp) != 0; }

const Font* Font::fontFor(char32_t cp) const {
    for (const Font* f = this; f; f = f->_fallback.get()) {
        if (f->hasGlyph(cp)) return f;
    }
    // When no font has the character, this one draws it with its glyph 0.
    return this;
}

// Walks the new chain looking for this font, itself included, before linking. The loops over
// `_fallback` rely on this to come to an end. Null is accepted and removes the fallback.
bool Font::setFallback(Font* fallback) {
    for (const Font* f = fallback; f; f = f->_fallback.get()) {
        if (f == this) return false;
    }
    _fallback = fallback;
    return true;
}

int Font::advanceUnits(char32_t cp) const {
    // Must run before the slot is used, since it is what puts `cp` there.
    const unsigned index = glyphIndex(cp);
    RecentChar& recent = _recent[cp & 0xFF];  // holds cp now
    if (recent.hasAdvance) return recent.advanceUnits;
    int value;
    auto it = _advanceUnits.find(cp);
    if (it != _advanceUnits.end()) {
        value = it->second;
    } else {
        FT_Fixed units = 0;
        if (FT_Get_Advance(_face->face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
        value = static_cast<int>(units);
        _advanceUnits.emplace(cp, value);
    }
    recent.hasAdvance = true;
    recent.advanceUnits = value;
    return value;
}

float Font::advance(char32_t cp, float size) const {
    const Font* f = fontFor(cp);
    // Divides by the chosen font's units per em, which may differ from this font's.
    return f->advanceUnits(cp) * size / f->_unitsPerEm;
}

// Characters drawn by different fonts have no kerning between them. If one fallback draws both,
// the question is passed to it, and there fontFor() returns that font itself, so it goes one level
// deep.
float Font::kerning(char32_t left, char32_t right, float size) const {
    const Font* f = fontFor(left);
    if (f != fontFor(right)) return 0;
    if (f != this) return f->kerning(left, right, size);
    if (!_hasKerning) return 0;
    // The left character fills the high half, so "AV" and "VA" are separate entries.
    const uint64_t pair = static_cast<uint64_t>(left) << 32 | right;
    auto it = _kerningUnits.find(pair);
    if (it == _kerningUnits.end()) {
        if (_kerningUnits.size() >= kMaxCachedGlyphs) _kerningUnits.clear();
        FT_Vector v{0, 0};
        if (FT_Get_Kerning(_face->face, glyphIndex(left), glyphIndex(right), FT_KERNING_UNSCALED, &v) != 0) v.x = 0;
        it = _kerningUnits.emplace(pair, static_cast<int>(v.x)).first;
    }
    return it->second * size / _unitsPerEm;
}

SharedGlyph Font::getGlyph(char32_t cp, float size) {
    // The fallbacks are reached through non-const links of the same chain.
    for (Font* f = this; f; f = f->_fallback.get()) {
        if (f->hasGlyph(cp)) return f->ownGlyph(cp, size);
    }
    return ownGlyph(cp, size);
}

SharedGlyph Font::ownGlyph(char32_t cp, float size) {
    // Sizes are keyed in 1/64 point: 12 becomes 768, and 12.004 rounds to the same entry.
    const long size26 = std::lround(size * 64.0f);
    const uint64_t key = (static_cast<uint64_t>(cp) << 32) | static_cast<uint32_t>(size26);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    // Bitmaps already handed out stay valid, as their holders share ownership.
    if (_glyphs.size() >= kMaxCachedGlyphs) _glyphs.clear();

    auto glyph = std::make_shared<GlyphBitmap>();
    glyph->advance = advanceUnits(cp) * size / _unitsPerEm;
    FT_Face f = _face->face;
    const bool rasterise = size26 > 0 && size <= kMaxRasterSize;
    if (rasterise && _face->currentSize != size26) {
        // At 72 dpi one point is one pixel. If the call fails, `currentSize` keeps its old value
        // and the test below skips rendering, so no bitmap of the wrong size is cached.
        if (FT_Set_Char_Size(f, 0, size26, 72, 72) == 0) _face->currentSize = size26;
    }
    if (rasterise && _face->currentSize == size26 &&
        FT_Load_Glyph(f, glyphIndex(cp), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        glyph->width = static_cast<int>(bm.width);
        glyph->height = static_cast<int>(bm.rows);
        glyph->left = f->glyph->bitmap_left;
        glyph->top = f->glyph->bitmap_top;
        glyph->coverage.assign(static_cast<size_t>(glyph->width) * glyph->height, 0);
        const int pitch = bm.pitch;
        for (int y = 0; y < glyph->height; ++y) {
            // A negative pitch means the rows are stored from the bottom up. With 3 rows and a
            // pitch of -4, the top row is read at offset 8.
            const unsigned char* row = pitch >= 0 ? bm.buffer + static_cast<long>(y) * pitch
                                                  : bm.buffer + static_cast<long>(glyph->height - 1 - y) * -pitch;
            uint8_t* out = glyph->coverage.data() + static_cast<size_t>(y) * glyph->width;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::memcpy(out, row, static_cast<size_t>(glyph->width));
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
                for (int x = 0; x < glyph->width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            }
        }
        // A blank such as a space may have one side that is not 0; both are cleared so that the
        // size agrees with the empty coverage.
        if (glyph->coverage.empty()) glyph->width = glyph->height = 0;
    }
    // Blank and failed glyphs are cached as well, with their advance, so they are not tried again
    // on each request.
    _glyphs.emplace(key, glyph);
    return glyph;
}

}  // namespace engine
