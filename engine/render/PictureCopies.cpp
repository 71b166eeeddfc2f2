/*
 * Keeps ready-sampled copies of pictures so that a repeated draw can read finished pixels instead
 * of sampling the texture again. atRest() serves a picture that stays in the same place from frame
 * to frame, bySize() one drawn at a fixed size wherever it lands. Both sample through the same
 * fill the renderer uses and stamp what they return with the frame number. endFrame() relies on
 * those stamps to drop stale copies, so it must get the number the frame's lookups used.
 */
#include "engine/render/PictureCopies.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Compares control blocks, not addresses. A weak pointer keeps its control block allocated after
// the pixels are gone, so a new buffer at a reused address still counts as a different owner.
bool sameOwner(const std::weak_ptr<const PixelBuffer>& a, const SharedPixels& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool sameRect(const raster::PixelRect& a, const raster::PixelRect& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// Packs the mapping into plain floats so that atRest() can compare it with memcmp. The match is
// bitwise: even -0 against 0 counts as a different placement, which costs only a new copy.
void mapOf(const raster::Paint& p, float out[6]) {
    out[0] = p.ux, out[1] = p.uy, out[2] = p.u0, out[3] = p.vx, out[4] = p.vy, out[5] = p.v0;
}

// Samples `paint` over the upright quad `corners` into `pixels`, which holds
// the target's `area` in rows `stride` apart: exactly what the fill would
// paint there, untinted; transparent past the area's width.
void sample(const raster::Paint& paint, const Vec2 corners[4], const raster::PixelRect& area, int stride,
            std::vector<uint32_t>& pixels) {
    const int h = area.y1 - area.y0;
    pixels.assign(static_cast<size_t>(stride) * h, 0);
    raster::Target t;
    t.pixels = pixels.data();
    t.width = stride;
    t.height = h;
    t.bounds = area;
    t.originX = area.x0;
    t.originY = area.y0;
    // White and REPLACE leave the sampled values as they are, so tint and blending remain for the
    // draw that uses the copy.
    raster::Paint plain = paint;
    plain.color = 0xFFFFFFFFu;
    plain.blend = raster::BlendMode::REPLACE;
    raster::fillConvex(t, plain, corners, 4);
}

}  // namespace

long PictureCopies::restPixels() const {
    long n = 0;
    for (const Rest& r : _rest) {
        if (r.used && r.made) n += static_cast<long>(r.pixels.size());
    }
    return n;
}

size_t PictureCopies::restCount() const {
    return static_cast<size_t>(
        std::count_if(_rest.begin(), _rest.end(), [](const Rest& r) { return r.used && r.made; }));
}

// A copy is made on the second consecutive frame. Seen first in frame 10, the placement is only
// recorded and null is returned, which means "draw from the source". In frame 11 it is sampled,
// and later frames reuse it. Something that moves each frame never matches its record, so no copy
// is made for it.
const raster::Picture* PictureCopies::atRest(const SharedPixels& source, const raster::Paint& paint,
                                             const Vec2 corners[4], const raster::PixelRect& area, uint64_t frame) {
    const long w = area.x1 - area.x0, h = area.y1 - area.y0;
    if (!source || w <= 0 || h <= 0 || w * h < kMinRestPixels) return nullptr;
    float map[6];
    mapOf(paint, map);
    Rest* free = nullptr;
    for (Rest& r : _rest) {
        if (!r.used) {
            if (!free) free = &r;
            continue;
        }
        if (r.texels != paint.texels || !sameRect(r.area, area) || !sameRect(r.clamp, paint.clamp) ||
            std::memcmp(r.map, map, sizeof map) != 0 || !sameOwner(r.source, source)) {
            continue;
        }
        // Both refusals leave lastUse alone. A placement refused for lack of room is therefore
        // dropped by endFrame() and starts again as first seen.
        if (!r.made) {
            // Seen before, in this frame only: still drawn as it is.
            if (r.lastUse == frame || restPixels() + w * h > kMaxRestPixels) return nullptr;
            sample(paint, corners, area, static_cast<int>(w), r.pixels);
            r.picture = raster::Picture{r.pixels.data(), static_cast<int>(w), static_cast<int>(h), static_cast<int>(w),
                                        nullptr};
            r.made = true;
        }
        r.lastUse = frame;
        return &r.picture;
    }
    // First seen: remembered, drawn as it is.
    if (!free) {
        // Bounds the linear search above; beyond 64 slots in use, further pictures are drawn from
        // their source.
        if (_rest.size() >= 64) return nullptr;
        _rest.emplace_back();
        free = &_rest.back();
    }
    free->used = true;
    free->made = false;
    free->source = source;
    free->texels = paint.texels;
    free->clamp = paint.clamp;
    free->area = area;
    std::memcpy(free->map, map, sizeof map);
    free->lastUse = frame;
    return nullptr;
}

const raster::Picture* PictureCopies::bySize(const SharedPixels& source, const uint32_t* texels, int texWidth,
                                             int texHeight, int width, int height, uint64_t frame) {
    if (!source || !texels || texWidth <= 0 || texHeight <= 0 || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide) {
        return nullptr;
    }
    // The key holds the texel address, which a later picture may reuse, so the owner is checked
    // too and the copy is rebuilt in place when it differs.
    Sized& s = _sized[SizeKey{texels, width, height}];
    if (s.pixels.empty() || !sameOwner(s.source, source)) {
        s.source = source;
        raster::Paint paint;
        paint.kind = raster::SourceKind::RGBA;
        paint.texels = texels;
        paint.sourceWidth = texWidth;
        paint.sourceHeight = texHeight;
        paint.clamp = raster::PixelRect{0, 0, texWidth, texHeight};
        const float fw = static_cast<float>(width), fh = static_cast<float>(height);
        const float tw = static_cast<float>(texWidth), th = static_cast<float>(texHeight);
        // Bottom-left, bottom-right, top-right, top-left, rows from the top.
        const Vec2 corners[4] = {Vec2(0, fh), Vec2(fw, fh), Vec2(fw, 0), Vec2(0, 0)};
        // Three corners settle the mapping. A texture 200 wide drawn 50 wide advances 4 texels per
        // pixel.
        const Vec2 p[3] = {corners[0], corners[1], corners[3]};
        const Vec2 t[3] = {Vec2(0, th), Vec2(tw, th), Vec2(0, 0)};
        raster::mapTriangle(paint, p, t);
        // Room for a row's used part to be rounded up to whole eights, so
        // that the wide kernels need no masked tail.
        const int stride = ((width + 7) & ~7) + 8;
        // Width 5 gives a stride of 8 + 8 = 16. A used part starting at pixel 3 and rounded up to
        // eight pixels ends at 11, still inside the row.
        sample(paint, corners, raster::PixelRect{0, 0, width, height}, stride, s.pixels);
        s.rows.assign(static_cast<size_t>(height), raster::RowSpan{});
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = s.pixels.data() + static_cast<size_t>(y) * stride;
            // Trims fully zero pixels from both ends so that drawing can skip them. In a row of
            // width 6 holding 0 0 7 0 9 0 the span is 2 to 5, and the inner zero stays. An empty
            // row gives a span with both ends at `width`.
            int a = 0, b = width;
            while (a < b && row[a] == 0) ++a;
            while (b > a && row[b - 1] == 0) --b;
            s.rows[static_cast<size_t>(y)] = raster::RowSpan{static_cast<uint16_t>(a), static_cast<uint16_t>(b)};
        }
        s.picture = raster::Picture{s.pixels.data(), width, height, stride, s.rows.data()};
        if (raster::wide::enabled()) {
            s.pieces.cut(s.picture);
            if (!s.pieces.eights.empty()) s.picture.pieces = &s.pieces;
        }
    }
    s.lastUse = frame;
    return &s.picture;
}

// A resting copy lasts only while it is used in every frame; one missed frame frees its slot.
// Copies by size may come back after a pause, so they are kept longer.
void PictureCopies::endFrame(uint64_t frame) {
    for (Rest& r : _rest) {
        // The buffer stays for the next copy made in this slot.
        if (r.used && r.lastUse != frame) {
            r.used = false;
            r.made = false;
            r.source.reset();
        }
    }
    // Copies by size are swept every 120 frames. One last used in frame 100 survives the sweep at
    // 600 (500 frames idle) and goes at 720 (620 idle), or sooner if its source is gone.
    if (frame % 120 != 0) return;
    for (auto it = _sized.begin(); it != _sized.end();) {
        if (it->second.source.expired() || frame - it->second.lastUse > 600) {
            it = _sized.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
