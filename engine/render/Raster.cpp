/*
 * Fills convex polygons, places ready-made pictures and fills paths, writing either blended pixels
 * or stencil marks into a Target. For polygons, fillConvex has prepare choose one span function by
 * source kind, tint, blend, mask and stencil, then calls it once per row; the function builds a
 * sampler at the row's first pixel and steps it rightwards. copyPictures skips the mapping and
 * copies rows, through the wide routines when the target has neither mask nor stencil. PathFiller
 * collects coverage per row in its own buffers and paints and clears them before the next row. Row
 * caches and column tables are per thread and reused by later fills.
 */
#include "engine/render/Raster.h"

#include "engine/render/RasterKernels.h"
#include "engine/render/RasterWide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {
namespace raster {
namespace {

// floor and ceil without the library call that plain SSE2 code makes for
// them; far-off values are pulled in first (NaN goes to the low end).
inline long floorToLong(double v) {
    v = v > -1e12 ? (v < 1e12 ? v : 1e12) : -1e12;
    const long i = static_cast<long>(v);
    // The cast cuts towards zero, so a negative fraction ends up one too high: -1.5 becomes -1,
    // which is greater than v, and the subtraction gives -2.
    return i - (static_cast<double>(i) > v ? 1 : 0);
}
inline int floorToInt(double v) { return static_cast<int>(floorToLong(v)); }
// Ceil by way of floor: for 2.3, the floor of -2.3 is -3, and negating it gives 3.
inline int ceilToInt(double v) { return -floorToInt(-v); }
// Halves go up, also below zero: 2.5 gives 3 and -0.5 gives 0.
inline long roundToLong(double v) { return floorToLong(v + 0.5); }

}  // namespace

// Rectangles that don't meet would give inverted corners; these are replaced by the default
// rectangle, so callers can go on computing with the result.
PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) r = PixelRect{};
    return r;
}

