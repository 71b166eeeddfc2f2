#pragma once
// Pictures resampled once to the size they are drawn at, so that drawing
// them again is a plain copy (with the tint) instead of filtering:
//  - at rest: a picture drawn upright and scaled at the same place with the
//    same scale in consecutive frames (a background, a panel) is sampled,
//    from its second frame on, into a copy of exactly the pixels that drawing
//    it would paint; the copy is drawn instead and looks the same. Another
//    scale, place or picture is another copy; copies not drawn in a frame are
//    dropped at its end.
//  - by size: a picture shown at many whole-pixel sizes (the particles of a
//    burst) gets one copy per size, with the picture's edges on pixel edges,
//    and notes the used part of each row so that the transparent rest is
//    skipped (and, for the eight-at-a-time copies, cuts it in pieces).
//    These are kept while they are drawn now and then.
// Only pictures that never change may be copied (textures from files, not
// render targets): the copies hold on to the pixels they came from only
// weakly and are made again for a new picture.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Raster.h"
#include "engine/render/RasterWide.h"

namespace engine {

class PictureCopies {
public:
    // Copies at rest smaller than this many pixels are not worth keeping.
    static constexpr long kMinRestPixels = 1024;
    // At most this many pixels are kept in copies at rest.
    static constexpr long kMaxRestPixels = 4L * 540 * 960;
    // Copies by size are made up to this side.
    static constexpr int kMaxSide = 256;

    // The copy of the picture that `paint` (its map set, in target pixels)
    // paints over the upright quad `corners`, which covers exactly `area`;
    // null when it is to be drawn as it is this time (first seen, too small,
    // no room).
    const raster::Picture* atRest(const SharedPixels& source, const raster::Paint& paint, const Vec2 corners[4],
                                  const raster::PixelRect& area, uint64_t frame);

    // The texels (texWidth x texHeight, premultiplied) resampled to width x
    // height pixels, their edges on the copy's edges.
    const raster::Picture* bySize(const SharedPixels& source, const uint32_t* texels, int texWidth, int texHeight,
                                  int width, int height, uint64_t frame);

    // At the end of frame `frame`: copies at rest not drawn in it are dropped;
    // now and then, copies by size unused for a while.
    void endFrame(uint64_t frame);

    // Copies at rest made and kept, and copies by size.
    size_t restCount() const;
    size_t sizeCount() const { return _sized.size(); }

private:
    struct Rest {
        bool used = false;
        std::weak_ptr<const PixelBuffer> source;
        const uint32_t* texels = nullptr;
        raster::PixelRect clamp, area;
        float map[6] = {};
        bool made = false;
        uint64_t lastUse = 0;
        std::vector<uint32_t> pixels;
        raster::Picture picture;
    };
    struct SizeKey {
        const uint32_t* texels;
        int width, height;
        bool operator==(const SizeKey& o) const {
            return texels == o.texels && width == o.width && height == o.height;
        }
    };
    struct SizeKeyHash {
        size_t operator()(const SizeKey& k) const {
            return std::hash<const void*>()(k.texels) ^ (static_cast<size_t>(k.width) * 73856093u) ^
                   (static_cast<size_t>(k.height) * 19349663u);
        }
    };
    struct Sized {
        std::weak_ptr<const PixelBuffer> source;
        std::vector<uint32_t> pixels;
        std::vector<raster::RowSpan> rows;
        raster::wide::Pieces pieces;  // cut where the wide copies are on
        raster::Picture picture;
        uint64_t lastUse = 0;
    };

    long restPixels() const;

    std::vector<Rest> _rest;
    std::unordered_map<SizeKey, Sized, SizeKeyHash> _sized;
};

}  // namespace engine
