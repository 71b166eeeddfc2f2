/*
 * Turns picture descriptions into pixels: shapes, captions, character grids, bitmap fonts and
 * packed sprite sheets. Drawing goes through a Canvas of float pixels, with shapes given by a
 * signed distance per pixel and glyphs blended in as coverage bitmaps; the result is rounded to
 * bytes once, in toImage. renderPicture picks the painter from the shape, and renderSheet calls it
 * for each frame before copying the pixels into the sheet. The render functions touch no files and
 * fill their output only on success, so the write functions can log the failure and leave without
 * saving anything.
 */
#include "tools/make_pictures/PictureMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/TextLayout.h"

namespace pictures {
namespace {

using engine::Color4B;

struct RGBA {
    float r = 0, g = 0, b = 0, a = 0;  // straight colour, 0..1
};

RGBA toRGBA(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

RGBA lerp(const RGBA& x, const RGBA& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// `src` over `dst`, straight alpha.
RGBA over(const RGBA& src, const RGBA& dst) {
    // Half-transparent white over opaque black gives a = 0.5 + 1 * 0.5 = 1 and a colour of 0.5 / 1
    // = 0.5. The division by a in mix keeps the stored colour straight, ready for another blend.
    const float a = src.a + dst.a * (1 - src.a);
    // Two fully transparent pixels would divide by zero below.
    if (a <= 0) return {};
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// Turns a signed distance into edge smoothing one pixel wide: -0.5 or less gives 1, a point right
// on the edge gives 0.5, and 0.5 or more gives 0.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// Signed distances (negative inside) in pixels, for a point relative to the
// picture's centre.
float roundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
    // Measures to the box shrunk by r on each side, then takes r off again, which rounds the
    // corners. For a 20x20 box with r = 4, the point (10, 10) has qx = qy = 4, so the distance is
    // 5.66 - 4 = 1.66 and the corner pixel stays empty. The min term supplies the negative
    // distance when the point is inside the shrunk box.
    const float qx = std::fabs(px) - (halfW - r), qy = std::fabs(py) - (halfH - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Scales the point's relative radius k, which is 1 on the outline, by the shorter half axis. This
// is exact for a circle and an estimate for other ellipses: with a = 10 and b = 5, the point (11,
// 0) gives 0.5. Both half axes must be above zero.
float ellipseDistance(float px, float py, float a, float b) {
    const float k = std::sqrt((px * px) / (a * a) + (py * py) / (b * b));
    return (k - 1) * std::min(a, b);
}

struct Polygon {
    std::vector<float> x, y;
};

// Finds the nearest edge and takes the sign from an even-odd crossing count, so the winding of the
// vertices does not matter. Without vertices the loop is skipped and the point counts as far
// outside, so nothing is drawn.
float polygonDistance(const Polygon& poly, float px, float py) {
    float best = 1e30f;
    bool inside = false;
    const size_t n = poly.x.size();
    // j trails i and starts at the last vertex, so the closing edge is measured too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float ax = poly.x[j], ay = poly.y[j], bx = poly.x[i], by = poly.y[i];
        const float ex = bx - ax, ey = by - ay;
        const float len2 = ex * ex + ey * ey;
        // t is the place along the edge nearest to the point, clamped below to its two ends. An
        // edge of zero length is treated as its start point.
        float t = len2 > 0 ? ((px - ax) * ex + (py - ay) * ey) / len2 : 0;
        t = std::clamp(t, 0.f, 1.f);
        const float dx = px - (ax + ex * t), dy = py - (ay + ey * t);
        best = std::min(best, dx * dx + dy * dy);
        // Counts edges crossed by a ray running right from the point. Comparing both ends with the
        // same strict test counts a vertex at the ray's height once, and also rules out ay == by
        // before the division.
        if (((ay > py) != (by > py)) && (px < (bx - ax) * (py - ay) / (by - ay) + ax)) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// Alternates outer and inner vertices around the centre, two per tip. Five points give steps of 36
// degrees: a tip at -90, an inner vertex at -54, the next tip at -18. Separate radii stretch the
// star to a box that is not square.
Polygon starPolygon(int points, float inner, float rx, float ry) {
    Polygon p;
    const float kPi = 3.14159265358979f;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = -kPi / 2 + kPi * i / points;  // first tip straight up
        const float k = (i % 2 == 0) ? 1.f : inner;
        p.x.push_back(std::cos(angle) * rx * k);
        p.y.push_back(std::sin(angle) * ry * k);
    }
    return p;
}

// Corners relative to the centre with y running down, so -hh is the top edge. The tip sits in the
// middle of the side it points to.
Polygon trianglePolygon(Direction d, float hw, float hh) {
    switch (d) {
        case Direction::Up: return {{0, hw, -hw}, {-hh, hh, hh}};
        case Direction::Down: return {{-hw, hw, 0}, {-hh, -hh, hh}};
        case Direction::Left: return {{-hw, hw, hw}, {0, -hh, hh}};
        case Direction::Right: return {{-hw, hw, -hw}, {-hh, 0, hh}};
    }
    return {};
}

// Pixels in rows from the top, straight alpha, transparent black at the start. Keeping floats
// until toImage stops rounding errors from piling up over repeated blends. at() does not check its
// arguments, so callers must stay inside the picture; blendCoverage clips for itself.
class Canvas {
public:
    // The cast comes before the multiplication so that the product is computed as size_t and not
    // as int.
    Canvas(int w, int h) : _w(w), _h(h), _px(static_cast<size_t>(w) * h) {}
    int width() const { return _w; }
    int height() const { return _h; }
    RGBA& at(int x, int y) { return _px[static_cast<size_t>(y) * _w + x]; }
    const RGBA& at(int x, int y) const { return _px[static_cast<size_t>(y) * _w + x]; }

    // Blends a coverage bitmap in one colour with its top-left at (x0, y0).
    void blendCoverage(const engine::GlyphBitmap& g, int x0, int y0, const RGBA& colour) {
        for (int y = 0; y < g.height; ++y) {
            const int ty = y0 + y;
            // Parts of a glyph that reach past the canvas are cut off here and in the column test,
            // so callers may pass negative or overhanging positions.
            if (ty < 0 || ty >= _h) continue;
            for (int x = 0; x < g.width; ++x) {
                const int tx = x0 + x;
                if (tx < 0 || tx >= _w) continue;
                const uint8_t c = g.coverage[static_cast<size_t>(y) * g.width + x];
                if (c == 0) continue;
                RGBA src = colour;
                // Coverage scales only the alpha; the colour is straight and stays as it is.
                src.a *= c / 255.f;
                at(tx, ty) = over(src, at(tx, ty));
            }
        }
    }

    engine::RefPtr<engine::Image> toImage() const {
        engine::PixelBuffer out(_px.size() * 4);
        auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        for (size_t i = 0; i < _px.size(); ++i) {
            out[i * 4] = to8(_px[i].r);
            out[i * 4 + 1] = to8(_px[i].g);
            out[i * 4 + 2] = to8(_px[i].b);
            out[i * 4 + 3] = to8(_px[i].a);
        }
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        image->initWithRawData(_w, _h, std::move(out));
        return image;
    }

private:
    int _w, _h;
    std::vector<RGBA> _px;
};

// Outline thickness in pixels on each side: a height of 64 gives 3, a height of 10 still gives 1,
// and a transparent outline gives 0.
int outlinePad(const PictureSpec& s, int cellHeight) { return s.outline.a > 0 ? std::max(1, cellHeight / 18) : 0; }

// Builds the outline by stamping the glyph at every offset in a square around its place, 8 stamps
// for pad 1 and none for pad 0. The glyph itself must come last to cover the stamps. The ink grows
// by pad on each side, which callers reserve when they size and place glyphs.
void drawOutlined(Canvas& canvas, const engine::GlyphBitmap& g, int x0, int y0, int pad, const PictureSpec& s) {
    for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
            if (dx != 0 || dy != 0) canvas.blendCoverage(g, x0 + dx, y0 + dy, toRGBA(s.outline));
        }
    }
    canvas.blendCoverage(g, x0, y0, toRGBA(s.glyphColor));
}

// The rectangle a shape and its caption are drawn in.
struct Box {
    int x, y, width, height;
};

// The width alone decides whether the box is used; the height is then taken as given.
Box shapeBox(const PictureSpec& s) {
    if (s.boxWidth > 0) return {s.boxX, s.boxY, s.boxWidth, s.boxHeight};
    return {0, 0, s.width, s.height};
}

void paintShape(const PictureSpec& s, Canvas& canvas) {
    const Box box = shapeBox(s);
    const float hw = box.width / 2.f, hh = box.height / 2.f;
    const float cx = box.x + hw, cy = box.y + hh;
    // Without a gradient both ends are the fill, so the row blend below yields a flat colour.
    const RGBA fill = toRGBA(s.fill), bottom = s.gradient.a > 0 ? toRGBA(s.gradient) : fill;
    const RGBA border = toRGBA(s.border), background = toRGBA(s.background);
    const bool hasBorder = s.border.a > 0 && s.borderWidth > 0;
    // The polygon depends on the box alone, so it is built once and not per pixel.
    Polygon poly;
    if (s.shape == Shape::Star) poly = starPolygon(s.points, s.inner, hw, hh);
    if (s.shape == Shape::Triangle) poly = trianglePolygon(s.direction, hw, hh);
    const float corner = static_cast<float>(s.corner);

    for (int y = 0; y < s.height; ++y) {
        // Samples at the pixel's centre, relative to the centre of the box.
        const float py = y + 0.5f - cy;
        // Runs from 0 on the box's first row to 1 on its last: for a height of 100, row 99 gives
        // 99 / 99. Rows above or below the box are clamped to the end colours.
        const float down = std::clamp(static_cast<float>(y - box.y) / std::max(1, box.height - 1), 0.f, 1.f);
        const RGBA rowFill = box.height > 1 ? lerp(fill, bottom, down) : fill;
        for (int x = 0; x < s.width; ++x) {
            const float px = x + 0.5f - cx;
            float d;
            switch (s.shape) {
                case Shape::Rect: d = roundedBoxDistance(px, py, hw, hh, 0); break;
                case Shape::Rounded:
                case Shape::Frame: d = roundedBoxDistance(px, py, hw, hh, corner); break;
                case Shape::Circle: d = ellipseDistance(px, py, hw, hh); break;
                case Shape::Star:
                case Shape::Triangle: d = polygonDistance(poly, px, py); break;
                // Shapes without a distance of their own land far outside, which leaves just the
                // background.
                default: d = 1e9f; break;
            }
            const float outer = coverage(d);
            // Adding the border width moves the edge inwards, so the border lies inside the shape
            // and does not enlarge it. With a width of 3, a pixel at d = -1 has outer 1 and inner
            // 0 and is all border; at d = -4 both are 1 and it is all fill.
            const float inner = hasBorder ? coverage(d + s.borderWidth) : outer;
            RGBA shape;
            if (outer > 0) {
                RGBA c = rowFill;
                // inner / outer is the fill's share of the covered part of the pixel. The coverage
                // itself goes into the alpha afterwards, so it is not counted twice.
                if (hasBorder) c = lerp(border, rowFill, inner / outer);
                c.a *= outer;
                shape = c;
            }
            canvas.at(x, y) = over(shape, background);
        }
    }
}

// Perceived brightness on the byte scale, 0 to 255; alpha plays no part.
float luminance(Color4B c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

void paintCaption(const PictureSpec& s, engine::Font* font, Canvas& canvas) {
    if (s.caption.empty() || !font) return;
    const Box box = shapeBox(s);
    // Leaves a tenth of the box free in each direction. This limit steers the automatic size; a
    // caption size from the manifest is used as it is.
    const float boxW = box.width * 0.9f, boxH = box.height * 0.9f;
    float size = s.captionSize;
    engine::TextLayoutOptions opts;
    opts.hAlignment = engine::TextHAlignment::CENTER;
    opts.vAlignment = engine::TextVAlignment::CENTER;
    if (size <= 0) {
        // Lays the text out at a first guess and then only shrinks it. A 200x100 box starts at 30;
        // if the text comes out 240 wide against a limit of 180, fit is 0.75 and the size becomes
        // floor(22.5) = 22. The floor of 6 wins even if the text is then larger than the box.
        size = std::max(8.f, std::min({box.height * 0.3f, box.width * 0.3f, 72.f}));
        auto probe = engine::layoutText(s.caption, engine::SizedFont(font, size), opts);
        float fit = 1;
        if (probe.contentSize.width > boxW) fit = std::min(fit, boxW / probe.contentSize.width);
        if (probe.contentSize.height > boxH) fit = std::min(fit, boxH / probe.contentSize.height);
        size = std::max(6.f, std::floor(size * fit));
    }
    // Glyph positions belong to one size, so the text is laid out again after the size is settled.
    const auto layout = engine::layoutText(s.caption, engine::SizedFont(font, size), opts);
    RGBA colour;
    if (s.captionColor.a > 0) {
        colour = toRGBA(s.captionColor);
    } else {
        // Judged by the fill alone, not by the gradient's bottom colour. White has brightness 255
        // and gets the dark text.
        colour = luminance(s.fill) > 140 ? toRGBA(Color4B(50, 38, 38, 255)) : toRGBA(Color4B(255, 255, 255, 255));
    }
    // The text is centred in the shape's box; layout y runs up from its bottom.
    const float ox = box.x + (box.width - layout.contentSize.width) / 2;
    // The first term is the space below the box, since this y counts up from the bottom of the
    // picture.
    const float oy = (s.height - box.y - box.height) + (box.height - layout.contentSize.height) / 2;
    for (const auto& g : layout.glyphs) {
        auto bitmap = font->getGlyph(g.codePoint, size);
        if (bitmap->coverage.empty()) continue;
        const int left = static_cast<int>(std::lround(ox + g.pen.x)) + bitmap->left;
        const int topUp = static_cast<int>(std::lround(oy + g.pen.y)) + bitmap->top;
        // Turns the upward y into a canvas row: in a picture 100 high, a glyph top at 30 starts on
        // row 70.
        canvas.blendCoverage(*bitmap, left, s.height - topUp, colour);
    }
}

// Ink box of a glyph relative to the pen: [left, right) x [bottom, top), y up.
struct Ink {
    int left, right, bottom, top;
};

Ink inkOf(const engine::GlyphBitmap& g) { return {g.left, g.left + g.width, g.top - g.height, g.top}; }

// Draws the characters in cell order, left to right and then down, at one size and on one shared
// baseline. Without a font the background stays as it was filled. The cell must have a width and
// height above zero and fit the picture's width, as both cols and the cell positions divide by
// them.
void paintCharmap(const PictureSpec& s, engine::Font* font, Canvas& canvas) {
    if (!font) return;
    const int cols = s.width / s.glyphWidth;
    const int pad = outlinePad(s, s.glyphHeight);
    // One size for the whole set, as large as lets every glyph fit its cell.
    float size = static_cast<float>(s.glyphHeight);
    // Ink does not scale exactly with the font size, so the second pass measures at the size found
    // by the first and corrects it. For a 40x50 cell without outline, ink 45 wide and 40 high at
    // size 50 gives fit = min(36 / 45, 43 / 40) = 0.8, so size 40.
    for (int pass = 0; pass < 2; ++pass) {
        // The extreme start values give way to the first glyph with ink. If there is none, the
        // lower limits of 1 on maxW and maxH keep the divisors positive.
        int maxW = 1, top = -100000, bottom = 100000;
        for (char32_t c : s.chars) {
            auto g = font->getGlyph(c, size);
            if (g->coverage.empty()) continue;
            Ink ink = inkOf(*g);
            maxW = std::max(maxW, ink.right - ink.left);
            top = std::max(top, ink.top);
            bottom = std::min(bottom, ink.bottom);
        }
        const int maxH = std::max(1, top - bottom);
        const float fit = std::min((s.glyphWidth * 0.9f - 2 * pad) / maxW, (s.glyphHeight * 0.86f - 2 * pad) / maxH);
        size = std::max(4.f, std::floor(size * fit));
    }
    // The loop changed the size after its last measurement, so the common ink range is taken again
    // at the final size.
    int top = -100000, bottom = 100000;
    for (char32_t c : s.chars) {
        auto g = font->getGlyph(c, size);
        if (g->coverage.empty()) continue;
        top = std::max(top, g->top);
        bottom = std::min(bottom, g->top - g->height);
    }
    const int inkH = top - bottom;
    for (size_t i = 0; i < s.chars.size(); ++i) {
        auto g = font->getGlyph(s.chars[i], size);
        // A blank character draws nothing but still uses up its cell, because the cell comes from
        // the index i.
        if (g->coverage.empty()) continue;
        const int cellX = static_cast<int>(i % cols) * s.glyphWidth;
        const int cellY = static_cast<int>(i / cols) * s.glyphHeight;
        const int x0 = cellX + (s.glyphWidth - g->width) / 2;
        // Centres the common ink range in the cell, then lowers each glyph by how far its top is
        // below the highest one. With a 50 high cell, inkH 40, top 38 and a glyph top of 20, the
        // offset is 5 + 18 = 23.
        const int y0 = cellY + (s.glyphHeight - inkH) / 2 + (top - g->top);
        drawOutlined(canvas, *g, x0, y0, pad, s);
    }
}

// Covers text between tags. Quotes are left alone, so the result is not meant for attribute
// values.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out.push_back(ch);
        }
    }
    return out;
}

}  // namespace

// Packs the glyphs in rows from the top left, in the order of the set, and writes the matching
// text description alongside. It fails as a whole if one glyph finds no room.
bool renderBitmapFont(const PictureSpec& s, engine::Font* font, const std::string& pictureFile, BitmapFontSheet& out,
                      std::string& error) {
    if (!font) {
        error = "no font to draw with";
        return false;
    }
    if (s.width <= 0 || s.height <= 0 || s.width > engine::Image::kMaxSide || s.height > engine::Image::kMaxSide) {
        error = "unusable sheet size";
        return false;
    }
    const float size = s.fontSize;
    const int lineHeight = static_cast<int>(std::ceil(font->lineHeight(size)));
    const int base = static_cast<int>(std::lround(font->ascender(size)));
    const int pad = outlinePad(s, lineHeight);
    constexpr int kSpacing = 1;  // clear pixels between glyphs and at the sheet's edges

    std::u32string set;
    for (char32_t c : s.chars) {
        // Keeps the first of repeated characters, so each gets one record and one place on the
        // sheet.
        if (set.find(c) == std::u32string::npos) set.push_back(c);
    }

    Canvas canvas(s.width, s.height);
    std::string chars;
    int x = kSpacing, y = kSpacing, rowHeight = 0;
    char line[256];
    for (char32_t c : set) {
        auto g = font->getGlyph(c, size);
        const int advance = static_cast<int>(std::lround(font->advance(c, size)));
        // A glyph without ink, such as a space, takes no room on the sheet but needs its record
        // for the advance.
        if (g->coverage.empty()) {
            std::snprintf(line, sizeof line,
                          "char id=%u x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15\n",
                          static_cast<unsigned>(c), advance);
            chars += line;
            continue;
        }
        const int w = g->width + 2 * pad, h = g->height + 2 * pad;
        // Starts a new row below the tallest glyph of the current one. On a sheet 64 wide, x = 50
        // and w = 14 need 65 pixels and wrap.
        if (x + w + kSpacing > s.width) {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        // The width is tested again because a glyph wider than the sheet does not fit on a fresh
        // row either.
        if (x + w + kSpacing > s.width || y + h + kSpacing > s.height) {
            error = "the glyphs do not fit a " + std::to_string(s.width) + "x" + std::to_string(s.height) + " sheet";
            return false;
        }
        drawOutlined(canvas, *g, x + pad, y + pad, pad, s);
        // The record describes the glyph with its outline, so both offsets move back by pad.
        // yoffset counts down from the top of the line: base 30, glyph top 22 and pad 1 give 7.
        // The advance is not widened by the outline.
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      static_cast<unsigned>(c), x, y, w, h, g->left - pad, base - g->top - pad, advance);
        chars += line;
        x += w + kSpacing;
        rowHeight = std::max(rowHeight, h);
    }

    std::string kernings;
    int kerningCount = 0;
    for (char32_t a : set) {
        for (char32_t b : set) {
            // Order matters in a pair, so both (a, b) and (b, a) are asked for. Amounts that round
            // to 0 are left out and not counted.
            const int amount = static_cast<int>(std::lround(font->kerning(a, b, size)));
            if (amount == 0) continue;
            std::snprintf(line, sizeof line, "kerning first=%u second=%u amount=%d\n", static_cast<unsigned>(a),
                          static_cast<unsigned>(b), amount);
            kernings += line;
            ++kerningCount;
        }
    }

    std::string fnt;
    fnt += "info face=\"" + font->getFamilyName() + "\" size=" + std::to_string(static_cast<int>(std::lround(size))) +
           " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, s.width, s.height);
    fnt += line;
    fnt += "page id=0 file=\"" + pictureFile + "\"\n";
    // set.size() matches the number of char lines, since the loop above writes one per character,
    // blank or not.
    fnt += "chars count=" + std::to_string(set.size()) + "\n" + chars;
    if (kerningCount > 0) fnt += "kernings count=" + std::to_string(kerningCount) + "\n" + kernings;

    out.picture = canvas.toImage();
    out.fnt = std::move(fnt);
    return true;
}

// Returns null for an unusable size or a bitmap font that cannot be drawn. A missing font is no
// failure for the other shapes: they come out without caption or glyphs.
engine::RefPtr<engine::Image> renderPicture(const PictureSpec& spec, engine::Font* font) {
    if (spec.width <= 0 || spec.height <= 0 || spec.width > engine::Image::kMaxSide ||
        spec.height > engine::Image::kMaxSide) {
        return {};
    }
    if (spec.shape == Shape::BitmapFont) {
        BitmapFontSheet sheet;
        std::string error;
        // The reason is dropped here; writePicture calls renderBitmapFont itself so that it can
        // log it.
        if (!renderBitmapFont(spec, font, bitmapFontPictureName(spec.name), sheet, error)) return {};
        return sheet.picture;
    }
    Canvas canvas(spec.width, spec.height);
    if (spec.shape == Shape::Charmap) {
        // The glyphs are blended over what is already there, so the background has to be filled
        // first.
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x) canvas.at(x, y) = toRGBA(spec.background);
        }
        paintCharmap(spec, font, canvas);
    } else {
        paintShape(spec, canvas);
        paintCaption(spec, font, canvas);
    }
    return canvas.toImage();
}

