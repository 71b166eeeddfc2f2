#pragma once
// The per-pixel steps of the rasteriser's spans, for Raster.cpp only: a
// pixel on its way from the sampler to the frame is a `Px` (four 16-bit
// channels R, G, B, A: the low half of an SSE2 register where the machine
// has SSE2, the lanes of a uint64_t otherwise), so that sampling, tinting,
// masking and blending never pack and unpack in between.
#include <cstdint>

#include "engine/render/RasterPixel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define ENGINE_RASTER_SSE2 1
#else
#define ENGINE_RASTER_SSE2 0
#endif

#if defined(__GNUC__)
#define RASTER_INLINE inline __attribute__((always_inline))
#else
#define RASTER_INLINE inline
#endif

namespace engine {
namespace raster {
namespace kernel {

#if ENGINE_RASTER_SSE2

using Px = __m128i;

RASTER_INLINE Px zero() { return _mm_setzero_si128(); }
RASTER_INLINE Px load(uint32_t p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), zero()); }
RASTER_INLINE uint32_t store(Px p) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p))); }
// The same weight (0..256) for every channel.
RASTER_INLINE Px splat(uint32_t w) { return _mm_set1_epi16(static_cast<short>(w)); }
// One weight per channel.
RASTER_INLINE Px weights(const uint32_t w[4]) {
    return _mm_setr_epi16(static_cast<short>(w[0]), static_cast<short>(w[1]), static_cast<short>(w[2]),
                          static_cast<short>(w[3]), 0, 0, 0, 0);
}
// Channel times weight / 256.
RASTER_INLINE Px mul(Px p, Px w) { return _mm_srli_epi16(_mm_mullo_epi16(p, w), 8); }
RASTER_INLINE uint32_t alpha(Px p) { return static_cast<uint32_t>(_mm_extract_epi16(p, 3)); }
RASTER_INLINE Px add(Px a, Px b) { return _mm_add_epi16(a, b); }
// 256 - alpha as the weight of what lies beneath, in every channel (of
// both pixels of a pair). With colour at most alpha the sum never passes 255.
RASTER_INLINE Px inverseAlphaWeight(Px s) {
    return _mm_sub_epi16(_mm_set1_epi16(256), _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF));
}
// Each channel's own value as a weight.
RASTER_INLINE Px selfWeight(Px s) { return _mm_add_epi16(s, _mm_srli_epi16(s, 7)); }
RASTER_INLINE Px lerp(Px a, Px b, uint32_t w) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, splat(256 - w)), _mm_mullo_epi16(b, splat(w))), 8);
}

// Horizontal and vertical bilinear weights for a fraction f of 0..255:
// 256 - f in the low four lanes, f in the high four.
struct WeightTable {
    int16_t lanes[256][8];
};
constexpr WeightTable makeWeightTable() {
    WeightTable t{};
    for (int f = 0; f < 256; ++f) {
        for (int i = 0; i < 4; ++i) {
            t.lanes[f][i] = static_cast<int16_t>(256 - f);
            t.lanes[f][i + 4] = static_cast<int16_t>(f);
        }
    }
    return t;
}
alignas(16) inline constexpr WeightTable kWeightTable = makeWeightTable();
RASTER_INLINE Px fractionWeights(uint32_t f) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kWeightTable.lanes[f]));
}

// Vertical weights of a fraction, for both texels of a pair.
struct RowWeights {
    Px top, bottom;
};
RASTER_INLINE RowWeights rowWeights(uint32_t fy) {
    const Px w = fractionWeights(fy);
    return RowWeights{_mm_shuffle_epi32(w, 0x44), _mm_shuffle_epi32(w, 0xEE)};
}

// Bilinear sample of texels (x, x+1) of rows r0 and r1; `pair` false when
// x + 1 is not to be read (its weight is then 0).
RASTER_INLINE Px bilinear(const uint32_t* r0, const uint32_t* r1, int x, bool pair, const RowWeights& wy, uint32_t fx) {
    __m128i t0, t1;
    if (pair) {
        t0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + x));
        t1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + x));
    } else {
        t0 = _mm_cvtsi32_si128(static_cast<int>(r0[x]));
        t1 = _mm_cvtsi32_si128(static_cast<int>(r1[x]));
    }
    const __m128i a = _mm_unpacklo_epi8(t0, zero()), b = _mm_unpacklo_epi8(t1, zero());
    const __m128i v =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wy.top), _mm_mullo_epi16(b, wy.bottom)), 8);
    __m128i h = _mm_mullo_epi16(v, fractionWeights(fx));
    h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
    return _mm_srli_epi16(h, 8);
}


