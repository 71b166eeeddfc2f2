#include "engine/render/RasterWide.h"

#include <algorithm>
#include <vector>

#include "engine/base/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_RASTER_WIDE 1
#else
#define ENGINE_RASTER_WIDE 0
#endif

namespace engine {
namespace raster {
namespace wide {

namespace {

bool g_switchedOff = false;

}  // namespace

bool enabled() { return ENGINE_RASTER_WIDE && !g_switchedOff && hasAvx2(); }

void setEnabled(bool on) { g_switchedOff = !on; }

#if ENGINE_RASTER_WIDE

// A byte unpacked into the high half of its 16-bit lane is the channel
// times 256, so that the high half of its product with a weight is the
// channel times the weight, shifted down by 8. Unpacking and packing both
// work within 128-bit halves, so the pixels keep their order.
#define WIDE __attribute__((target("avx2")))

namespace {

enum class Mode { NORMAL, ADD, REPLACE };

struct Pixels8 {
    __m256i lo, hi;  // pixels 0, 1, 4, 5 and 2, 3, 6, 7 of eight, 16 bits a channel
};

WIDE inline Pixels8 tinted(__m256i s, __m256i weights) {
    const __m256i zero = _mm256_setzero_si256();
    return Pixels8{_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), weights),
                   _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), weights)};
}

// 256 - alpha in every lane of each pixel: the alpha lane's low byte
// spread over its pixel's four lanes (its high byte is 0).
WIDE inline __m256i keep(__m256i s) {
    const __m256i spread = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1,  //
                                            6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    return _mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_shuffle_epi8(s, spread));
}

template <Mode M>
WIDE inline __m256i blend8(__m256i d, __m256i s, __m256i weights) {
    const Pixels8 t = tinted(s, weights);
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (M == Mode::REPLACE) {
        return _mm256_packus_epi16(t.lo, t.hi);
    } else if constexpr (M == Mode::ADD) {
        return _mm256_packus_epi16(_mm256_add_epi16(_mm256_unpacklo_epi8(d, zero), t.lo),
                                   _mm256_add_epi16(_mm256_unpackhi_epi8(d, zero), t.hi));
    } else {
        return _mm256_packus_epi16(
            _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), keep(t.lo)), t.lo),
            _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), keep(t.hi)), t.hi));
    }
}

WIDE inline __m256i load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
WIDE inline void store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The same for four pixels (a row's last few).
template <Mode M>
WIDE inline __m128i blend4(__m128i d, __m128i s, __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), weights);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), weights);
    if constexpr (M == Mode::REPLACE) {
        return _mm_packus_epi16(lo, hi);
    } else if constexpr (M == Mode::ADD) {
        return _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(d, zero), lo),
                                _mm_add_epi16(_mm_unpackhi_epi8(d, zero), hi));
    } else {
        const __m128i spread = _mm_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
        const __m128i full = _mm_set1_epi16(256);
        const __m128i keepLo = _mm_sub_epi16(full, _mm_shuffle_epi8(lo, spread));
        const __m128i keepHi = _mm_sub_epi16(full, _mm_shuffle_epi8(hi, spread));
        return _mm_packus_epi16(_mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), keepLo), lo),
                                _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), keepHi), hi));
    }
}

WIDE inline __m128i load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
WIDE inline void store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

template <Mode M>
WIDE void copyRows(const Rows& r) {
    const __m256i weights = _mm256_set1_epi64x(static_cast<long long>(r.weights));
    const __m128i weights4 = _mm256_castsi256_si128(weights);
    uint32_t* dstRow = r.dst;
    const uint32_t* srcRow = r.src;
    for (int y = 0; y < r.rows; ++y, dstRow += r.dstPitch, srcRow += r.srcPitch) {
        int a = 0, b = r.to - r.from;
        if (r.spans) {
            a = std::max(a, static_cast<int>(r.spans[y].begin) - r.from);
            b = std::min(b, static_cast<int>(r.spans[y].end) - r.from);
        }
        const int n = b - a;
        if (n <= 0) continue;
        uint32_t* dst = dstRow + a;
        const uint32_t* src = srcRow + a;
        int i = 0;
        for (; i + 8 <= n; i += 8) store8(dst + i, blend8<M>(load8(dst + i), load8(src + i), weights));
        if (i == n) continue;
        // The last few: a whole four or eight where the row has room (its
        // transparent columns change nothing), else four and one by one.
        const int left = n - i;
        const int room = M == Mode::REPLACE ? 0 : r.room - (r.from + a + i);
        if (left <= 4 && room >= 4) {
            store4(dst + i, blend4<M>(load4(dst + i), load4(src + i), weights4));
            continue;
        }
        if (room >= 8) {
            store8(dst + i, blend8<M>(load8(dst + i), load8(src + i), weights));
            continue;
        }
        if (left >= 4) {
            store4(dst + i, blend4<M>(load4(dst + i), load4(src + i), weights4));
            i += 4;
        }
        for (; i < n; ++i) {
            const __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst[i]));
            const __m128i v = blend4<M>(d, _mm_cvtsi32_si128(static_cast<int>(src[i])), weights4);
            dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
        }
    }
}