// Places the frames in manifest order, in rows as tall as their tallest frame. On a sheet 100
// wide, a 60x20 frame goes to (2, 2); a 40x30 frame would then need 64 + 40 + 2 = 106, so it
// starts a new row at (2, 24).
bool renderSheet(const SheetSpec& sheet, engine::Font* font, const std::string& pictureFile, SheetPicture& out,
                 std::string& error) {
    constexpr int kSpacing = 2;  // clear pixels around every frame, so filtering never mixes two
    if (sheet.width <= 0 || sheet.height <= 0 || sheet.width > engine::Image::kMaxSide ||
        sheet.height > engine::Image::kMaxSide) {
        error = "unusable sheet size";
        return false;
    }
    engine::RefPtr<engine::Image> picture(engine::Image::createBlank(sheet.width, sheet.height));
    std::vector<engine::Rect> places;
    std::string entries;
    int x = kSpacing, y = kSpacing, rowHeight = 0;
    char line[512];
    for (const PictureSpec& frame : sheet.frames) {
        if (x + frame.width + kSpacing > sheet.width) {
            x = kSpacing;
            y += rowHeight + kSpacing;
            rowHeight = 0;
        }
        // Checked before drawing, so every pixel copied below lies inside the sheet.
        if (x + frame.width + kSpacing > sheet.width || y + frame.height + kSpacing > sheet.height) {
            error = "the frames do not fit a " + std::to_string(sheet.width) + "x" + std::to_string(sheet.height) +
                    " sheet (from \"" + frame.name + "\" on)";
            return false;
        }
        auto image = renderPicture(frame, font);
        if (!image) {
            error = "cannot draw the frame \"" + frame.name + "\"";
            return false;
        }
        for (int fy = 0; fy < frame.height; ++fy) {
            for (int fx = 0; fx < frame.width; ++fx) picture->setPixel(x + fx, y + fy, image->getPixel(fx, fy));
        }
        // One rectangle per frame, in the same order as sheet.frames, so the two lists can be
        // matched by index.
        places.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(frame.width),
                            static_cast<float>(frame.height));
        const std::string key = xmlEscaped(frame.name);
        // Frames are stored whole and upright, so the offset is zero, rotated is false and the
        // source size equals the frame size.
        std::snprintf(line, sizeof line,
                      "        <key>%s</key>\n"
                      "        <dict>\n"
                      "            <key>frame</key>\n"
                      "            <string>{{%d,%d},{%d,%d}}</string>\n"
                      "            <key>offset</key>\n"
                      "            <string>{0,0}</string>\n"
                      "            <key>rotated</key>\n"
                      "            <false/>\n"
                      "            <key>sourceColorRect</key>\n"
                      "            <string>{{0,0},{%d,%d}}</string>\n"
                      "            <key>sourceSize</key>\n"
                      "            <string>{%d,%d}</string>\n"
                      "        </dict>\n",
                      key.c_str(), x, y, frame.width, frame.height, frame.width, frame.height, frame.width,
                      frame.height);
        entries += line;
        x += frame.width + kSpacing;
        rowHeight = std::max(rowHeight, frame.height);
    }
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n"
        "<dict>\n"
        "    <key>frames</key>\n"
        "    <dict>\n" +
        entries +
        "    </dict>\n"
        "    <key>metadata</key>\n"
        "    <dict>\n"
        "        <key>format</key>\n"
        "        <integer>2</integer>\n"
        "        <key>realTextureFileName</key>\n"
        "        <string>" + xmlEscaped(pictureFile) + "</string>\n"
        "        <key>size</key>\n"
        "        <string>{" + std::to_string(sheet.width) + "," + std::to_string(sheet.height) + "}</string>\n"
        "        <key>textureFileName</key>\n"
        "        <string>" + xmlEscaped(pictureFile) + "</string>\n"
        "    </dict>\n"
        "</dict>\n"
        "</plist>\n";
    out.picture = picture;
    out.plist = std::move(plist);
    out.frames = std::move(places);
    return true;
}