// out[i] = r0[i] blended toward r1[i] by fy / 256, for count texels.
inline void blendRows(const uint32_t* r0, const uint32_t* r1, uint32_t fy, uint32_t* out, int count) {
    const __m128i w0 = splat(256 - fy), w1 = splat(fy), z = zero();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, z), w0), _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), w1)), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, z), w0), _mm_mullo_epi16(_mm_unpackhi_epi8(b, z), w1)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < count; ++i) out[i] = store(lerp(load(r0[i]), load(r1[i]), fy));
}

// Texels x and x + 1 of one row blended by the weights of fractionWeights().
RASTER_INLINE Px linear(const uint32_t* row, int x, Px weights) {
    __m128i h = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x)), zero()),
                                weights);
    h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
    return _mm_srli_epi16(h, 8);
}
using ColumnWeights = Px;
RASTER_INLINE ColumnWeights columnWeights(uint32_t fx) { return fractionWeights(fx); }

// Two pixels side by side: eight lanes, the first pixel in the low four.
#define ENGINE_RASTER_PAIRS 1
RASTER_INLINE Px loadPair(const uint32_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero());
}
RASTER_INLINE void storePair(uint32_t* p, Px v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
}
// Both pixels' samples from one row, with their columns' weights.
RASTER_INLINE Px linearPair(const uint32_t* row, int xa, Px wa, int xb, Px wb) {
    const __m128i ha =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + xa)), zero()), wa);
    const __m128i hb =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + xb)), zero()), wb);
    return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(ha, hb), _mm_unpackhi_epi64(ha, hb)), 8);
}
// Per-channel weights for both pixels of a pair.
RASTER_INLINE Px pairWeights(Px w) { return _mm_unpacklo_epi64(w, w); }

// Four pixels side by side: two pairs, the first two pixels in `lo`.
struct Quad {
    Px lo, hi;
};
RASTER_INLINE Quad loadQuad(const uint32_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return Quad{_mm_unpacklo_epi8(v, zero()), _mm_unpackhi_epi8(v, zero())};
}
RASTER_INLINE void storeQuad(uint32_t* p, const Quad& q) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(q.lo, q.hi));
}

// Texels x and x + 1 of one row blended by fx / 256 (`pair` false: x alone).
RASTER_INLINE Px linear(const uint32_t* row, int x, bool pair, uint32_t fx) {
    const __m128i t = pair ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x))
                           : _mm_cvtsi32_si128(static_cast<int>(row[x]));
    __m128i h = _mm_mullo_epi16(_mm_unpacklo_epi8(t, zero()), fractionWeights(fx));
    h = _mm_add_epi16(h, _mm_srli_si128(h, 8));
    return _mm_srli_epi16(h, 8);
}

#else  // plain C++: the lanes of a uint64_t (R, B, G, A from the low lane up)

using Px = uint64_t;

RASTER_INLINE Px zero() { return 0; }
RASTER_INLINE Px load(uint32_t p) { return expand(p); }
RASTER_INLINE uint32_t store(Px p) { return compact(saturate(p)); }
struct Weights {
    uint32_t w[4];
};
RASTER_INLINE uint32_t splat(uint32_t w) { return w; }
RASTER_INLINE Weights weights(const uint32_t w[4]) { return Weights{{w[0], w[1], w[2], w[3]}}; }
RASTER_INLINE Px mul(Px p, uint32_t w) { return scaleExpanded(p, w); }
RASTER_INLINE Px mul(Px p, const Weights& w) {
    // Lanes: R (w0), B (w2), G (w1), A (w3).
    return (((p & 0xFFFF) * w.w[0]) >> 8) | ((((p >> 16) & 0xFFFF) * w.w[2]) >> 8 << 16) |
           ((((p >> 32) & 0xFFFF) * w.w[1]) >> 8 << 32) | ((((p >> 48) & 0xFFFF) * w.w[3]) >> 8 << 48);
}
RASTER_INLINE uint32_t alpha(Px p) { return static_cast<uint32_t>(p >> 48) & 0xFFFF; }
RASTER_INLINE Px add(Px a, Px b) { return a + b; }
RASTER_INLINE uint32_t inverseAlphaWeight(Px s) { return 256 - (alpha(s) > 255 ? 255 : alpha(s)); }
RASTER_INLINE Weights selfWeight(Px s) {
    const uint32_t r = static_cast<uint32_t>(s & 0xFF), b = static_cast<uint32_t>((s >> 16) & 0xFF);
    const uint32_t g = static_cast<uint32_t>((s >> 32) & 0xFF), a = static_cast<uint32_t>((s >> 48) & 0xFF);
    return Weights{{weightOf(r), weightOf(g), weightOf(b), weightOf(a)}};
}
RASTER_INLINE Px lerp(Px a, Px b, uint32_t w) { return ((((b - a) * w) >> 8) + a) & kLaneMask; }

