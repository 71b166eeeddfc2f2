#pragma once
// The rasteriser under the renderer: fills convex polygons (one span per
// row, pixel centres inside the polygon, so polygons sharing an edge never
// paint a pixel twice) with a solid colour or a picture sampled through an
// affine map, and fills solid paths (any number of closed contours,
// non-zero winding) with anti-aliased edges from four sub-scanlines per row.
//
// Coordinates are target pixels: x to the right, y growing with the row
// index of the buffer; pixel (x, y) covers [x, x+1) x [y, y+1).
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RasterPixel.h"

namespace engine {
namespace raster {

// Half-open pixel rectangle.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;
};

// Where fills land.
struct Target {
    uint32_t* pixels = nullptr;  // width * height, rows in memory order
    int width = 0, height = 0;
    PixelRect bounds;  // nothing is drawn outside
    // Clip coverage per pixel (255: fully inside); null when nothing clips.
    const uint8_t* mask = nullptr;
    // When set, fills record where they draw here (the larger value wins)
    // instead of painting: every drawn pixel when `stencilByGeometry`, else
    // only pixels whose alpha is above `stencilAlphaRef`.
    uint8_t* stencil = nullptr;
    bool stencilByGeometry = true;
    uint8_t stencilAlphaRef = 0;
    PixelRect* stencilDirty = nullptr;  // grown to hold every recorded pixel
    // The target pixel that pixels[0] holds, for a buffer that keeps only a
    // part of the target (bounds stay in target pixels); `width` is then the
    // buffer's. Convex fills and picture copies honour it; paths need 0.
    int originX = 0, originY = 0;
};

enum class SourceKind : uint8_t { SOLID, RGBA, COVERAGE };

// What a fill paints.
struct Paint {
    SourceKind kind = SourceKind::SOLID;
    // SOLID and COVERAGE: the premultiplied colour painted (through the
    // coverage for COVERAGE). RGBA: the premultiplied tint the picture is
    // multiplied by.
    uint32_t color = 0xFFFFFFFFu;
    const uint32_t* texels = nullptr;  // RGBA, premultiplied
    const uint8_t* coverage = nullptr;  // COVERAGE
    int sourceWidth = 0, sourceHeight = 0;  // the stride is the width
    PixelRect clamp;  // sampling stays inside these source pixels
    // The source point seen at target point (x, y):
    //   u = ux * x + uy * y + u0, v = vx * x + vy * y + v0 (source pixels).
    float ux = 1, uy = 0, u0 = 0, vx = 0, vy = 1, v0 = 0;
    BlendMode blend = BlendMode::NORMAL;
};

// Whether the four corners, in order around, make a rectangle with its
// sides along the axes (compared exactly, as the fills see them).
inline bool isUprightQuad(const Vec2 q[4]) {
    return (q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x) ||
           (q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y);
}

// The first pixel whose centre is at or right of (or below) x: a span from
// a to b covers the pixels firstPixelCentre(a) .. firstPixelCentre(b) - 1.
int firstPixelCentre(double x);

// Sets the paint's map so that the three target points p[i] see the source
// points s[i]; false when the target triangle has no area.
bool mapTriangle(Paint& paint, const Vec2 p[3], const Vec2 s[3]);

// Fills the convex polygon of `n` points (either winding).
void fillConvex(const Target& target, const Paint& paint, const Vec2* points, int n);

// True when every target pixel centre lands on a source pixel centre, one
// source pixel per target pixel (any quarter turn or mirror): sampling is
// then a plain copy.
bool isPixelExact(const Paint& paint);

// One row of a picture is transparent outside the columns [begin, end).
struct RowSpan {
    uint16_t begin = 0, end = 0;
};

namespace wide {
struct Pieces;
}

// A picture at its size on the target: premultiplied pixels, rows from the
// top, `stride` apart (at least `width`; the columns past the width are
// transparent and may be read), (optionally) each row's used part, and
// (optionally) its used part cut into pieces for the eight-at-a-time copies
// (see RasterWide.h).
struct Picture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    const RowSpan* rows = nullptr;  // null: every row is used whole
    const wide::Pieces* pieces = nullptr;
};

// Copies `picture` pixel for pixel with its top-left pixel on target pixel
// (x, y), each pixel multiplied by `tint` (premultiplied) and blended as
// `blend` says, inside the target's bounds, mask and stencil as any fill.
void copyPicture(const Target& target, const Picture& picture, int x, int y, uint32_t tint, BlendMode blend);

// One picture of a batch: its top-left on target pixel (x, y), its tint.
struct PictureDraw {
    const Picture* picture;
    int x, y;
    uint32_t tint;
};
// Copies each in turn, as copyPicture does.
void copyPictures(const Target& target, const PictureDraw* draws, size_t count, BlendMode blend);

// Fills solid paths. Keeps its work buffers between calls.
class PathFiller {
public:
    // Contour i runs from points[ends[i-1]] (0 for the first) to
    // points[ends[i] - 1] and closes back to its first point.
    void fill(const Target& target, const Vec2* points, const int* ends, int contours, uint32_t color,
              BlendMode blend, bool antialias);

private:
    struct Edge {
        float x0, y0, y1, slope;
        int dir;
    };
    struct Crossing {
        float x;
        int dir;
    };
    void addSpan(float xa, float xb, int units, int bx0, int bx1);
    void flushRow(const Target& target, int row, uint32_t color, BlendMode blend);

    std::vector<Edge> _edges;
    std::vector<int> _active;
    std::vector<Crossing> _crossings;
    std::vector<int32_t> _cover, _delta;
    int _minX = 0, _maxX = -1;
};

}  // namespace raster
}  // namespace engine