namespace {

namespace fs = std::filesystem;

// A folder that exists already is not an error, so this can run before every file.
bool makeFolderOf(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        engine::log("make_pictures: cannot create \"%s\": %s", path.parent_path().c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Binary mode keeps the line ends as they are in the text.
bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Flushing first brings out errors still held back by buffering. A failed open leaves the
    // stream in a failed state too, so this one test covers opening and writing.
    if (!file.flush()) {
        engine::log("make_pictures: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeSheet(const SheetSpec& sheet, engine::Font* font, const std::string& outDir) {
    const fs::path path = fs::path(outDir) / sheet.name;
    if (!makeFolderOf(path)) return false;
    const std::string pictureName = sheetPictureName(sheet.name);
    SheetPicture out;
    std::string error;
    // The property list names the picture without its folder, because the two files are written
    // side by side.
    if (!renderSheet(sheet, font, fs::path(pictureName).filename().string(), out, error)) {
        engine::log("%s:%d: cannot draw the sheet \"%s\": %s", sheet.source.c_str(), sheet.line, sheet.name.c_str(),
                    error.c_str());
        return false;
    }
    // The picture is saved first, and the property list is written only if that worked, so a new
    // list does not appear after a failed picture.
    return out.picture->saveToFile((fs::path(outDir) / pictureName).string()) && writeText(path, out.plist);
}

bool writePicture(const PictureSpec& spec, engine::Font* font, const std::string& outDir) {
    const fs::path path = fs::path(outDir) / spec.name;
    if (!makeFolderOf(path)) return false;
    // A bitmap font makes two files, the description under the given name and its picture beside
    // it, so it cannot take the single-image path below.
    if (spec.shape == Shape::BitmapFont) {
        const std::string pictureName = bitmapFontPictureName(spec.name);
        const std::string pictureFile = fs::path(pictureName).filename().string();
        BitmapFontSheet sheet;
        std::string error;
        if (!renderBitmapFont(spec, font, pictureFile, sheet, error)) {
            engine::log("make_pictures: cannot draw the bitmap font \"%s\": %s", spec.name.c_str(), error.c_str());
            return false;
        }
        return sheet.picture->saveToFile((fs::path(outDir) / pictureName).string()) && writeText(path, sheet.fnt);
    }
    auto image = renderPicture(spec, font);
    if (!image) {
        engine::log("make_pictures: cannot draw \"%s\"", spec.name.c_str());
        return false;
    }
    return image->saveToFile(path.string());
}

}  // namespace pictures