struct RowWeights {
    uint32_t fy;
};
RASTER_INLINE RowWeights rowWeights(uint32_t fy) { return RowWeights{fy}; }

RASTER_INLINE Px bilinear(const uint32_t* r0, const uint32_t* r1, int x, bool pair, const RowWeights& wy, uint32_t fx) {
    const int x1 = pair ? x + 1 : x;
    const Px top = lerp(expand(r0[x]), expand(r0[x1]), fx);
    const Px bottom = lerp(expand(r1[x]), expand(r1[x1]), fx);
    return lerp(top, bottom, wy.fy);
}


inline void blendRows(const uint32_t* r0, const uint32_t* r1, uint32_t fy, uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = compact(lerp(expand(r0[i]), expand(r1[i]), fy));
}

RASTER_INLINE Px linear(const uint32_t* row, int x, bool pair, uint32_t fx) {
    return lerp(expand(row[x]), expand(row[pair ? x + 1 : x]), fx);
}
using ColumnWeights = uint32_t;
RASTER_INLINE ColumnWeights columnWeights(uint32_t fx) { return fx; }
RASTER_INLINE Px linear(const uint32_t* row, int x, ColumnWeights fx) {
    return lerp(expand(row[x]), expand(row[x + 1]), fx);
}

#endif

// --- blending a source pixel into the frame's pixel ---------------------------------

template <BlendMode B>
RASTER_INLINE uint32_t blendInto(uint32_t dst, Px s) {
    if constexpr (B == BlendMode::REPLACE) {
        return store(s);
    } else if constexpr (B == BlendMode::ADD) {
        return store(add(load(dst), s));
    } else if constexpr (B == BlendMode::MULTIPLY) {
        const Px d = load(dst);
        return store(add(mul(d, inverseAlphaWeight(s)), mul(d, selfWeight(s))));
    } else {
        return store(add(mul(load(dst), inverseAlphaWeight(s)), s));
    }
}

#if ENGINE_RASTER_SSE2
// A source pair over the pair beneath it, before packing.
template <BlendMode B>
RASTER_INLINE Px blendPair(Px d, Px s) {
    if constexpr (B == BlendMode::REPLACE) {
        return s;
    } else if constexpr (B == BlendMode::ADD) {
        return add(d, s);
    } else if constexpr (B == BlendMode::MULTIPLY) {
        return add(mul(d, inverseAlphaWeight(s)), mul(d, selfWeight(s)));
    } else {
        return add(mul(d, inverseAlphaWeight(s)), s);
    }
}

// The same for four pixels.
template <BlendMode B>
RASTER_INLINE void blendQuadInto(uint32_t* dst, const Quad& s) {
    if constexpr (B == BlendMode::REPLACE) {
        storeQuad(dst, s);
    } else {
        const Quad d = loadQuad(dst);
        storeQuad(dst, Quad{blendPair<B>(d.lo, s.lo), blendPair<B>(d.hi, s.hi)});
    }
}

// The same for both pixels of a pair.
template <BlendMode B>
RASTER_INLINE void blendPairInto(uint32_t* dst, Px s) {
    if constexpr (B == BlendMode::REPLACE) {
        storePair(dst, s);
    } else if constexpr (B == BlendMode::ADD) {
        storePair(dst, add(loadPair(dst), s));
    } else if constexpr (B == BlendMode::MULTIPLY) {
        const Px d = loadPair(dst);
        storePair(dst, add(mul(d, inverseAlphaWeight(s)), mul(d, selfWeight(s))));
    } else {
        storePair(dst, add(mul(loadPair(dst), inverseAlphaWeight(s)), s));
    }
}
#endif

}  // namespace kernel
}  // namespace raster
}  // namespace engine
