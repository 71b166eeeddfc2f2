/*
 * Draws pictures, glyphs, plain shapes and strokes into a frame held in memory. A draw call maps
 * its geometry to pixels with toPixels, turns colour and blend function into premultiplied form
 * and a BlendMode, and hands both to the raster code together with target(), which says where
 * pixels may change. Two stacks steer that: surfaces (the frame, pictures drawn into, layers) and
 * clips, where each surface remembers how many clips existed before it. beginFrame resets both
 * stacks and postpones the clear, and endFrame carries out a clear still waiting and ages the
 * caches. A stencil clip goes beginStencil, shapes, endStencil, clipped drawing, popStencil.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {

using raster::BlendMode;
using raster::Paint;
using raster::PixelRect;
using raster::SourceKind;

namespace {

constexpr float kPi = 3.14159265358979f;
// Pixels this far off the target take the general paths, which bound them.
constexpr float kFarPixels = 1e6f;

// Clamps before rounding: 0.5 gives 127.5 and so 128, and 1.7 gives 255. The argument order of
// std::max matters for NaN: the comparison fails, so 0 is kept and the byte is 0.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); }

// Straight colour to the premultiplied pixel.
uint32_t premultiplied(const Color4B& c) {
    const uint32_t a = c.a;
    // Adding 127 before the division rounds to nearest: 200 at alpha 128 is 25600 / 255 = 100.4,
    // stored as 100. A full channel comes out equal to the alpha, so no channel exceeds it, which
    // the blending of premultiplied pixels relies on.
    return raster::pack((c.r * a + 127) / 255, (c.g * a + 127) / 255, (c.b * a + 127) / 255, a);
}

// Colour and alpha are cut to bytes first and multiplied after, so a Color4F gives the same pixel
// as the Color4B it rounds to.
uint32_t premultiplied(const Color4F& c) {
    return premultiplied(Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)));
}

// Source pixels a rectangle of texture coordinates covers (at least one).
PixelRect clampRect(float minU, float minV, float maxU, float maxV, int width, int height) {
    PixelRect r;
    // The slack of a thousandth swallows float error in the coordinates: 15.9995 starts at pixel
    // 16 rather than 15, and 32.0004 ends at 32 rather than 33. The ends x1 and y1 are exclusive.
    r.x0 = static_cast<int>(std::floor(minU + 1e-3f));
    r.x1 = static_cast<int>(std::ceil(maxU - 1e-3f));
    r.y0 = static_cast<int>(std::floor(minV + 1e-3f));
    r.y1 = static_cast<int>(std::ceil(maxV - 1e-3f));
    // The starts are clamped first because the ends are then held at least one past them. An empty
    // rectangle at the right edge, with minU = maxU = width, becomes the last column: x0 = width -
    // 1, x1 = width. This needs a source of at least 1 by 1.
    r.x0 = std::min(std::max(r.x0, 0), width - 1);
    r.y0 = std::min(std::max(r.y0, 0), height - 1);
    r.x1 = std::min(std::max(r.x1, r.x0 + 1), width);
    r.y1 = std::min(std::max(r.y1, r.y0 + 1), height);
    return r;
}

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// floor for values well inside the int range, without a library call.
int floorToInt(float v) {
    // The cast drops the fraction towards zero, which is one too high for negative fractions: -2.5
    // becomes -2, which is greater than -2.5, so 1 is taken off and the result is -3.
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

}  // namespace

// Gives null when init refuses the size, after deleting the half-made object, so callers must
// check the result.
Renderer* Renderer::create(int width, int height) {
    auto* r = new Renderer();
    if (r->init(width, height)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

bool Renderer::init(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        log("Renderer: frame size %dx%d refused", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _frame.assign(static_cast<size_t>(width) * height, raster::pack(0, 0, 0, 255));
    _surfaces.reserve(8);
    _clips.reserve(8);
    // Must come after the frame is filled in: the bottom surface keeps a raw pointer to _frame's
    // pixels and a copy of the size.
    resetTargets();
    return true;
}

// Leaves the frame as the one surface, without clips. Its view turns y upside down, since drawing
// has y running up and rows run down: at height 480, y = 480 lands on row 0 and y = 0 on the
// bottom edge. Setting _layersUsed to 0 keeps the layer buffers for reuse but ends the validity of
// the indices popLayer gave out.
void Renderer::resetTargets() {
    _surfaces.clear();
    _surfaces.push_back(Surface{_frame.data(), _width, _height, AffineTransform{1, 0, 0, -1, 0, static_cast<float>(_height)},
                                0, false, nullptr});
    _clips.clear();
    _stencilMask = nullptr;
    _writingStencil = false;
    _ignoredStencils = 0;
    _layersUsed = 0;
}

// --- the frame -------------------------------------------------------------------

void Renderer::beginFrame(const Color4B& clearColor) {
    if (_surfaces.size() != 1 || !_clips.empty() || _writingStencil) {
        log("Renderer: a target, layer or clip was left pushed; dropped");
    }
    resetTargets();
    // The clear is noted here and done by clearNow when the frame's pixels are first needed. A
    // draw that overwrites the whole frame can take the flag down instead and spare the fill.
    _clearColor = premultiplied(clearColor);
    _clearPending = true;
    _draws = 0;
}

// Callable from const readers such as getPixels, and cheap to repeat: once the flag is down it
// returns at once. Code that reads or writes _frame must come through here first, or a late clear
// would wipe what was drawn.
void Renderer::clearNow() const {
    if (!_clearPending) return;
    _clearPending = false;
    std::fill(_frame.begin(), _frame.end(), _clearColor);
}

// Tells whether a quad, given in target pixels, overwrites every pixel of the frame, so that a
// waiting clear may be dropped. With another surface, a clip or a stencil in force the answer is
// no, since the draw would then miss the frame or part of it.
bool Renderer::coversFrame(const Vec2 c[4]) const {
    if (_surfaces.size() != 1 || !_clips.empty() || _writingStencil) return false;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
    }
    // Each corner must lie on an extreme of the bounding box in both x and y. A quad turned by 45
    // degrees has a box that may cover the frame, but its corners fail this test.
    for (int i = 0; i < 4; ++i) {
        if ((c[i].x != minX && c[i].x != maxX) || (c[i].y != minY && c[i].y != maxY)) return false;
    }
    return minX <= 0 && minY <= 0 && maxX >= static_cast<float>(_width) && maxY >= static_cast<float>(_height);
}

const uint32_t* Renderer::getPixels() const {
    clearNow();
    return _frame.data();
}

void Renderer::endFrame() {
    // A frame in which nothing was drawn still has its clear waiting; without this it would keep
    // the previous frame's picture.
    clearNow();
    _copies.endFrame(_frames);
    ++_frames;
    // Forget converted pictures whose textures are gone, now and then.
    if (_frames % 120 == 0) {
        // As the sweep runs on multiples of 120, a conversion whose source still lives goes
        // between 601 and 720 frames after its last use. erase returns the next entry, so the
        // iterator moves on in one branch only.
        for (auto it = _converted.begin(); it != _converted.end();) {
            if (it->second.source.expired() || _frames - it->second.lastUse > 600) {
                it = _converted.erase(it);
            } else {
                ++it;
            }
        }
    }
}

Image* Renderer::getFrame() const {
    clearNow();
    auto* image = new Image();
    PixelBuffer bytes(_frame.size() * 4);
    // The image gets its own copy, so later drawing does not alter it. Pixels already lie in
    // memory as R, G, B, A bytes, which is why a plain copy will do.
    std::memcpy(bytes.data(), _frame.data(), bytes.size());
    image->initWithRawData(_width, _height, std::move(bytes), true);
    image->autorelease();
    return image;
}

bool Renderer::saveToPNG(const std::string& path) const { return getFrame()->saveToPNG(path); }

// --- targets ---------------------------------------------------------------------

raster::Target Renderer::target() {
    // Describes where the next draw may write, and counts it as a draw. Call it once per draw and
    // only when something will be drawn. The waiting clear is done here, and only for the frame
    // itself, so a draw that makes the clear needless must drop _clearPending before calling this.
    const Surface& s = surface();
    if (_surfaces.size() == 1) clearNow();
    raster::Target t;
    t.pixels = s.pixels;
    t.width = s.width;
    t.height = s.height;
    t.bounds = PixelRect{0, 0, s.width, s.height};
    // Clips below clipBase were pushed for the surfaces beneath and say nothing about this one, so
    // the top clip counts only when it lies above that mark.
    if (_clips.size() > s.clipBase) {
        t.bounds = _clips.back().bounds;
        t.mask = _clips.back().mask;
    }
    // While a stencil is drawn, shapes mark the mask instead of colouring pixels. The enclosing
    // clip's bounds stay in force, but its mask is left out here because endStencil multiplies it
    // in once at the end.
    if (_writingStencil) {
        t.mask = nullptr;
        t.stencil = _stencilMask->pixels.data();
        // From a threshold of 1 the shape alone counts and not its alpha. Below that the threshold
        // becomes a byte, rounded down: 0.5 gives 127. Negative thresholds count as 0.
        t.stencilByGeometry = _stencilThreshold >= 1;
        t.stencilAlphaRef = static_cast<uint8_t>(std::floor(std::max(0.0f, _stencilThreshold) * 255.0f));
        t.stencilDirty = &_stencilMask->dirty;
    }
    ++_draws;
    return t;
}

AffineTransform Renderer::toPixels(const AffineTransform& transform) const {
    // On the frame and on layers the view flips y; on a picture pushed as render target it is the
    // identity, so there y runs down with the rows.
    return surface().view.concat(transform);
}

void Renderer::pushRenderTarget(Image* image) {
    if (!image || image->isEmpty()) {
        log("Renderer: no picture to draw into");
        return;
    }
    if (_writingStencil) {
        log("Renderer: a render target pushed while a stencil is drawn; ignored");
        return;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(image->getMutableData());
    // Recording the present number of clips sets the outer clips aside until the picture is
    // popped. The pixel pointer is taken once, here, so the image must keep the same buffer until
    // then.
    _surfaces.push_back(Surface{pixels, image->getWidth(), image->getHeight(), AffineTransform::IDENTITY,
                                _clips.size(), false, image});
}

void Renderer::popRenderTarget(Image* image) {
    size_t i = _surfaces.size();
    while (i > 1 && _surfaces[i - 1].image != image) --i;
    // The search runs from the top and stops at surface 0, which is the frame and is not popped.
    // Null is refused separately because layers carry a null image and would match it.
    if (i <= 1 || !image) {
        log("Renderer: popRenderTarget of a picture not pushed; ignored");
        return;
    }
    if (i != _surfaces.size()) log("Renderer: a render target ended with others pushed after it; they end too");
    // Drops the clips pushed on this surface and on those above it, and brings back the ones that
    // held before it was pushed.
    _clips.resize(_surfaces[i - 1].clipBase);
    while (_surfaces.size() >= i) _surfaces.pop_back();
    if (_writingStencil) popStencil();
}

void Renderer::pushLayer() {
    if (_writingStencil) {
        log("Renderer: a layer pushed while a stencil is drawn; ignored");
        return;
    }
    if (static_cast<int>(_layers.size()) <= _layersUsed) _layers.emplace_back();
    std::vector<uint32_t>& layer = _layers[static_cast<size_t>(_layersUsed)];
    // Starts the layer fully transparent at the frame's size, reusing the buffer's storage from
    // earlier frames. Adding to _layers does not disturb surfaces in use, since a moved vector
    // keeps its storage and so its address.
    layer.assign(_frame.size(), 0);
    // The count is not lowered by popLayer, so a popped layer's pixels stay as they are for
    // drawLayer until the next beginFrame. Two layers in one frame thus get indices 0 and 1 even
    // when the first is popped before the second is pushed.
    ++_layersUsed;
    _surfaces.push_back(
        Surface{layer.data(), _width, _height, _surfaces.front().view, _clips.size(), true, nullptr});
}

int Renderer::popLayer() {
    if (_surfaces.size() <= 1 || !surface().layer) {
        log("Renderer: popLayer without a layer; ignored");
        return -1;
    }
    // Read before the surface is popped: the buffer's address is what identifies the layer's index
    // below. A result of -1 may be passed on to drawLayer, which ignores it.
    const uint32_t* pixels = surface().pixels;
    _clips.resize(surface().clipBase);
    _surfaces.pop_back();
    for (int i = 0; i < _layersUsed; ++i) {
        if (_layers[static_cast<size_t>(i)].data() == pixels) return i;
    }
    return -1;
}

void Renderer::drawLayer(int index, const Rect& source, const Rect& destination, uint8_t opacity) {
    if (index < 0 || index >= _layersUsed || opacity == 0) return;
    const std::vector<uint32_t>& layer = _layers[static_cast<size_t>(index)];
    Paint paint;
    paint.kind = SourceKind::RGBA;
    paint.texels = layer.data();
    paint.sourceWidth = _width;
    paint.sourceHeight = _height;
    // Layer pixels are premultiplied, so fading must scale colour and alpha alike: the tint is
    // white at this opacity, already multiplied by its alpha.
    paint.color = raster::pack(opacity, opacity, opacity, opacity);
    paint.blend = BlendMode::NORMAL;
    const float h = static_cast<float>(_height);
    // Layer pixels run down from the top.
    const float su0 = source.getMinX(), su1 = source.getMaxX();
    // The source rectangle has y running up. At height 480, y from 100 to 200 is rows 280 to 380,
    // so the upper edge gives the smaller row.
    const float sv0 = h - source.getMaxY(), sv1 = h - source.getMinY();
    paint.clamp = clampRect(su0, sv0, su1, sv1, _width, _height);
    const AffineTransform m = toPixels(AffineTransform::IDENTITY);
    const Vec2 corners[4] = {m.apply(Vec2(destination.getMinX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMaxY())),
                             m.apply(Vec2(destination.getMinX(), destination.getMaxY()))};
    const Vec2 texels[4] = {Vec2(su0, sv1), Vec2(su1, sv1), Vec2(su1, sv0), Vec2(su0, sv0)};
    fillTextured(paint, corners, texels);
}

// --- clipping ----------------------------------------------------------------------

int Renderer::getStencilDepth() const { return static_cast<int>(_clips.size() - surface().clipBase); }

Renderer::MaskBuffer& Renderer::maskForLevel(size_t level, int width, int height) {
    // There is one mask for each depth of the whole clip stack, counted across surfaces, so a clip
    // made inside a render target does not overwrite a mask that an outer surface still uses. The
    // masks outlive the frame; outside its dirty rectangle a mask holds nothing but 0.
    if (_masks.size() <= level) _masks.resize(level + 1);
    MaskBuffer& m = _masks[level];
    // Only what the last use marked can be other than 0.
    for (int y = m.dirty.y0; y < m.dirty.y1; ++y) {
        std::memset(m.pixels.data() + static_cast<size_t>(y) * m.stride + m.dirty.x0, 0,
                    static_cast<size_t>(m.dirty.x1 - m.dirty.x0));
    }
    m.dirty = PixelRect{};
    // The old marks had to be wiped with the old stride before it changes. With all bytes 0 the
    // buffer may be read at a new width, and it is reallocated only when it is too small.
    const size_t need = static_cast<size_t>(width) * height;
    if (m.pixels.size() < need) m.pixels.assign(need, 0);
    m.stride = width;
    return m;
}

void Renderer::beginStencil(float alphaThreshold, bool inverted) {
    if (_writingStencil) {
        // A clipping node inside a stencil: its shapes simply add to the mask.
        ++_ignoredStencils;
        return;
    }
    const Surface& s = surface();
    // The shapes are marked straight into the mask of the clip level they make.
    _stencilMask = &maskForLevel(_clips.size(), s.width, s.height);
    _writingStencil = true;
    _stencilInverted = inverted;
    // An infinite or NaN threshold counts as 1, which makes target() mark by geometry.
    _stencilThreshold = std::isfinite(alphaThreshold) ? alphaThreshold : 1;
}

void Renderer::endStencil() {
    if (!_writingStencil) {
        log("Renderer: endStencil without beginStencil; ignored");
        return;
    }
    // This end belongs to a stencil begun inside another one, whose drawing goes on. Only
    // popStencil lowers the count, so the inner begin, end, shapes and pop all pass before the
    // outer endStencil takes effect.
    if (_ignoredStencils > 0) return;
    _writingStencil = false;
    const Surface& s = surface();
    const PixelRect full{0, 0, s.width, s.height};
    const bool nested = _clips.size() > s.clipBase;
    const PixelRect parentBounds = nested ? _clips.back().bounds : full;
    const uint8_t* parentMask = nested ? _clips.back().mask : nullptr;
    MaskBuffer& mask = *_stencilMask;
    _stencilMask = nullptr;
    mask.dirty = mask.dirty.intersect(full);
    // Upright, nothing can show outside the marks, so the clip shrinks to them. Inverted, unmarked
    // pixels are the visible ones, so the whole enclosing area stays.
    const PixelRect bounds = _stencilInverted ? parentBounds : mask.dirty.intersect(parentBounds);
    // The marks are the mask as they stand, unless they must be turned
    // inside out or cut by the enclosing clip's mask.
    if (_stencilInverted || parentMask) {
        for (int y = bounds.y0; y < bounds.y1; ++y) {
            const size_t row = static_cast<size_t>(y) * s.width;
            uint8_t* out = mask.pixels.data() + row;
            const uint8_t* parent = parentMask ? parentMask + row : nullptr;
            for (int x = bounds.x0; x < bounds.x1; ++x) {
                // An unmarked pixel inverted is 255. Under a parent mask of 128 the weight is 129,
                // and 255 * 129 / 256 gives 128; a parent of 255 has weight 256 and changes
                // nothing.
                uint32_t v = _stencilInverted ? 255u - out[x] : out[x];
                if (parent) v = (v * raster::weightOf(parent[x])) >> 8;
                out[x] = static_cast<uint8_t>(v);
            }
        }
        // Inverting writes nonzero values where no shape was drawn. They must join the dirty
        // rectangle, or maskForLevel would leave them behind for the next clip at this depth.
        mask.dirty = mask.dirty.unite(bounds);
    }
    _clips.push_back(ClipLevel{bounds, mask.pixels.data()});
}

// Clips to a rectangle without a mask. On false nothing was pushed, so the caller must not call
// popStencil for it and has to clip in another way, such as with a stencil.
bool Renderer::pushClipRect(const Rect& rect, const AffineTransform& transform) {
    if (_writingStencil) return false;
    const AffineTransform m = toPixels(transform);
    const Vec2 q[4] = {m.apply(Vec2(rect.getMinX(), rect.getMinY())), m.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                       m.apply(Vec2(rect.getMaxX(), rect.getMaxY())), m.apply(Vec2(rect.getMinX(), rect.getMaxY()))};
    // Upright, as the rasteriser sees a rectangle: then the pixels it would
    // mark are exactly those whose centres lie inside.
    if (!raster::isUprightQuad(q)) return false;
    for (const Vec2& v : q) {
        if (!finite(v)) return false;
    }
    // Opposite corners are enough for an upright rectangle. Which of them is smaller depends on
    // the view's flip and on the transform, hence min and max for both axes.
    const float minX = std::min(q[0].x, q[2].x), maxX = std::max(q[0].x, q[2].x);
    const float minY = std::min(q[0].y, q[2].y), maxY = std::max(q[0].y, q[2].y);
    const Surface& s = surface();
    const bool nested = _clips.size() > s.clipBase;
    const PixelRect parentBounds = nested ? _clips.back().bounds : PixelRect{0, 0, s.width, s.height};
    // Both ends go through the same function and the far one is exclusive, so two rectangles that
    // share an edge neither overlap nor leave a gap.
    PixelRect bounds = PixelRect{raster::firstPixelCentre(minX), raster::firstPixelCentre(minY),
                                 raster::firstPixelCentre(maxX), raster::firstPixelCentre(maxY)}
                           .intersect(parentBounds);
    // The enclosing clip's mask, if it has one, still holds inside.
    _clips.push_back(ClipLevel{bounds, nested ? _clips.back().mask : nullptr});
    return true;
}

// Ends a clip of either kind, from endStencil or pushClipRect. While a stencil is still being
// drawn it instead closes an inner, ignored stencil, or abandons the unfinished one, for which no
// clip was pushed yet.
void Renderer::popStencil() {
    if (_writingStencil) {
        if (_ignoredStencils > 0) {
            --_ignoredStencils;
            return;
        }
        // The stencil was never finished: drop it (its marks are cleared
        // when the level is next used).
        _stencilMask = nullptr;
        _writingStencil = false;
        return;
    }
    if (_clips.size() <= surface().clipBase) {
        log("Renderer: popStencil without a clip; ignored");
        return;
    }
    _clips.pop_back();
}

BlendMode Renderer::blendModeOf(const BlendFunc& blend) {
    using F = BlendFactor;
    const F s = blend.src, d = blend.dst;
    // ONE and SRC_ALPHA as source factor mean the same here, because colours reach the raster code
    // already multiplied by alpha; applying SRC_ALPHA again would darken soft edges.
    if (d == F::ONE_MINUS_SRC_ALPHA && (s == F::ONE || s == F::SRC_ALPHA)) return BlendMode::NORMAL;
    if (d == F::ONE && (s == F::ONE || s == F::SRC_ALPHA)) return BlendMode::ADD;
    if (d == F::ZERO && (s == F::ONE || s == F::SRC_ALPHA)) return BlendMode::REPLACE;
    if (s == F::DST_COLOR || d == F::SRC_COLOR) return BlendMode::MULTIPLY;
    // Shared by all renderers, so each unsupported pair is logged once and not on every draw.
    static std::set<std::pair<uint32_t, uint32_t>> reported;
    if (reported.insert({static_cast<uint32_t>(s), static_cast<uint32_t>(d)}).second) {
        log("Renderer: blend function 0x%x, 0x%x drawn as normal blending", static_cast<unsigned>(s),
            static_cast<unsigned>(d));
    }
    return BlendMode::NORMAL;
}

// --- pictures ------------------------------------------------------------------------

const uint32_t* Renderer::texelsOf(Texture2D* texture) {
    const SharedPixels& pixels = texture->getPixels();
    // Null means there is nothing to draw: no pixels, or fewer bytes than width * height * 4,
    // which the raster code would read past.
    if (!pixels || pixels->size() < static_cast<size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4) {
        return nullptr;
    }
    // Premultiplied pixels are used in place. So are opaque ones, since multiplying by an alpha of
    // 255 changes nothing.
    if (texture->hasPremultipliedAlpha() || texture->isOpaque()) {
        return reinterpret_cast<const uint32_t*>(pixels->data());
    }
    // Straight alpha is multiplied once per picture and kept.
    Converted& c = _converted[pixels.get()];
    // The key is only an address, which a new buffer may get after an old one is freed; comparing
    // with the remembered source catches that and converts again. The same buffer is not converted
    // twice, so its bytes must not be edited once it has been drawn.
    if (c.source.expired() || c.source.lock() != pixels) {
        c.source = pixels;
        const size_t n = pixels->size() / 4;
        c.pixels.resize(n);
        const uint8_t* p = pixels->data();
        for (size_t i = 0; i < n; ++i, p += 4) {
            const uint32_t a = p[3];
            c.pixels[i] = raster::pack((p[0] * a + 127) / 255, (p[1] * a + 127) / 255, (p[2] * a + 127) / 255, a);
        }
    }
    c.lastUse = _frames;
    return c.pixels.data();
}

// Corners and texels both go bottom left, bottom right, top right, top left. Corners 0, 1 and 3
// fix the mapping from target to source; the third follows from them, so texels[2] is not read and
// the quad should be a parallelogram. When a corner is not finite or no mapping exists, target()
// is not reached and no draw is counted.
void Renderer::fillTextured(Paint& paint, const Vec2 corners[4], const Vec2 texels[4]) {
    for (int i = 0; i < 4; ++i) {
        if (!finite(corners[i])) return;
    }
    const Vec2 p[3] = {corners[0], corners[1], corners[3]};
    const Vec2 s[3] = {texels[0], texels[1], texels[3]};
    if (!raster::mapTriangle(paint, p, s)) return;
    raster::fillConvex(target(), paint, corners, 4);
}

void Renderer::drawTexturedQuad(Texture2D* texture, const SpriteQuad& quad, const AffineTransform& transform,
                                const Color4B& tint, const BlendFunc& blend) {
    if (!texture || tint.a == 0) return;
    const uint32_t* texels = texelsOf(texture);
    if (!texels) return;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const AffineTransform m = toPixels(transform);
    const Vec2 corners[4] = {m.apply(quad.bl.position), m.apply(quad.br.position), m.apply(quad.tr.position),
                             m.apply(quad.tl.position)};
    const Vec2 tex[4] = {Vec2(quad.bl.texCoord.x * fw, quad.bl.texCoord.y * fh),
                         Vec2(quad.br.texCoord.x * fw, quad.br.texCoord.y * fh),
                         Vec2(quad.tr.texCoord.x * fw, quad.tr.texCoord.y * fh),
                         Vec2(quad.tl.texCoord.x * fw, quad.tl.texCoord.y * fh)};
    float minU = tex[0].x, maxU = tex[0].x, minV = tex[0].y, maxV = tex[0].y;
    for (const Vec2& t : tex) {
        minU = std::min(minU, t.x), maxU = std::max(maxU, t.x);
        minV = std::min(minV, t.y), maxV = std::max(maxV, t.y);
    }
    Paint paint;
    paint.kind = SourceKind::RGBA;
    paint.texels = texels;
    paint.sourceWidth = w;
    paint.sourceHeight = h;
    paint.clamp = clampRect(minU, minV, maxU, maxV, w, h);
    paint.color = premultiplied(tint);
    paint.blend = blendModeOf(blend);
    // With an opaque picture and a tint of full alpha, blending would give the source pixel
    // anyway, so it is written directly. Masked and stencil drawing keep normal blending.
    if (paint.blend == BlendMode::NORMAL && texture->isOpaque() && tint.a == 255 && !_writingStencil &&
        (_clips.size() <= surface().clipBase)) {
        paint.blend = BlendMode::REPLACE;
        // An opaque picture over the whole frame: no need to clear first.
        if (_clearPending && coversFrame(corners)) _clearPending = false;
    }
    // Tried first: a false answer means nothing was drawn and the general fill has to do it.
    if (drawCopyAtRest(texture, paint, corners, tex)) return;
    fillTextured(paint, corners, tex);
}

bool Renderer::drawCopyAtRest(Texture2D* texture, Paint& paint, const Vec2 corners[4], const Vec2 texels[4]) {
    // Only pictures from files: they never change under their pixels.
    if (_writingStencil || texture->getPath().empty() || !raster::isUprightQuad(corners)) return false;
    for (int i = 0; i < 4; ++i) {
        if (!finite(corners[i]) || std::fabs(corners[i].x) > kFarPixels || std::fabs(corners[i].y) > kFarPixels) {
            return false;
        }
    }
    const Vec2 p[3] = {corners[0], corners[1], corners[3]};
    const Vec2 s[3] = {texels[0], texels[1], texels[3]};
    // A picture that maps pixel for pixel needs no prepared copy and goes back to the general
    // path. The mapping written into paint here does no harm there, as fillTextured works it out
    // again.
    if (!raster::mapTriangle(paint, p, s) || raster::isPixelExact(paint)) return false;
    const float minX = std::min(corners[0].x, corners[2].x), maxX = std::max(corners[0].x, corners[2].x);
    const float minY = std::min(corners[0].y, corners[2].y), maxY = std::max(corners[0].y, corners[2].y);
    const Surface& sf = surface();
    // Cut to the surface but not to the clip, which is applied later through target(), so the area
    // asked for stays the same when only the clip changes.
    const PixelRect area = PixelRect{raster::firstPixelCentre(minX), raster::firstPixelCentre(minY),
                                     raster::firstPixelCentre(maxX), raster::firstPixelCentre(maxY)}
                               .intersect(PixelRect{0, 0, sf.width, sf.height});
    const raster::Picture* copy = _copies.atRest(texture->getPixels(), paint, corners, area, _frames);
    if (!copy) return false;
    // target() is called only once a copy is at hand; calling it earlier would count the draw
    // twice when the caller falls back to fillTextured.
    raster::copyPicture(target(), *copy, area.x0, area.y0, paint.color, paint.blend);
    return true;
}

void Renderer::drawTexturedSquares(Texture2D* texture, const TexturedSquare* squares, size_t count,
                                   const AffineTransform& transform, const BlendFunc& blend) {
    if (!texture || !squares || count == 0) return;
    const AffineTransform m = toPixels(transform);
    // The general route for a single square, in the caller's coordinates. Texture rows run down,
    // so the lower corners take v = 1 and the upper ones v = 0.
    auto asQuad = [&](const TexturedSquare& q) {
        const float h = q.size / 2;
        const SpriteQuad sq{{q.centre + Vec2(-h, -h), q.tint, Vec2(0, 1)},
                            {q.centre + Vec2(h, -h), q.tint, Vec2(1, 1)},
                            {q.centre + Vec2(-h, h), q.tint, Vec2(0, 0)},
                            {q.centre + Vec2(h, h), q.tint, Vec2(1, 0)}};
        drawTexturedQuad(texture, sq, transform, q.tint, blend);
    };
    // Upright and unmirrored on the target, whose rows run downwards.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0 && std::isfinite(m.a) && std::isfinite(m.d) &&
                         std::isfinite(m.tx) && std::isfinite(m.ty);
    if (!upright) {
        for (size_t i = 0; i < count; ++i) asQuad(squares[i]);
        return;
    }
    const uint32_t* texels = texelsOf(texture);
    if (!texels) return;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const BlendMode mode = blendModeOf(blend);
    // The copies of this texture by side, for the usual square sizes, kept
    // for the frame's other batches of it.
    const PixelBuffer* source = texture->getPixels().get();
    // The pointers in bySide belong to _copies. With the frame number in the key, none is carried
    // past the _copies.endFrame call in endFrame.
    if (_squareCopies.texels != texels || _squareCopies.source != source || _squareCopies.frame != _frames) {
        _squareCopies = SquareCopies{};
        _squareCopies.texels = texels;
        _squareCopies.source = source;
        _squareCopies.frame = _frames;
    }
    const raster::Picture** bySide = _squareCopies.bySide;
    _pictureDraws.resize(count);
    size_t drawn = 0;
    // Draws the squares gathered so far. target() counts one draw for the batch, so the others are
    // added here: 40 squares add 39 and count as 40.
    auto flush = [&] {
        if (drawn == 0) return;
        const raster::Target t = target();
        _draws += static_cast<int>(drawn) - 1;
        raster::copyPictures(t, _pictureDraws.data(), drawn, mode);
        drawn = 0;
    };
    const float scaleX = m.a, scaleY = -m.d;
    for (size_t i = 0; i < count; ++i) {
        const TexturedSquare& q = squares[i];
        // Written as a negated comparison so that a NaN size is skipped too, which "size <= 0"
        // would let through.
        if (q.tint.a == 0 || !(q.size > 0)) continue;
        const float w = q.size * scaleX, h = q.size * scaleY;
        if (!(w < PictureCopies::kMaxSide) || !(h < PictureCopies::kMaxSide)) {
            // A square too large for a prepared copy takes the general route. Those gathered
            // before it must be drawn first, or it would end up beneath squares that precede it in
            // the list.
            flush();
            asQuad(q);
            continue;
        }
        // Sides are rounded to whole pixels: 12.4 becomes 12, and 0.4 becomes 0, which is skipped
        // below.
        const int pw = static_cast<int>(w + 0.5f), ph = static_cast<int>(h + 0.5f);
        const float cx = m.a * q.centre.x + m.tx, cy = m.d * q.centre.y + m.ty;
        // The bound on the centre keeps the casts in floorToInt within the int range, and the
        // negated form drops NaN as well.
        if (pw <= 0 || ph <= 0 || !(std::fabs(cx) < kFarPixels) || !(std::fabs(cy) < kFarPixels)) continue;
        // Only equal sides below kSides have a place in bySide; the test also keeps the index in
        // range. Other sizes ask _copies each time.
        const bool memo = pw == ph && pw < SquareCopies::kSides;
        const raster::Picture* picture = memo ? bySide[pw] : nullptr;
        if (!picture) {
            picture = _copies.bySize(texture->getPixels(), texels, tw, th, pw, ph, _frames);
            if (!picture) continue;
            if (memo) bySide[pw] = picture;
        }
        // Whole pixels, the square's centre rounded to the nearest.
        const int x = floorToInt(cx - static_cast<float>(pw) * 0.5f + 0.5f);
        // With cy = 100.3 and ph = 16 this is floor(92.8) = 92, so the square takes rows 92 to 107
        // around 100.
        const int y = floorToInt(cy - static_cast<float>(ph) * 0.5f + 0.5f);
        _pictureDraws[drawn++] = raster::PictureDraw{picture, x, y, premultiplied(q.tint)};
    }
    flush();
}

void Renderer::drawTexturedTriangles(Texture2D* texture, const SpriteVertex* vertices, size_t count,
                                     const Rect& clampTexCoords, const AffineTransform& transform,
                                     const Color4B& tint, const BlendFunc& blend) {
    if (!texture || !vertices || tint.a == 0) return;
    const uint32_t* texels = texelsOf(texture);
    if (!texels) return;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Paint paint;
    paint.kind = SourceKind::RGBA;
    paint.texels = texels;
    paint.sourceWidth = w;
    paint.sourceHeight = h;
    // The limits come from the caller as 0..1 coordinates and hold for all the triangles, so a
    // mesh cut from part of a texture shares one source area instead of one per triangle.
    paint.clamp = clampRect(clampTexCoords.getMinX() * fw, clampTexCoords.getMinY() * fh,
                            clampTexCoords.getMaxX() * fw, clampTexCoords.getMaxY() * fh, w, h);
    paint.color = premultiplied(tint);
    paint.blend = blendModeOf(blend);
    const AffineTransform m = toPixels(transform);
    // Three vertices make a triangle and leftovers are ignored: 7 vertices give the triangles at 0
    // and 3. The mapping in paint is made afresh for each, and a triangle without one is skipped
    // without ending the loop.
    for (size_t i = 0; i + 2 < count; i += 3) {
        const Vec2 p[3] = {m.apply(vertices[i].position), m.apply(vertices[i + 1].position),
                           m.apply(vertices[i + 2].position)};
        const Vec2 s[3] = {Vec2(vertices[i].texCoord.x * fw, vertices[i].texCoord.y * fh),
                           Vec2(vertices[i + 1].texCoord.x * fw, vertices[i + 1].texCoord.y * fh),
                           Vec2(vertices[i + 2].texCoord.x * fw, vertices[i + 2].texCoord.y * fh)};
        if (!finite(p[0]) || !finite(p[1]) || !finite(p[2])) continue;
        if (!raster::mapTriangle(paint, p, s)) continue;
        raster::fillConvex(target(), paint, p, 3);
    }
}

void Renderer::drawTextureRect(Texture2D* texture, const Rect& source, const Rect& destination,
                               const AffineTransform& transform, const Color4B& tint, const BlendFunc& blend) {
    if (!texture || tint.a == 0) return;
    const uint32_t* texels = texelsOf(texture);
    if (!texels) return;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    Paint paint;
    paint.kind = SourceKind::RGBA;
    paint.texels = texels;
    paint.sourceWidth = w;
    paint.sourceHeight = h;
    paint.clamp = clampRect(source.getMinX(), source.getMinY(), source.getMaxX(), source.getMaxY(), w, h);
    paint.color = premultiplied(tint);
    paint.blend = blendModeOf(blend);
    const AffineTransform m = toPixels(transform);
    const Vec2 corners[4] = {m.apply(Vec2(destination.getMinX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMaxY())),
                             m.apply(Vec2(destination.getMinX(), destination.getMaxY()))};
    // The source is in texture pixels with rows running down, while the destination has y running
    // up, so the lower corners take the source's greatest y.
    const Vec2 tex[4] = {Vec2(source.getMinX(), source.getMaxY()), Vec2(source.getMaxX(), source.getMaxY()),
                         Vec2(source.getMaxX(), source.getMinY()), Vec2(source.getMinX(), source.getMinY())};
    fillTextured(paint, corners, tex);
}

void Renderer::drawCoverageGlyph(const GlyphBitmap& glyph, const Rect& source, const Rect& destination,
                                 const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || glyph.width <= 0 || glyph.height <= 0 ||
        glyph.coverage.size() < static_cast<size_t>(glyph.width) * glyph.height) {
        return;
    }
    Paint paint;
    paint.kind = SourceKind::COVERAGE;
    paint.coverage = glyph.coverage.data();
    paint.sourceWidth = glyph.width;
    paint.sourceHeight = glyph.height;
    paint.clamp = clampRect(source.getMinX(), source.getMinY(), source.getMaxX(), source.getMaxY(), glyph.width,
                            glyph.height);
    paint.color = premultiplied(color);
    paint.blend = BlendMode::NORMAL;
    AffineTransform m = toPixels(transform);
    // Text that is only moved lands on whole pixels: crisp glyphs, copied
    // rather than filtered.
    if (std::fabs(m.a - 1) < 1e-4f && std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f &&
        std::fabs(std::fabs(m.d) - 1) < 1e-4f) {
        // Rounding the top left corner and shifting the whole transform by the difference moves
        // the glyph by half a pixel at most: 10.3 shifts by -0.3. The test on m.d takes either
        // sign, so this holds on the flipped frame and on unflipped pictures.
        const Vec2 origin = m.apply(Vec2(destination.getMinX(), destination.getMaxY()));
        m.tx += std::round(origin.x) - origin.x;
        m.ty += std::round(origin.y) - origin.y;
    }
    const Vec2 corners[4] = {m.apply(Vec2(destination.getMinX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMinY())),
                             m.apply(Vec2(destination.getMaxX(), destination.getMaxY())),
                             m.apply(Vec2(destination.getMinX(), destination.getMaxY()))};
    const Vec2 tex[4] = {Vec2(source.getMinX(), source.getMaxY()), Vec2(source.getMaxX(), source.getMaxY()),
                         Vec2(source.getMaxX(), source.getMinY()), Vec2(source.getMinX(), source.getMinY())};
    fillTextured(paint, corners, tex);
}

// --- plain shapes ------------------------------------------------------------------------

void Renderer::fillQuad(const Vec2 corners[4], const AffineTransform& transform, const Color4B& color,
                        const BlendFunc& blend) {
    // A fully transparent colour changes nothing when blended, but REPLACE still has to write it,
    // to erase what is there.
    if (color.a == 0 && blendModeOf(blend) != BlendMode::REPLACE) return;
    const AffineTransform m = toPixels(transform);
    const Vec2 p[4] = {m.apply(corners[0]), m.apply(corners[1]), m.apply(corners[2]), m.apply(corners[3])};
    for (const Vec2& v : p) {
        if (!finite(v)) return;
    }
    Paint paint;
    paint.kind = SourceKind::SOLID;
    paint.color = premultiplied(color);
    paint.blend = blendModeOf(blend);
    // An opaque or replacing fill over the whole frame makes the waiting clear needless. The flag
    // must go down before target() is called, which would carry it out.
    if (_clearPending && (paint.blend == BlendMode::REPLACE || (paint.blend == BlendMode::NORMAL && color.a == 255)) &&
        coversFrame(p)) {
        _clearPending = false;
    }
    raster::fillConvex(target(), paint, p, 4);
}

void Renderer::fillRect(const Rect& rect, const AffineTransform& transform, const Color4B& color,
                        const BlendFunc& blend) {
    const Vec2 corners[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                             Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())};
    fillQuad(corners, transform, color, blend);
}

// Points of all contours lie one after another in _path, and _contours holds where each ends: a
// circle of 8 points and a quad give 8 and 12. A contour of fewer than three points has no area;
// its points are removed so that they do not run into the next one.
void Renderer::endContour() {
    const int end = static_cast<int>(_path.size());
    const int begin = _contours.empty() ? 0 : _contours.back();
    if (end - begin >= 3) {
        _contours.push_back(end);
    } else {
        _path.resize(static_cast<size_t>(begin));
    }
}

void Renderer::fillPath(const AffineTransform& transform, const Color4F& color, bool antialiased,
                        const BlendFunc& blend) {
    if (_contours.empty()) return;
    const AffineTransform m = toPixels(transform);
    // The points are moved to pixels in place, so a path is good for one fill. Filling it again
    // would apply the transform twice; the strokes, dots and polygons below rebuild the path
    // first.
    for (Vec2& p : _path) p = m.apply(p);
    _filler.fill(target(), _path.data(), _contours.data(), static_cast<int>(_contours.size()), premultiplied(color),
                 blendModeOf(blend), antialiased);
}

void Renderer::fillPolygon(const Vec2* points, int count, const AffineTransform& transform, const Color4F& color,
                           bool antialiased, const BlendFunc& blend) {
    if (!points || count < 3) return;
    _path.assign(points, points + count);
    _contours.clear();
    endContour();
    fillPath(transform, color, antialiased, blend);
}

int Renderer::arcSegments(float radius, const AffineTransform& m) const {
    // Enough sides that the polygon strays well under a pixel from the circle.
    const AffineTransform p = toPixels(m);
    // The root of the determinant is the mean scale of the transform, also when it stretches
    // unevenly.
    const float scale = std::sqrt(std::fabs(p.a * p.d - p.b * p.c));
    const float r = std::fabs(radius) * scale;
    if (!std::isfinite(r)) return 8;
    // With 5 * sqrt(r) sides the polygon stays within about 0.2 pixels of the circle whatever its
    // size: radius 16 gets 20 sides, radius 100 gets 50. Small circles keep 8 sides; beyond a
    // radius of roughly 645 the limit of 128 holds and the error grows slowly.
    return std::min(128, std::max(8, static_cast<int>(std::ceil(std::sqrt(r) * 5.0f))));
}

void Renderer::addCircle(const Vec2& center, float radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        _path.emplace_back(center.x + radius * std::cos(a), center.y + radius * std::sin(a));
    }
    endContour();
}

// One counter-clockwise contour: the rectangle around a-b, with half
// circles at both ends when `roundCaps` (segments: for a whole circle).
void Renderer::addStrokePiece(const Vec2& a, const Vec2& b, float halfWidth, bool roundCaps, int capSegments) {
    const Vec2 d = b - a;
    const float length = d.length();
    // Too short to have a direction, and the division below would blow up. With round caps what
    // remains is a dot; with flat ends, nothing. A NaN length ends here too.
    if (!(length > 1e-6f)) {
        if (roundCaps) addCircle(a, halfWidth, capSegments);
        return;
    }
    const Vec2 dir = d / length;
    const Vec2 n(-dir.y * halfWidth, dir.x * halfWidth);
    if (!roundCaps) {
        // For a piece running right, n points up, so the order is lower left, lower right, upper
        // right, upper left: the same turn as addCircle, which matters because pieces and joins
        // share one path.
        _path.push_back(a - n);
        _path.push_back(b - n);
        _path.push_back(b + n);
        _path.push_back(a + n);
        endContour();
        return;
    }
    // Each cap takes half the sides of a whole circle and both its end points: 20 segments give 10
    // steps and 11 points per end, 22 in all. The straight sides need no points of their own, as
    // they join the end of one cap to the start of the other.
    const int half = std::max(2, capSegments / 2);
    const float base = std::atan2(n.y, n.x);
    for (int i = 0; i <= half; ++i) {  // around a, from +n to -n
        const float t = base + kPi * static_cast<float>(i) / static_cast<float>(half);
        _path.emplace_back(a.x + halfWidth * std::cos(t), a.y + halfWidth * std::sin(t));
    }
    for (int i = 0; i <= half; ++i) {  // around b, from -n to +n
        const float t = base + kPi + kPi * static_cast<float>(i) / static_cast<float>(half);
        _path.emplace_back(b.x + halfWidth * std::cos(t), b.y + halfWidth * std::sin(t));
    }
    endContour();
}

void Renderer::strokeSegment(const Vec2& from, const Vec2& to, float radius, bool roundCaps,
                             const AffineTransform& transform, const Color4F& color, const BlendFunc& blend) {
    if (!(radius > 0)) return;
    _path.clear();
    _contours.clear();
    addStrokePiece(from, to, radius, roundCaps, arcSegments(radius, transform));
    fillPath(transform, color, true, blend);
}

void Renderer::strokePolyline(const Vec2* points, int count, bool closed, float width,
                              const AffineTransform& transform, const Color4F& color, const BlendFunc& blend) {
    if (!points || count < 2 || !(width > 0)) return;
    _path.clear();
    _contours.clear();
    const float half = width / 2;
    const int segments = arcSegments(half, transform);
    // Four points make three pieces, or four when closed, the last running from point 3 back to
    // point 0 through the modulo. Joins go on every point of a closed line but only on the inner
    // points of an open one, whose ends stay flat.
    const int pieces = closed ? count : count - 1;
    for (int i = 0; i < pieces; ++i) addStrokePiece(points[i], points[(i + 1) % count], half, false, segments);
    // Round joins; the pieces and joins are filled as one shape.
    for (int i = closed ? 0 : 1; i < (closed ? count : count - 1); ++i) addCircle(points[i], half, segments);
    // Filled separately, pieces and joins would blend a translucent colour twice where they
    // overlap.
    fillPath(transform, color, true, blend);
}

void Renderer::drawDot(const Vec2& center, float radius, const AffineTransform& transform, const Color4F& color,
                       const BlendFunc& blend) {
    if (!(radius > 0)) return;
    _path.clear();
    _contours.clear();
    addCircle(center, radius, arcSegments(radius, transform));
    fillPath(transform, color, true, blend);
}

}  // namespace engine