// The pixels beneath, unpacked for blending with tinted lanes: each channel
// in the high byte of its lane to be scaled (normal), in the low byte to be
// added to.
template <Mode M>
WIDE inline __m256i under(__m256i d, bool high) {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (M == Mode::ADD) return high ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
    return high ? _mm256_unpackhi_epi8(zero, d) : _mm256_unpacklo_epi8(zero, d);
}
template <Mode M>
WIDE inline __m128i under(__m128i d, bool high) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (M == Mode::ADD) return high ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
    return high ? _mm_unpackhi_epi8(zero, d) : _mm_unpacklo_epi8(zero, d);
}

// Tinted lanes t blended onto the unpacked pixels beneath, as blend8 and
// blend4 do.
template <Mode M>
WIDE inline __m256i blendLanes(__m256i d, __m256i t) {
    if constexpr (M == Mode::ADD) return _mm256_add_epi16(d, t);
    return _mm256_add_epi16(_mm256_mulhi_epu16(d, keep(t)), t);
}
template <Mode M>
WIDE inline __m128i blendLanes(__m128i d, __m128i t) {
    if constexpr (M == Mode::ADD) return _mm_add_epi16(d, t);
    const __m128i spread = _mm_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    return _mm_add_epi16(_mm_mulhi_epu16(d, _mm_sub_epi16(_mm_set1_epi16(256), _mm_shuffle_epi8(t, spread))), t);
}

template <Mode M>
WIDE inline void copyEight(uint32_t* d, const uint16_t* lanes, __m256i weights) {
    const __m256i lo = _mm256_mulhi_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)), weights);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 16)), weights);
    const __m256i beneath = load8(d);
    store8(d, _mm256_packus_epi16(blendLanes<M>(under<M>(beneath, false), lo),
                                  blendLanes<M>(under<M>(beneath, true), hi)));
}

template <Mode M>
WIDE inline void copyFour(uint32_t* d, const uint16_t* lanes, __m128i weights) {
    const __m128i lo = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)), weights);
    const __m128i hi = _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 8)), weights);
    const __m128i beneath = load4(d);
    store4(d, _mm_packus_epi16(blendLanes<M>(under<M>(beneath, false), lo),
                               blendLanes<M>(under<M>(beneath, true), hi)));
}

// One pixel of the picture, as the row copies' last ones.
template <Mode M>
WIDE inline void copyOne(uint32_t* d, uint32_t source, __m128i weights) {
    const __m128i v = blend4<M>(_mm_cvtsi32_si128(static_cast<int>(*d)), _mm_cvtsi32_si128(static_cast<int>(source)),
                                weights);
    *d = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
}

// Pieces of `Width` pixels of a picture that lies partly outside the clip:
// those inside whole, the pixels inside of those across its edge one by one.
template <Mode M, int Width>
WIDE void copyAcross(const Placed& p, const std::vector<uint32_t>& places, const uint16_t* lanes, __m256i weights,
                     __m128i weights4) {
    const Picture& pic = *p.picture;
    for (uint32_t place : places) {
        const long row = p.y + static_cast<long>(place >> 16);
        const long column = p.x + static_cast<long>(place & 0xFFFF);
        const uint16_t* own = lanes;
        lanes += 4 * Width;
        if (row < p.clip.y0 || row >= p.clip.y1 || column >= p.clip.x1 || column + Width <= p.clip.x0) continue;
        uint32_t* d = p.pixels + row * p.pitch + column;
        if (column >= p.clip.x0 && column + Width <= p.clip.x1) {
            if constexpr (Width == 8) {
                copyEight<M>(d, own, weights);
            } else {
                copyFour<M>(d, own, weights4);
            }
            continue;
        }
        const uint32_t* source = pic.pixels + static_cast<long>(place >> 16) * pic.stride + (place & 0xFFFF);
        for (long i = std::max(0L, p.clip.x0 - column); i < Width && column + i < p.clip.x1; ++i) {
            copyOne<M>(d + i, source[i], weights4);
        }
    }
}