// An empty rectangle is left out instead of stretching the result to its corner. The stencil's
// dirty rectangle depends on this when the first span is added to an empty one.
PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return PixelRect{std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Solves for the affine map that takes the target points p to the source points s, by Cramer's
// rule on the two edges leaving p[0]. With p (0,0), (10,0), (0,10) and s (0,0), (20,0), (0,20),
// det is 100 and ux = (10 * 20 - 0) / 100 = 2, so two texels pass per target pixel. A triangle
// with next to no area returns false and leaves the paint as it was.
bool mapTriangle(Paint& paint, const Vec2 p[3], const Vec2 s[3]) {
    const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const double e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return false;
    const double du1 = s[1].x - s[0].x, du2 = s[2].x - s[0].x;
    const double dv1 = s[1].y - s[0].y, dv2 = s[2].y - s[0].y;
    const double ux = (e2y * du1 - e1y * du2) / det, uy = (e1x * du2 - e2x * du1) / det;
    const double vx = (e2y * dv1 - e1y * dv2) / det, vy = (e1x * dv2 - e2x * dv1) / det;
    paint.ux = static_cast<float>(ux);
    paint.uy = static_cast<float>(uy);
    paint.vx = static_cast<float>(vx);
    paint.vy = static_cast<float>(vy);
    // The offsets make p[0] land on s[0]. They are worked out from the double steps, not from the
    // floats just stored, so that the rounding of the steps isn't multiplied by the position.
    paint.u0 = static_cast<float>(s[0].x - ux * p[0].x - uy * p[0].y);
    paint.v0 = static_cast<float>(s[0].y - vx * p[0].x - vy * p[0].y);
    return true;
}

namespace {

using kernel::Px;

// --- samplers: one premultiplied source pixel per call, left to right ---------------

enum class Tint : uint8_t { NONE, UNIFORM, FULL };

// The weights of a tint, red in the lowest byte, and the cheapest way to apply them. 0xFFFFFFFF
// needs no multiplication, 0x80808080 has four equal parts and takes one shared weight, and any
// other tint takes a weight per channel.
struct TintWeights {
    uint32_t w[4] = {256, 256, 256, 256};
    Tint mode = Tint::NONE;

    explicit TintWeights(uint32_t tint) {
        const uint32_t r = tint & 0xFF, g = (tint >> 8) & 0xFF, b = (tint >> 16) & 0xFF, a = tint >> 24;
        w[0] = weightOf(r), w[1] = weightOf(g), w[2] = weightOf(b), w[3] = weightOf(a);
        if (tint == 0xFFFFFFFFu) {
            mode = Tint::NONE;
        } else if (r == g && g == b && b == a) {
            mode = Tint::UNIFORM;
        } else {
            mode = Tint::FULL;
        }
    }
};

// Clamps by value (std::min and std::max return references, which keeps
// sampler state in memory).
RASTER_INLINE int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Fixed point 16.16 of a source coordinate, kept inside int32 range.
inline int32_t fixed(double v) {
    // 30000 * 65536 is 1966080000, which still fits in an int32. As an example of the format, 1.5
    // becomes 98304: 1 in the upper half and 32768 in the lower.
    v = std::min(std::max(v, -30000.0), 30000.0);
    return static_cast<int32_t>(floorToLong(v * 65536.0));
}

struct SpanJob;
using SpanFn = void (*)(const SpanJob& job, int row, int x0, int x1);

// Everything a span needs, set up once per fill.
struct SpanJob {
    // Target and paint are borrowed by address, so both must outlive the job.
    const Target* target;
    const Paint* paint;
    // Picked once by prepare, with sampler, blend and mask as template arguments, so that the
    // pixel loops hold no such choices.
    SpanFn fn;
    uint32_t color;  // SOLID / COVERAGE colour
    TintWeights tint{0xFFFFFFFFu};
    // Bilinear: sample point minus half a pixel, clamped to [min, max] (16.16).
    int32_t umin, umax, vmin, vmax;
    // Only the steps along x are needed here: each span works out its start anew from the paint,
    // which takes in the row.
    int32_t du, dv;  // per target pixel along x (16.16)
    // Nearest: source index step per target pixel along x.
    long stepIndex;
    // TableSampler: the column table from column columnX0 on, and the
    // source columns it reads (sourceCount from sourceFirst, and one more
    // copied when sourcePadded).
    const struct Column* columns;
    int columnX0, sourceFirst, sourceCount;
    bool sourcePadded;
    uint32_t* rowCache;
};

// Source point (minus half a pixel) at the centre of target pixel (x, row).
inline void startPoint(const SpanJob& job, int x, int row, double& u, double& v) {
    const Paint& p = *job.paint;
    // Pixels are sampled at their centres, and a texel's centre is also at a half, which is taken
    // off again. Unscaled with u0 = 0, pixel 3 gives 3.5 - 0.5 = 3: exactly texel 3, with no part
    // of its neighbour.
    const double cx = x + 0.5, cy = row + 0.5;
    u = p.ux * cx + p.uy * cy + p.u0 - 0.5;
    v = p.vx * cx + p.vy * cy + p.v0 - 0.5;
}

// The tint step of a sampler, for one pixel or (SSE2) a pair.
template <Tint T>
struct Tinter {
    explicit Tinter(const TintWeights&) {}
    RASTER_INLINE Px operator()(Px p) const { return p; }
    RASTER_INLINE Px pair(Px p) const { return p; }
};
// With all four weights equal, one splatted value serves a single pixel and a pair alike.
template <>
struct Tinter<Tint::UNIFORM> {
    decltype(kernel::splat(0)) w;
    explicit Tinter(const TintWeights& t) : w(kernel::splat(t.w[0])) {}
    RASTER_INLINE Px operator()(Px p) const { return kernel::mul(p, w); }
    RASTER_INLINE Px pair(Px p) const { return kernel::mul(p, w); }
};
template <>
struct Tinter<Tint::FULL> {
    decltype(kernel::weights(nullptr)) w;
#if ENGINE_RASTER_PAIRS
    // Built from w in the constructor, so w must stay declared before it: members are initialised
    // in the order of declaration.
    Px w2;
    explicit Tinter(const TintWeights& t) : w(kernel::weights(t.w)), w2(kernel::pairWeights(w)) {}
    RASTER_INLINE Px pair(Px p) const { return kernel::mul(p, w2); }
#else
    explicit Tinter(const TintWeights& t) : w(kernel::weights(t.w)) {}
#endif
    RASTER_INLINE Px operator()(Px p) const { return kernel::mul(p, w); }
};

// The same colour for every pixel. The position arguments are there only because paintRun
// constructs every sampler in the same way.
struct SolidSampler {
    static constexpr bool kExact = false;
    Px c;
#if ENGINE_RASTER_PAIRS
    Px c2;  // the colour for both pixels of a pair
    SolidSampler(const SpanJob& job, int, int)
        : c(kernel::load(job.color)), c2(kernel::loadPair(std::array<uint32_t, 2>{job.color, job.color}.data())) {}
    static constexpr bool kPairs = true;
    RASTER_INLINE Px nextPair() { return c2; }
    static constexpr bool kQuads = true;
    RASTER_INLINE kernel::Quad nextQuad() { return kernel::Quad{c2, c2}; }
#else
    SolidSampler(const SpanJob& job, int, int) : c(kernel::load(job.color)) {}
#endif
    RASTER_INLINE Px next() { return c; }
};

// Bilinear sampling of an RGBA picture whose source row turns with the span.
// `Clamp` false: the span is known to sample strictly inside the clamp
// rectangle, so neither the clamping nor the edge pairs are needed.
template <Tint T, bool Clamp = true>
struct BilinearSampler {
    // False means that the sampler copes with any position itself, so paintSpan needn't check the
    // span first.
    static constexpr bool kExact = false;
    const uint32_t* tex;
    int stride, maxX, maxY;
    int32_t u, v, du, dv, umin, umax, vmin, vmax;
    Tinter<T> tint;

    BilinearSampler(const SpanJob& job, int x, int row)
        : tex(job.paint->texels),
          stride(job.paint->sourceWidth),
          maxX(job.paint->clamp.x1 - 1),
          maxY(job.paint->clamp.y1 - 1),
          du(job.du),
          dv(job.dv),
          umin(job.umin),
          umax(job.umax),
          vmin(job.vmin),
          vmax(job.vmax),
          tint(job.tint) {
        // The start is worked out in double for each run, so the rounding of the fixed-point steps
        // adds up only along one run and not from row to row.
        double fu, fv;
        startPoint(job, x, row, fu, fv);
        u = fixed(fu);
        v = fixed(fv);
    }

    // The part [xa, xb) of the span [x0, x1) that samples strictly inside
    // the clamp rectangle, with a margin for the fixed-point steps.
    static void interior(const SpanJob& job, int row, int x0, int x1, int& xa, int& xb) {
        const Paint& p = *job.paint;
        // The steps are floored to 1/65536 of a texel, so each one loses less than that unit; 0.02
        // of a texel is about 1310 such units.
        constexpr double kMargin = 0.02;
        double su, sv;
        startPoint(job, x0, row, su, sv);
        double lo = x0, hi = x1 - 1;
        auto limit = [&](double start, double step, double min, double max) {
            // The coordinate hardly changes along the span, and dividing by the step would blow
            // up. Either the whole span passes this limit, or hi is put below lo and nothing does.
            if (std::fabs(step) < 1e-9) {
                if (start < min || start > max) hi = lo - 1;
                return;
            }
            // The target columns at which the coordinate reaches min and max; a mirrored picture
            // has a negative step and meets them the other way round. With x0 = 0, start -1, step
            // 0.5 and limits 0.02 and 9.98, a is 2.04 and b is 21.96, so pixels 3 to 21 are
            // interior if the span is long enough.
            double a = x0 + (min - start) / step, b = x0 + (max - start) / step;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        // The upper limits stay below the last texel's centre because the unclamped sampler also
        // reads the texel to the right and the row below: with x1 = 11 the index is at most 9 and
        // the neighbour 10.
        limit(su, p.ux, p.clamp.x0 + kMargin, p.clamp.x1 - 1 - kMargin);
        limit(sv, p.vx, p.clamp.y0 + kMargin, p.clamp.y1 - 1 - kMargin);
        xa = ceilToInt(lo);
        xb = floorToInt(hi) + 1;
        // Keeps an empty interior at length zero, which the caller then compares with its minimum
        // length.
        if (xb < xa) xb = xa;
    }

    RASTER_INLINE Px next() {
        // Only the copy used for reading is clamped. u and v themselves run on, so a span that
        // starts outside the picture enters it at the right pixel.
        const int32_t cu = Clamp ? clampTo(u, umin, umax) : u;
        const int32_t cv = Clamp ? clampTo(v, vmin, vmax) : v;
        u += du;
        v += dv;
        const int x = cu >> 16, y = cv >> 16;
        const uint32_t* r0 = tex + static_cast<long>(y) * stride;
        // The last row has none below it inside the clamp rectangle and is blended with itself.
        // The flag passed to the kernel does the same job for the last column.
        const uint32_t* r1 = (!Clamp || y < maxY) ? r0 + stride : r0;
        // The upper eight bits of the fraction are the blend weight: 0x18000 is texel 1 with fx =
        // 128, halfway to texel 2.
        const uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xFF, fy = (static_cast<uint32_t>(cv) >> 8) & 0xFF;
        return tint(kernel::bilinear(r0, r1, x, !Clamp || x < maxX, kernel::rowWeights(fy), fx));
    }
};

// The texels of one source row, blended once with the row below for a
// whole span.
struct RowCache {
    alignas(16) uint32_t texels[8192 + 8];
};
// One buffer per thread, so fills on different threads don't disturb each other. TableSampler
// overwrites it row by row, so its contents are good for the current span only.
RowCache& rowCache() {
    thread_local RowCache cache;
    return cache;
}

// Where each target column of an unturned picture samples its source row:
// the same for every row of the fill, so it is worked out once.
struct Column {
    kernel::ColumnWeights weights;
    int32_t index;  // source column, counted from the table's first
};
// One table per thread, which grows and isn't shrunk. A job points straight into it, so building
// the columns of another fill on the same thread ends the use of the earlier job.
std::vector<Column>& columnTable() {
    thread_local std::vector<Column> table;
    return table;
}

// Bilinear sampling of a picture that is neither turned nor skewed: the
// vertical blend is done once per row for the columns in use, then each
// pixel blends two of them with its column's weights.
template <Tint T>
struct TableSampler {
    static constexpr bool kExact = false;
    const uint32_t* row;
    const Column* column;
    Tinter<T> tint;

    // Readies one source row for the span. All columns in use share the same vertical position, so
    // blending two rows happens once here and next has only the horizontal blend left.
    TableSampler(const SpanJob& job, int x0, int rowIndex)
        : column(job.columns + (x0 - job.columnX0)), tint(job.tint) {
        const Paint& p = *job.paint;
        const double fv = p.vy * (rowIndex + 0.5) + p.vx * (x0 + 0.5) + p.v0 - 0.5;
        const int32_t cv = clampTo(fixed(fv), job.vmin, job.vmax);
        const int y = cv >> 16;
        const uint32_t fy = (static_cast<uint32_t>(cv) >> 8) & 0xFF;
        const uint32_t* r0 = p.texels + static_cast<long>(y) * p.sourceWidth + job.sourceFirst;
        const int count = job.sourceCount;
        // No blend is needed when the sample falls exactly on a row, or on the last one, which has
        // nothing below it.
        if (fy == 0 || y >= p.clamp.y1 - 1) {
            if (!job.sourcePadded) {
                row = r0;  // every pair read is inside the picture
                return;
            }
            // The extra column has to be written behind the last texel, which can't be done in the
            // picture itself, so the row is copied first.
            std::memcpy(job.rowCache, r0, static_cast<size_t>(count) * 4);
        } else {
            kernel::blendRows(r0, r0 + p.sourceWidth, fy, job.rowCache, count);
        }
        // One more column past the clamp edge, read with weight 0.
        if (job.sourcePadded) job.rowCache[count] = job.rowCache[count - 1];
        row = job.rowCache;
    }

    RASTER_INLINE Px next() {
        // Steps through the table by one entry per pixel, so calls must follow the target columns
        // without gaps.
        const Column& c = *column++;
        return tint(kernel::linear(row, c.index, c.weights));
    }
#if ENGINE_RASTER_PAIRS
    static constexpr bool kPairs = true;
    RASTER_INLINE Px nextPair() {
        const Column& a = column[0];
        const Column& b = column[1];
        column += 2;
        return tint.pair(kernel::linearPair(row, a.index, a.weights, b.index, b.weights));
    }
#endif
};

// Fills the column table for target columns [x0, x1); false when the
// picture is turned or skewed.
bool buildColumns(SpanJob& job, int x0, int x1) {
    const Paint& p = *job.paint;
    // Any noticeable turn or skew would make the source row change along the span, which a single
    // blended row can't show.
    if (std::fabs(p.uy) > 1e-5f || std::fabs(p.vx) > 1e-5f || x1 <= x0) return false;
    std::vector<Column>& table = columnTable();
    const size_t n = static_cast<size_t>(x1 - x0);
    if (table.size() < n) table.resize(n);
    int lo = 1 << 30, hi = -1;
    for (size_t i = 0; i < n; ++i) {
        // Worked out from the column number each time instead of by adding steps, so no rounding
        // builds up across a wide picture.
        const double u = p.ux * (static_cast<double>(x0) + static_cast<double>(i) + 0.5) + p.u0 - 0.5;
        const int32_t cu = clampTo(fixed(u), job.umin, job.umax);
        table[i].index = cu >> 16;
        table[i].weights = kernel::columnWeights((static_cast<uint32_t>(cu) >> 8) & 0xFF);
        lo = std::min(lo, cu >> 16);
        hi = std::max(hi, cu >> 16);
    }
    // Counting from the lowest column used lets the row cache begin there, and hold only the
    // columns that are read.
    for (size_t i = 0; i < n; ++i) table[i].index -= lo;
    const int maxX = p.clamp.x1 - 1;
    job.columns = table.data();
    job.columnX0 = x0;
    job.sourceFirst = lo;
    // Pairs read columns lo .. hi + 1; past the clamp edge the cache
    // repeats the last one.
    job.sourcePadded = hi + 1 > maxX;
    // With maxX = 9, lo = 4 and hi = 9, padding is on and six texels, 4 to 9, are real; the copy
    // goes to index 6. Column maxX is reached only at umax, where the fraction is 0, so the copy
    // doesn't show in the result.
    job.sourceCount = std::min(hi + 1, maxX) - lo + 1;
    return true;
}

// Whether every pixel of the span samples inside the clamp rectangle (the
// map is affine, so the two ends decide).
inline bool spanInsideClamp(const SpanJob& job, int row, int x0, int x1) {
    const PixelRect& c = job.paint->clamp;
    // The last pixel is x1 - 1, so the span must hold at least one pixel.
    for (int x : {x0, x1 - 1}) {
        double fu, fv;
        startPoint(job, x, row, fu, fv);
        const long sx = roundToLong(fu), sy = roundToLong(fv);
        if (sx < c.x0 || sx >= c.x1 || sy < c.y0 || sy >= c.y1) return false;
    }
    return true;
}

// A plain copy, for pictures that land pixel for pixel.
template <Tint T>
struct NearestSampler {
    // The sampler reads without clamping, so paintSpan must check the span first and turn to
    // Fallback when it leaves the clamp rectangle.
    static constexpr bool kExact = true;
    using Fallback = BilinearSampler<T>;
    const uint32_t* p;
    long step;
    Tinter<T> tint;
    NearestSampler(const SpanJob& job, int x, int row) : step(job.stepIndex), tint(job.tint) {
        double fu, fv;
        startPoint(job, x, row, fu, fv);
        const long sx = roundToLong(fu), sy = roundToLong(fv);
        // Rounding, not flooring: the map is within a small tolerance of whole texels, and a value
        // such as 6.999 must give texel 7.
        p = job.paint->texels + sy * job.paint->sourceWidth + sx;
    }
    RASTER_INLINE Px next() {
        const uint32_t s = *p;
        p += step;
        return tint(kernel::load(s));
    }
};

// Bilinear sampling of a one-byte coverage map, which then weighs the paint's colour. It is
// clamped throughout; there is no unclamped variant as for RGBA.
struct CoverageBilinearSampler {
    static constexpr bool kExact = false;
    const uint8_t* cov;
    int stride, maxX, maxY;
    int32_t u, v, du, dv, umin, umax, vmin, vmax;
    Px color;

    CoverageBilinearSampler(const SpanJob& job, int x, int row)
        : cov(job.paint->coverage),
          stride(job.paint->sourceWidth),
          maxX(job.paint->clamp.x1 - 1),
          maxY(job.paint->clamp.y1 - 1),
          du(job.du),
          dv(job.dv),
          umin(job.umin),
          umax(job.umax),
          vmin(job.vmin),
          vmax(job.vmax),
          color(kernel::load(job.color)) {
        double fu, fv;
        startPoint(job, x, row, fu, fv);
        u = fixed(fu);
        v = fixed(fv);
    }

    RASTER_INLINE Px next() {
        const int32_t cu = clampTo(u, umin, umax);
        const int32_t cv = clampTo(v, vmin, vmax);
        u += du;
        v += dv;
        const int x = cu >> 16, y = cv >> 16;
        const uint32_t fx = (static_cast<uint32_t>(cu) >> 8) & 0xFF, fy = (static_cast<uint32_t>(cv) >> 8) & 0xFF;
        const uint8_t* r0 = cov + static_cast<long>(y) * stride;
        const uint8_t* r1 = y < maxY ? r0 + stride : r0;
        const int x1 = x < maxX ? x + 1 : x;
        const uint32_t top = r0[x] * (256 - fx) + r0[x1] * fx;
        const uint32_t bottom = r1[x] * (256 - fx) + r1[x1] * fx;
        // The two blends each scale by 256, hence the shift by 16. Full coverage comes out
        // unchanged, 255 * 256 * 256 >> 16 = 255, and the sum stays within 32 bits.
        const uint32_t c = (top * (256 - fy) + bottom * fy) >> 16;
        return c == 0 ? kernel::zero() : kernel::mul(color, kernel::splat(weightOf(c)));
    }
};

// Coverage read texel for texel, under the same condition as NearestSampler: the span must have
// been checked against the clamp rectangle.
struct CoverageNearestSampler {
    static constexpr bool kExact = true;
    using Fallback = CoverageBilinearSampler;
    const uint8_t* p;
    long step;
    Px color;
    CoverageNearestSampler(const SpanJob& job, int x, int row) : step(job.stepIndex), color(kernel::load(job.color)) {
        double fu, fv;
        startPoint(job, x, row, fu, fv);
        const long sx = roundToLong(fu), sy = roundToLong(fv);
        p = job.paint->coverage + sy * job.paint->sourceWidth + sx;
    }
    RASTER_INLINE Px next() {
        const uint32_t c = *p;
        p += step;
        return c == 0 ? kernel::zero() : kernel::mul(color, kernel::splat(weightOf(c)));
    }
};

// --- spans ----------------------------------------------------------------------------

template <class S, class = void>
struct HasPairs : std::false_type {};
// Chosen when the sampler declares kPairs; one without it falls back to the general template and
// is read pixel by pixel.
template <class S>
struct HasPairs<S, std::void_t<decltype(S::kPairs)>> : std::true_type {};
template <class S, class = void>
struct HasQuads : std::false_type {};
template <class S>
struct HasQuads<S, std::void_t<decltype(S::kQuads)>> : std::true_type {};

template <class S>
struct IsClampedBilinear : std::false_type {};
// Matches only the clamped form. The unclamped one doesn't match, which is what ends the recursion
// in paintSpan.
template <Tint T>
struct IsClampedBilinear<BilinearSampler<T, true>> : std::true_type {
    using Unclamped = BilinearSampler<T, false>;
};

// The plain loop over a span.
template <class S, BlendMode B, bool Masked>
void paintRun(const SpanJob& job, int row, int x0, int x1);

// Sorts a span into runs before painting. An exact sampler that would leave the clamp rectangle
// hands the whole span to its fallback; a clamped bilinear one is split into a clamped left end,
// an unclamped middle and a clamped right end. All other samplers go straight to paintRun.
template <class S, BlendMode B, bool Masked>
void paintSpan(const SpanJob& job, int row, int x0, int x1) {
    if constexpr (S::kExact) {
        if (!spanInsideClamp(job, row, x0, x1)) {
            paintSpan<typename S::Fallback, B, Masked>(job, row, x0, x1);
            return;
        }
    }
    if constexpr (IsClampedBilinear<S>::value) {
        // Clamping only where the span nears the picture's edges.
        int xa, xb;
        S::interior(job, row, x0, x1, xa, xb);
        // A shorter interior isn't worth three runs, each with a sampler to set up, and the span
        // is painted clamped as a whole.
        if (xb - xa >= 8) {
            if (x0 < xa) paintRun<S, B, Masked>(job, row, x0, xa);
            paintSpan<typename IsClampedBilinear<S>::Unclamped, B, Masked>(job, row, xa, xb);
            if (xb < x1) paintRun<S, B, Masked>(job, row, xb, x1);
            return;
        }
    }
    paintRun<S, B, Masked>(job, row, x0, x1);
}

// The source's next n pixels into dst[0 .. n), through mask[0 .. n) when Masked.
template <class S, BlendMode B, bool Masked>
RASTER_INLINE void paintPixels(S& sampler, uint32_t* dst, const uint8_t* mask, int n) {
    // One counter runs through all the loops, each taking up where the last stopped. Eleven
    // unmasked pixels from a sampler with quads and pairs go as two quads, one pair and one single
    // pixel.
    int i = 0;
#if ENGINE_RASTER_PAIRS
    if constexpr (HasQuads<S>::value && !Masked) {
        for (; i + 4 <= n; i += 4) kernel::blendQuadInto<B>(dst + i, sampler.nextQuad());
    }
    if constexpr (HasPairs<S>::value && !Masked) {
        for (; i + 2 <= n; i += 2) kernel::blendPairInto<B>(dst + i, sampler.nextPair());
    }
#endif
    for (; i < n; ++i) {
        // Fetched before the mask is looked at, because next also moves the sampler on; skipping
        // it for masked-out pixels would shift the rest of the row.
        Px s = sampler.next();
        if constexpr (Masked) {
            const uint32_t m = mask[i];
            if (m == 0) continue;
            if (m != 255) {
                // Replacing through a partial mask has to mix the old pixel with the new one.
                // Weakening the source alone, as the other blends do, would lose the old pixel's
                // share.
                if constexpr (B == BlendMode::REPLACE) {
                    dst[i] = kernel::store(kernel::lerp(kernel::load(dst[i]), s, weightOf(m)));
                    continue;
                }
                s = kernel::mul(s, kernel::splat(weightOf(m)));
            }
        }
        dst[i] = kernel::blendInto<B>(dst[i], s);
    }
}

// Offset in the target's buffers of target pixel (x, row).
inline long offsetOf(const Target& t, int x, int row) {
    // Rows and columns are counted from the target's origin: with origin (10, 20) and width 100,
    // pixel (12, 21) is at 1 * 100 + 2 = 102.
    return static_cast<long>(row - t.originY) * t.width + (x - t.originX);
}

template <class S, BlendMode B, bool Masked>
void paintRun(const SpanJob& job, int row, int x0, int x1) {
    const Target& t = *job.target;
    const long offset = offsetOf(t, x0, row);
    uint32_t* dst = t.pixels + offset;
    // Opaque solid colours arrive here even when drawn with NORMAL, since prepare turns them into
    // REPLACE.
    if constexpr (std::is_same<S, SolidSampler>::value && B == BlendMode::REPLACE && !Masked) {
        std::fill(dst, dst + (x1 - x0), job.color);
        return;
    }
    S sampler(job, x0, row);
    paintPixels<S, B, Masked>(sampler, dst, Masked ? t.mask + offset : nullptr, x1 - x0);
}

// Records coverage of the span in the stencil.
template <class S>
void stencilSpan(const SpanJob& job, int row, int x0, int x1) {
    const Target& t = *job.target;
    uint8_t* out = t.stencil + offsetOf(t, x0, row);
    // By geometry the shape alone counts, and the source isn't sampled at all.
    if (t.stencilByGeometry) {
        std::memset(out, 255, static_cast<size_t>(x1 - x0));
    } else if constexpr (S::kExact) {
        // There is no check against the clamp rectangle on this path, so an exact sampler, which
        // would read unclamped, gives way to its bilinear fallback.
        stencilSpan<typename S::Fallback>(job, row, x0, x1);
        return;
    } else {
        S sampler(job, x0, row);
        for (int i = 0; i < x1 - x0; ++i) {
            // Marks are only ever set here, not cleared, so several shapes drawn one after the
            // other add up.
            if (kernel::alpha(sampler.next()) > t.stencilAlphaRef) out[i] = 255;
        }
    }
    // Grown by the whole span, even where the alpha test left pixels unmarked: the rectangle
    // bounds the marks and needn't fit them tightly.
    PixelRect& dirty = *t.stencilDirty;
    dirty = dirty.unite(PixelRect{x0, row, x1, row + 1});
}

template <class S, BlendMode B>
SpanFn pickMasked(bool masked) {
    return masked ? &paintSpan<S, B, true> : &paintSpan<S, B, false>;
}

template <class S>
SpanFn pickSpan(const Target& target, BlendMode blend) {
    // A stencil takes precedence: blend and mask play no part while one is being recorded.
    if (target.stencil) return &stencilSpan<S>;
    const bool masked = target.mask != nullptr;
    switch (blend) {
        case BlendMode::ADD:
            return pickMasked<S, BlendMode::ADD>(masked);
        case BlendMode::REPLACE:
            return pickMasked<S, BlendMode::REPLACE>(masked);
        case BlendMode::MULTIPLY:
            return pickMasked<S, BlendMode::MULTIPLY>(masked);
        case BlendMode::NORMAL:
            break;
    }
    return pickMasked<S, BlendMode::NORMAL>(masked);
}

template <Tint T>
SpanFn pickSampler(const Target& target, BlendMode blend, bool exact, bool aligned) {
    // An exact map is tested first, since copying is the least work; prepare doesn't build the
    // column table in that case.
    if (exact) return pickSpan<NearestSampler<T>>(target, blend);
    return aligned ? pickSpan<TableSampler<T>>(target, blend) : pickSpan<BilinearSampler<T>>(target, blend);
}

SpanFn pickTinted(const Target& target, BlendMode blend, Tint tint, bool exact, bool aligned) {
    switch (tint) {
        case Tint::NONE:
            return pickSampler<Tint::NONE>(target, blend, exact, aligned);
        case Tint::UNIFORM:
            return pickSampler<Tint::UNIFORM>(target, blend, exact, aligned);
        case Tint::FULL:
            break;
    }
    return pickSampler<Tint::FULL>(target, blend, exact, aligned);
}

bool near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// 1/512 is half of 1/256, the finest fraction the bilinear samplers weigh.
bool nearInteger(double v) { return std::fabs(v - std::round(v)) < 1.0 / 512; }

// True when each target pixel falls on one texel: steps of one texel, straight, mirrored or turned
// by quarter turns, and no fractional offset.
bool pixelExact(const Paint& p) {
    const bool straight = near(std::fabs(p.ux), 1) && near(p.uy, 0) && near(p.vx, 0) && near(std::fabs(p.vy), 1);
    const bool turned = near(p.ux, 0) && near(std::fabs(p.uy), 1) && near(std::fabs(p.vx), 1) && near(p.vy, 0);
    if (!straight && !turned) return false;
    // One pixel is enough to test, as whole steps from it lead to whole texels again. An unscaled
    // picture with u0 = 0.25 gives 0.5 + 0.25 - 0.5 = 0.25 and is refused.
    const double u = p.ux * 0.5 + p.uy * 0.5 + p.u0 - 0.5;
    const double v = p.vx * 0.5 + p.vy * 0.5 + p.v0 - 0.5;
    return nearInteger(u) && nearInteger(v);
}

// Sets up the job for all rows of a fill and picks its span function. False means that there is
// nothing to paint or that the source can't be used; fn may then be unset and must not be called.
// The columns x0 to x1 must take in every span, because the column table is built for just these.
bool prepare(SpanJob& job, const Target& target, const Paint& paint, int x0, int x1) {
    job.target = &target;
    job.paint = &paint;
    job.rowCache = rowCache().texels;
    job.color = paint.color;
    BlendMode blend = paint.blend;
    if (paint.kind == SourceKind::SOLID) {
        if (blend == BlendMode::NORMAL && alphaOf(paint.color) == 255) blend = BlendMode::REPLACE;
        // A fully transparent colour changes nothing in these two blends. With a stencil it still
        // counts, since marks by geometry don't depend on colour.
        if ((blend == BlendMode::NORMAL || blend == BlendMode::ADD) && paint.color == 0 && !target.stencil) {
            return false;
        }
        job.fn = pickSpan<SolidSampler>(target, blend);
        return true;
    }
    const PixelRect& c = paint.clamp;
    // The samplers check positions against the clamp rectangle only, so it has to lie within the
    // picture.
    if (c.empty() || c.x0 < 0 || c.y0 < 0 || c.x1 > paint.sourceWidth || c.y1 > paint.sourceHeight) return false;
    if (paint.kind == SourceKind::RGBA ? !paint.texels : !paint.coverage) return false;
    job.umin = c.x0 << 16;
    // Sample points already have half a pixel taken off, so the last texel's centre is a whole
    // number: a clamp edge of 10 gives 9.0, with fraction 0.
    job.umax = (c.x1 - 1) << 16;
    job.vmin = c.y0 << 16;
    job.vmax = (c.y1 - 1) << 16;
    job.du = fixed(paint.ux);
    job.dv = fixed(paint.vx);
    const bool exact = pixelExact(paint);
    if (exact) {
        // A step to the right in the target, as a distance in the source buffer: 1 for an upright
        // picture, -1 for one mirrored in x, and plus or minus a full source row for a quarter
        // turn.
        job.stepIndex = std::lround(paint.ux) + std::lround(paint.vx) * static_cast<long>(paint.sourceWidth);
    }
    if (paint.kind == SourceKind::COVERAGE) {
        if (paint.color == 0 && !target.stencil) return false;
        job.fn = exact ? pickSpan<CoverageNearestSampler>(target, blend)
                       : pickSpan<CoverageBilinearSampler>(target, blend);
        return true;
    }
    // For a picture the paint's colour acts as the tint.
    job.tint = TintWeights(paint.color);
    if (paint.color == 0 && !target.stencil && blend != BlendMode::REPLACE) return false;
    // buildColumns also writes the table's details into the job, so it must run before fn is
    // picked and only when the map isn't exact.
    const bool aligned = !exact && buildColumns(job, x0, x1);
    job.fn = pickTinted(target, blend, job.tint.mode, exact, aligned);
    return true;
}

}  // namespace

// The first pixel whose centre is at or beyond x: 2.5 gives 2, and 2.6 gives 3. Used for both the
// start and the end of a range, it makes ranges half-open, so two shapes meeting at x neither
// share a pixel nor leave one out.
int firstPixelCentre(double x) { return ceilToInt(x - 0.5); }

bool isPixelExact(const Paint& paint) { return pixelExact(paint); }

// Fills every pixel whose centre lies inside the polygon, cut to the target's bounds. A convex
// shape has a single span per row, so it is enough to find the leftmost and rightmost edge
// crossing at each row's centre.
void fillConvex(const Target& target, const Paint& paint, const Vec2* points, int n) {
    if (n < 3 || !target.pixels) return;
    const PixelRect& b = target.bounds;
    if (b.empty()) return;
    float minY = points[0].y, maxY = points[0].y, minX = points[0].x, maxX = points[0].x;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
    }
    if (!(maxX > minX) || !(maxY > minY)) return;  // also refuses NaN
    if (maxX <= b.x0 || minX >= b.x1 || maxY <= b.y0 || minY >= b.y1) return;
    const int rowBegin = std::max(b.y0, firstPixelCentre(minY));
    const int rowEnd = std::min(b.y1, firstPixelCentre(maxY));
    if (rowBegin >= rowEnd) return;

    SpanJob job;
    // Wider than the spans themselves by up to a pixel or so at either end. TableSampler finds its
    // first column by subtraction, without a check, so no span may begin before colBegin or end
    // after colEnd.
    const int colBegin = std::max(b.x0, floorToInt(minX));
    const int colEnd = std::min(b.x1, ceilToInt(maxX) + 1);
    if (!prepare(job, target, paint, colBegin, colEnd)) return;

    // An upright rectangle has the same span on every row.
    if (n == 4) {
        if (isUprightQuad(points)) {
            const int x0 = std::max(b.x0, firstPixelCentre(minX));
            const int x1 = std::min(b.x1, firstPixelCentre(maxX));
            if (x0 < x1) {
                for (int row = rowBegin; row < rowEnd; ++row) job.fn(job, row, x0, x1);
            }
            return;
        }
    }

    // Edges in a canonical order (upper end first), so that two polygons
    // sharing an edge compute the same crossings and split its pixels.
    struct E {
        double x0, y0, y1, slope;
    };
    E edges[16];
    int count = 0;
    for (int i = 0; i < n && count < 16; ++i) {
        Vec2 a = points[i], c = points[(i + 1) % n];
        // A level edge has no crossing with a row's centre line to offer, and its slope would
        // divide by zero.
        if (a.y == c.y) continue;
        if (a.y > c.y || (a.y == c.y && a.x > c.x)) std::swap(a, c);
        edges[count++] = E{a.x, a.y, c.y, (static_cast<double>(c.x) - a.x) / (static_cast<double>(c.y) - a.y)};
    }
    for (int row = rowBegin; row < rowEnd; ++row) {
        const double yc = row + 0.5;
        double left = 1e30, right = -1e30;
        for (int i = 0; i < count; ++i) {
            const E& e = edges[i];
            // The upper end belongs to the edge and the lower one doesn't, so a corner exactly on
            // a centre line counts once. Of two edges meeting at y = 4.5, only the lower one is
            // used for row 4.
            if (yc < e.y0 || yc >= e.y1) continue;
            const double x = e.x0 + (yc - e.y0) * e.slope;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // Also skips rows without a crossing, where left and right still hold their starting
        // values.
        if (right <= left) continue;
        const int x0 = std::max(b.x0, firstPixelCentre(left));
        const int x1 = std::min(b.x1, firstPixelCentre(right));
        if (x0 < x1) job.fn(job, row, x0, x1);
    }
}

// --- pictures copied pixel for pixel ------------------------------------------------------

namespace {

// Reads a picture's row left to right, tinted.
template <Tint T>
struct PictureSampler {
    const uint32_t* p;
    // Held by reference, so the tinter must outlive the sampler; copyRows keeps one for all its
    // rows.
    const Tinter<T>& tint;
    PictureSampler(const uint32_t* pixels, const Tinter<T>& t) : p(pixels), tint(t) {}
    RASTER_INLINE Px next() { return tint(kernel::load(*p++)); }
#if ENGINE_RASTER_PAIRS
    static constexpr bool kPairs = true;
    RASTER_INLINE Px nextPair() {
        const Px v = tint.pair(kernel::loadPair(p));
        p += 2;
        return v;
    }
    static constexpr bool kQuads = true;
    RASTER_INLINE kernel::Quad nextQuad() {
        const kernel::Quad q = kernel::loadQuad(p);
        p += 4;
        return kernel::Quad{tint.pair(q.lo), tint.pair(q.hi)};
    }
#endif
};

// `r`: the picture's part inside the target's bounds, in picture pixels.
template <Tint T, BlendMode B, bool Masked>
void copyRows(const Target& t, const Picture& pic, int x, int y, const PixelRect& r, const TintWeights& weights) {
    const Tinter<T> tint(weights);
    for (int py = r.y0; py < r.y1; ++py) {
        int a = r.x0, b = r.x1;
        // Beside a row's used part the picture is transparent, which changes
        // nothing beneath (except where it replaces).
        if (pic.rows && B != BlendMode::REPLACE) {
            a = std::max(a, static_cast<int>(pic.rows[py].begin));
            b = std::min(b, static_cast<int>(pic.rows[py].end));
            if (a >= b) continue;
        }
        // Begins at the trimmed column a, and the target offset below moves by the same amount, so
        // source and target stay in step.
        PictureSampler<T> sampler(pic.pixels + static_cast<long>(py) * pic.stride + a, tint);
        const long offset = offsetOf(t, x + a, y + py);
        paintPixels<PictureSampler<T>, B, Masked>(sampler, t.pixels + offset, Masked ? t.mask + offset : nullptr,
                                                  b - a);
    }
}

template <Tint T, BlendMode B>
void copyRowsMasked(const Target& t, const Picture& pic, int x, int y, const PixelRect& r, const TintWeights& w) {
    if (t.mask) {
        copyRows<T, B, true>(t, pic, x, y, r, w);
    } else {
        copyRows<T, B, false>(t, pic, x, y, r, w);
    }
}

template <Tint T>
void copyRowsBlended(const Target& t, const Picture& pic, int x, int y, const PixelRect& r, const TintWeights& w,
                     BlendMode blend) {
    switch (blend) {
        case BlendMode::ADD:
            return copyRowsMasked<T, BlendMode::ADD>(t, pic, x, y, r, w);
        case BlendMode::REPLACE:
            return copyRowsMasked<T, BlendMode::REPLACE>(t, pic, x, y, r, w);
        case BlendMode::MULTIPLY:
            return copyRowsMasked<T, BlendMode::MULTIPLY>(t, pic, x, y, r, w);
        case BlendMode::NORMAL:
            break;
    }
    copyRowsMasked<T, BlendMode::NORMAL>(t, pic, x, y, r, w);
}

// The stencil counterpart of copyRows. Blend and mask play no part, and a row's used part isn't
// looked up: transparent pixels simply fail the alpha test, unless the geometry alone counts.
template <Tint T>
void copyStencil(const Target& t, const Picture& pic, int x, int y, const PixelRect& r, const TintWeights& weights) {
    const Tinter<T> tint(weights);
    for (int py = r.y0; py < r.y1; ++py) {
        uint8_t* out = t.stencil + offsetOf(t, x + r.x0, y + py);
        if (t.stencilByGeometry) {
            std::memset(out, 255, static_cast<size_t>(r.x1 - r.x0));
            continue;
        }
        const uint32_t* src = pic.pixels + static_cast<long>(py) * pic.stride + r.x0;
        for (int i = 0; i < r.x1 - r.x0; ++i) {
            if (kernel::alpha(tint(kernel::load(src[i]))) > t.stencilAlphaRef) out[i] = 255;
        }
    }
    PixelRect& dirty = *t.stencilDirty;
    // Added once for the whole visible part, after its rows.
    dirty = dirty.unite(PixelRect{x + r.x0, y + r.y0, x + r.x1, y + r.y1});
}

}  // namespace

namespace {

// The part of a picture placed at (x, y) inside the target's bounds, in
// picture pixels; empty when none is (or the place is absurdly far).
PixelRect insideBounds(const Target& t, const Picture& pic, int x, int y) {
    // Keeps the sums and differences of positions and sizes below well within int range.
    constexpr int kFar = 1 << 24;
    if (!pic.pixels || pic.width <= 0 || pic.height <= 0 || pic.stride < pic.width) return PixelRect{};
    if (x < -kFar || x > kFar || y < -kFar || y > kFar) return PixelRect{};
    const PixelRect& b = t.bounds;
    // The target's bounds moved into the picture's own coordinates. A picture 100 wide at x = -30
    // in bounds from 0 to 50 shows its columns 30 to 80.
    const PixelRect r{std::max(0, b.x0 - x), std::max(0, b.y0 - y), std::min(pic.width, b.x1 - x),
                      std::min(pic.height, b.y1 - y)};
    return r.empty() ? PixelRect{} : r;
}

void copyOne(const Target& t, const Picture& pic, int x, int y, const PixelRect& r, uint32_t tint, BlendMode blend) {
    const TintWeights weights(tint);
    if (t.stencil) {
        switch (weights.mode) {
            case Tint::NONE:
                return copyStencil<Tint::NONE>(t, pic, x, y, r, weights);
            case Tint::UNIFORM:
                return copyStencil<Tint::UNIFORM>(t, pic, x, y, r, weights);
            case Tint::FULL:
                return copyStencil<Tint::FULL>(t, pic, x, y, r, weights);
        }
        return;
    }
    // Tested after the stencil case, because a stencil by geometry is marked whatever the tint.
    // REPLACE goes on, as it must write the transparent pixels.
    if (tint == 0 && blend != BlendMode::REPLACE) return;
    switch (weights.mode) {
        case Tint::NONE:
            return copyRowsBlended<Tint::NONE>(t, pic, x, y, r, weights, blend);
        case Tint::UNIFORM:
            return copyRowsBlended<Tint::UNIFORM>(t, pic, x, y, r, weights, blend);
        case Tint::FULL:
            return copyRowsBlended<Tint::FULL>(t, pic, x, y, r, weights, blend);
    }
}

}  // namespace

// Draws the pictures in array order, so later ones lie over earlier ones. The wide routines are
// chosen once for the batch, and each picture then takes one of three ways: by pieces, by wide
// rows, or pixel by pixel through copyOne.
void copyPictures(const Target& t, const PictureDraw* draws, size_t count, BlendMode blend) {
    if (!t.pixels || !draws || t.bounds.empty()) return;
    // Unclipped by a mask, the common blends go eight pixels at a time where
    // the machine can.
    void (*wideCopy)(const wide::Rows&) = nullptr;
    void (*widePieces)(const wide::Placed&) = nullptr;
    // The wide routines are handed neither mask nor stencil, so a target with one of them goes
    // through copyOne.
    if (!t.stencil && !t.mask && wide::enabled()) {
        if (blend == BlendMode::NORMAL) wideCopy = &wide::copyNormal, widePieces = &wide::copyPiecesNormal;
        if (blend == BlendMode::ADD) wideCopy = &wide::copyAdd, widePieces = &wide::copyPiecesAdd;
        // REPLACE gets no routine for pieces, so a picture cut in pieces is copied by whole rows
        // here. MULTIPLY sets neither pointer and goes through copyOne.
        if (blend == BlendMode::REPLACE) wideCopy = &wide::copyReplace;
    }
    auto weightsOf = [](uint32_t c) {
        // Four weights packed in 16 bits each, red lowest and alpha highest, in the order of the
        // colour's own bytes.
        return static_cast<uint64_t>(weightOf(c & 0xFF)) | static_cast<uint64_t>(weightOf((c >> 8) & 0xFF)) << 16 |
               static_cast<uint64_t>(weightOf((c >> 16) & 0xFF)) << 32 |
               static_cast<uint64_t>(weightOf(c >> 24)) << 48;
    };
    for (size_t i = 0; i < count; ++i) {
        const PictureDraw& d = draws[i];
        if (!d.picture) continue;
        const Picture& pic = *d.picture;
        // Cut in pieces: a pass down the pieces.
        if (widePieces && pic.pieces) {
            // Pieces are used only with NORMAL and ADD, where a tint of zero leaves the target as
            // it is.
            if (d.tint == 0) continue;
            constexpr int kFar = 1 << 24;
            // insideBounds isn't called on this way, so the limit on far-off places is repeated.
            if (d.x < -kFar || d.x > kFar || d.y < -kFar || d.y > kFar) continue;
            // Position and clip rectangle are both given relative to the start of the buffers,
            // with the target's origin already taken off.
            const wide::Placed placed{t.pixels,
                                      t.width,
                                      static_cast<long>(d.x) - t.originX,
                                      static_cast<long>(d.y) - t.originY,
                                      PixelRect{t.bounds.x0 - t.originX, t.bounds.y0 - t.originY,
                                                t.bounds.x1 - t.originX, t.bounds.y1 - t.originY},
                                      &pic,
                                      weightsOf(d.tint)};
            widePieces(placed);
            continue;
        }
        const PixelRect r = insideBounds(t, pic, d.x, d.y);
        if (r.empty()) continue;
        if (!wideCopy) {
            copyOne(t, pic, d.x, d.y, r, d.tint, blend);
            continue;
        }
        if (d.tint == 0 && blend != BlendMode::REPLACE) continue;
        const uint32_t c = d.tint;
        wide::Rows rows;
        rows.dst = t.pixels + offsetOf(t, d.x + r.x0, d.y + r.y0);
        rows.dstPitch = t.width;
        rows.src = pic.pixels + static_cast<long>(r.y0) * pic.stride + r.x0;
        rows.srcPitch = pic.stride;
        // Moved down to the first visible row, to go with src. REPLACE gets none, because it has
        // to write the transparent ends of rows as well.
        rows.spans = pic.rows && blend != BlendMode::REPLACE ? pic.rows + r.y0 : nullptr;
        rows.rows = r.y1 - r.y0;
        rows.from = r.x0;
        rows.to = r.x1;
        // Counted, like from and to, from the picture's left edge: whichever ends first, the
        // source row or the target's bounds.
        rows.room = std::min(pic.stride, t.bounds.x1 - d.x);
        rows.weights = weightsOf(c);
        wideCopy(rows);
    }
}

void copyPicture(const Target& t, const Picture& pic, int x, int y, uint32_t tint, BlendMode blend) {
    const PictureDraw d{&pic, x, y, tint};
    copyPictures(t, &d, 1, blend);
}

// --- paths ------------------------------------------------------------------------------

namespace {

// Paints and clears one row of coverage in 256ths. delta holds the changes of a running sum, for
// whole pixels, and cover holds what belongs to a single pixel; together they give the pixel's
// coverage. x1 is included.
template <BlendMode B, bool Masked>
void paintCoverageRow(uint32_t* dst, const uint8_t* mask, int32_t* cover, int32_t* delta, int x0, int x1,
                      uint32_t color) {
    int32_t run = 0;
    for (int x = x0; x <= x1; ++x) {
        run += delta[x];
        int32_t c = run + cover[x];
        // Cleared before any of the early exits, since the next row adds to the same buffers and
        // expects zeros.
        delta[x] = 0;
        cover[x] = 0;
        if (c <= 0) continue;
        // The parts are rounded one by one in addSpan, so their sum can pass 256 slightly.
        if (c > 256) c = 256;
        uint32_t w = static_cast<uint32_t>(c);
        if constexpr (Masked) {
            w = (w * weightOf(mask[x])) >> 8;
            if (w == 0) continue;
        }
        const uint32_t s = w == 256 ? color : scale(color, w);
        if constexpr (B == BlendMode::REPLACE) {
            dst[x] = w == 256 ? color : compact(lerpExpanded(expand(dst[x]), expand(color), w));
        } else {
            dst[x] = blend<B>(dst[x], s);
        }
    }
}

template <BlendMode B>
void paintCoverageRowMasked(bool masked, uint32_t* dst, const uint8_t* mask, int32_t* cover, int32_t* delta,
                            int x0, int x1, uint32_t color) {
    if (masked) {
        paintCoverageRow<B, true>(dst, mask, cover, delta, x0, x1, color);
    } else {
        paintCoverageRow<B, false>(dst, mask, cover, delta, x0, x1, color);
    }
}

}  // namespace

// Adds one sample line's span to the row, weighted by units. From 2.25 to 5.5 with 64 units, pixel
// 2 gets 0.75 * 64 = 48 and pixel 5 gets 32 in _cover, while _delta goes up by 64 at 3 and down by
// 64 at 5, giving pixels 3 and 4 their full 64. A long run thus costs no more than a short one.
void PathFiller::addSpan(float xa, float xb, int units, int bx0, int bx1) {
    xa = std::max(xa, static_cast<float>(bx0));
    xb = std::min(xb, static_cast<float>(bx1));
    if (!(xb > xa)) return;
    const int ia = floorToInt(xa);
    const int ib = floorToInt(xb);
    if (ia == ib) {
        // Both ends are in the same pixel, which gets the width between them; no whole pixels lie
        // in between.
        _cover[ia] += static_cast<int32_t>((xb - xa) * static_cast<float>(units) + 0.5f);
    } else {
        _cover[ia] += static_cast<int32_t>((static_cast<float>(ia + 1) - xa) * static_cast<float>(units) + 0.5f);
        // The run of whole pixels, as a difference; nothing is ever written
        // past the last pixel the row paints.
        if (ib < bx1) {
            _delta[ia + 1] += units;
            _delta[ib] -= units;
            _cover[ib] += static_cast<int32_t>((xb - static_cast<float>(ib)) * static_cast<float>(units) + 0.5f);
        } else if (ia + 1 < bx1) {
            // The span reaches the right bound, where the row ends, so the running sum needn't be
            // brought down again.
            _delta[ia + 1] += units;
        }
    }
    // These limits must take in every entry touched above, since flushRow paints and clears only
    // what lies between them.
    _minX = std::min(_minX, ia);
    _maxX = std::max(_maxX, std::min(ib, bx1 - 1));
}

void PathFiller::flushRow(const Target& t, int row, uint32_t color, BlendMode blend) {
    if (_maxX < _minX) return;
    const int x0 = _minX, x1 = _maxX;
    const long offset = static_cast<long>(row) * t.width;
    if (t.stencil) {
        uint8_t* out = t.stencil + offset;
        const uint32_t alpha = alphaOf(color);
        int32_t run = 0;
        for (int x = x0; x <= x1; ++x) {
            run += _delta[x];
            int32_t c = run + _cover[x];
            _delta[x] = 0;
            _cover[x] = 0;
            if (c <= 0) continue;
            c = std::min(c, 256);
            uint8_t v;
            if (t.stencilByGeometry) {
                // Full coverage is 256, one more than a byte holds.
                v = static_cast<uint8_t>(std::min(255, c));
            } else {
                // The colour's alpha is weighed by the coverage before the test: alpha 255 at
                // coverage 128 gives 127.
                v = ((alpha * static_cast<uint32_t>(c)) >> 8) > t.stencilAlphaRef ? 255 : 0;
            }
            // The larger value stays, so a faint edge doesn't weaken a mark left by an earlier
            // shape.
            out[x] = std::max(out[x], v);
        }
        PixelRect& dirty = *t.stencilDirty;
        dirty = dirty.unite(PixelRect{x0, row, x1 + 1, row + 1});
    } else {
        uint32_t* dst = t.pixels + offset;
        const uint8_t* mask = t.mask ? t.mask + offset : nullptr;
        const bool masked = mask != nullptr;
        int32_t* cover = _cover.data();
        int32_t* delta = _delta.data();
        switch (blend) {
            case BlendMode::ADD:
                paintCoverageRowMasked<BlendMode::ADD>(masked, dst, mask, cover, delta, x0, x1, color);
                break;
            case BlendMode::REPLACE:
                paintCoverageRowMasked<BlendMode::REPLACE>(masked, dst, mask, cover, delta, x0, x1, color);
                break;
            case BlendMode::MULTIPLY:
                paintCoverageRowMasked<BlendMode::MULTIPLY>(masked, dst, mask, cover, delta, x0, x1, color);
                break;
            case BlendMode::NORMAL:
                paintCoverageRowMasked<BlendMode::NORMAL>(masked, dst, mask, cover, delta, x0, x1, color);
                break;
        }
    }
    // Back to an empty range, so a following row without spans is skipped at the top.
    _minX = t.width + 1;
    _maxX = -1;
}

// Fills by the nonzero winding rule, sample line by sample line. ends[c] is the index just past
// contour c's last point, and each contour starts where the previous one ended. Edges wait in
// order of their upper ends, become active when a line reaches them and are dropped when it has
// passed them.
void PathFiller::fill(const Target& t, const Vec2* points, const int* ends, int contours, uint32_t color,
                      BlendMode blend, bool antialias) {
    if (!t.pixels || t.bounds.empty() || contours <= 0) return;
    if (!t.stencil && color == 0 && blend != BlendMode::REPLACE) return;
    _edges.clear();
    float minY = 1e30f, maxY = -1e30f;
    int begin = 0;
    for (int c = 0; c < contours; ++c) {
        const int end = ends[c];
        for (int i = begin; i < end; ++i) {
            // The last point is joined to the contour's first, so contours needn't be closed by
            // the caller.
            Vec2 a = points[i], b = points[i + 1 < end ? i + 1 : begin];
            // An edge with an infinite or NaN end is left out; it would spoil the row range and
            // the sorting.
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
            if (a.y == b.y) continue;
            // Edges are stored with the upper end first; dir keeps the direction they were drawn
            // in, which the winding count needs.
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            _edges.push_back(Edge{a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, b.y);
        }
        begin = end;
    }
    if (_edges.empty()) return;
    std::sort(_edges.begin(), _edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    const size_t need = static_cast<size_t>(t.width) + 2;
    // Buffers that are large enough aren't cleared here: flushRow zeroes whatever addSpan has
    // touched, so they are all zeros between fills. Any new way out of the row loop has to keep
    // this so.
    if (_cover.size() < need) {
        _cover.assign(need, 0);
        _delta.assign(need, 0);
    }
    _minX = t.width + 1;
    _maxX = -1;
    _active.clear();

    const int samples = antialias ? 4 : 1;
    // Samples times units must make 256, full coverage: four lines of 64, or one of 256.
    const int units = antialias ? 64 : 256;
    const int rowBegin = std::max(t.bounds.y0, floorToInt(minY));
    const int rowEnd = std::min(t.bounds.y1, ceilToInt(maxY));
    size_t nextEdge = 0;
    for (int row = rowBegin; row < rowEnd; ++row) {
        for (int s = 0; s < samples; ++s) {
            // The sample lines lie in the middle of equal strips: at 0.125, 0.375, 0.625 and 0.875
            // of the row with antialiasing, or at 0.5 without.
            const float yc = static_cast<float>(row) + (static_cast<float>(s) + 0.5f) / static_cast<float>(samples);
            while (nextEdge < _edges.size() && _edges[nextEdge].y0 <= yc) _active.push_back(static_cast<int>(nextEdge++));
            _crossings.clear();
            for (size_t i = 0; i < _active.size();) {
                const Edge& e = _edges[static_cast<size_t>(_active[i])];
                if (e.y1 <= yc) {
                    // The last active edge takes the freed place, so i stays where it is to look
                    // at that edge next. This mixes up the order, which doesn't matter because the
                    // crossings are sorted afterwards.
                    _active[i] = _active.back();
                    _active.pop_back();
                    continue;
                }
                _crossings.push_back(Crossing{e.x0 + (yc - e.y0) * e.slope, e.dir});
                ++i;
            }
            if (_crossings.size() < 2) continue;
            std::sort(_crossings.begin(), _crossings.end(),
                      [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            // A span runs from where the count leaves zero to where it returns. Two nested
            // contours in the same direction count 0, 1, 2, 1, 0 and give one span; in opposite
            // directions they count 0, 1, 0, 1, 0, which leaves a hole.
            int winding = 0;
            float start = 0;
            for (const Crossing& c : _crossings) {
                const int before = winding;
                winding += c.dir;
                if (before == 0 && winding != 0) {
                    start = c.x;
                } else if (before != 0 && winding == 0) {
                    if (antialias) {
                        addSpan(start, c.x, units, t.bounds.x0, t.bounds.x1);
                    } else {
                        // Whole pixels whose centres are inside.
                        const auto a = static_cast<float>(ceilToInt(start - 0.5)),
                                   b = static_cast<float>(ceilToInt(c.x - 0.5));
                        // Both ends are whole numbers, so every pixel in between gets the full 256
                        // units and none is partly covered.
                        addSpan(a, b, units, t.bounds.x0, t.bounds.x1);
                    }
                }
            }
        }
        // Only after all sample lines of the row, as their coverage adds up to the final value of
        // each pixel.
        flushRow(t, row, color, blend);
    }
}

}  // namespace raster
}  // namespace engine