template <Mode M>
WIDE void copyPieces(const Placed& p) {
    const Pieces& pieces = *p.picture->pieces;
    const __m256i weights = _mm256_set1_epi64x(static_cast<long long>(p.weights));
    const __m128i weights4 = _mm256_castsi256_si128(weights);
    const uint16_t* lanes = pieces.lanes.data();
    const bool inside = p.x >= p.clip.x0 && p.y >= p.clip.y0 && p.x + pieces.right <= p.clip.x1 &&
                        p.y + p.picture->height <= p.clip.y1;
    if (inside) {
        uint32_t* const origin = p.pixels + p.y * p.pitch + p.x;
        const int32_t* offset = pieces.offsets(p.pitch);
        for (size_t i = 0, n = pieces.eights.size(); i < n; ++i, lanes += 32) copyEight<M>(origin + *offset++, lanes, weights);
        for (size_t i = 0, n = pieces.fours.size(); i < n; ++i, lanes += 16) copyFour<M>(origin + *offset++, lanes, weights4);
        return;
    }
    // Across an edge: each piece by where it lands.
    copyAcross<M, 8>(p, pieces.eights, lanes, weights, weights4);
    copyAcross<M, 4>(p, pieces.fours, lanes + 32 * pieces.eights.size(), weights, weights4);
}

}  // namespace

void copyNormal(const Rows& rows) { copyRows<Mode::NORMAL>(rows); }
void copyAdd(const Rows& rows) { copyRows<Mode::ADD>(rows); }
void copyReplace(const Rows& rows) { copyRows<Mode::REPLACE>(rows); }
void copyPiecesNormal(const Placed& placed) { copyPieces<Mode::NORMAL>(placed); }
void copyPiecesAdd(const Placed& placed) { copyPieces<Mode::ADD>(placed); }

#else

void copyNormal(const Rows&) {}
void copyAdd(const Rows&) {}
void copyReplace(const Rows&) {}
void copyPiecesNormal(const Placed&) {}
void copyPiecesAdd(const Placed&) {}

#endif

const int32_t* Pieces::offsets(long pitch) const {
    if (pitch != _offsetsPitch) {
        _offsets.clear();
        _offsets.reserve(eights.size() + fours.size());
        for (const auto* places : {&eights, &fours}) {
            for (uint32_t place : *places) {
                _offsets.push_back(static_cast<int32_t>(static_cast<long>(place >> 16) * pitch + (place & 0xFFFF)));
            }
        }
        _offsetsPitch = pitch;
    }
    return _offsets.data();
}

void Pieces::cut(const Picture& picture) {
    _offsetsPitch = -1;
    eights.clear();
    fours.clear();
    lanes.clear();
    right = 0;
    if (!picture.pixels || !picture.rows) return;
    // Where the pieces go: a row's span in eights, its last four or fewer
    // pixels in a four. Each reads only its own row (the stride leaves room
    // past the width); a picture without that room is not cut.
    for (int y = 0; y < picture.height; ++y) {
        const RowSpan& span = picture.rows[y];
        int x = span.begin;
        for (; span.end - x > 4; x += 8) eights.push_back(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
        if (x < span.end) fours.push_back(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
        right = std::max(right, x < span.end ? x + 4 : x);
    }
    if (right > picture.stride) {
        eights.clear();
        fours.clear();
        right = 0;
        return;
    }
    // The lanes of pixels p0..p7 as the copies unpack them: p0, p1, p4, p5
    // then p2, p3, p6, p7 (p0, p1 then p2, p3 for a four); the fours' after
    // every eight's.
    static const int kOrder8[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    static const int kOrder4[4] = {0, 1, 2, 3};
    lanes.reserve(eights.size() * 32 + fours.size() * 16);
    auto addLanes = [this, &picture](uint32_t place, const int* order, int n) {
        const uint32_t* px = picture.pixels + static_cast<long>(place >> 16) * picture.stride + (place & 0xFFFF);
        for (int i = 0; i < n; ++i) {
            const uint32_t p = px[order[i]];
            for (int c = 0; c < 4; ++c) lanes.push_back(static_cast<uint16_t>(((p >> (8 * c)) & 0xFF) << 8));
        }
    };
    for (uint32_t place : eights) addLanes(place, kOrder8, 8);
    for (uint32_t place : fours) addLanes(place, kOrder4, 4);
}

}  // namespace wide
}  // namespace raster
}  // namespace engine
