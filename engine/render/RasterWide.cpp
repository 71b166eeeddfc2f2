#include "engine/render/RasterWide.h"

#include <algorithm>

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

bool supported() {
#if ENGINE_RASTER_WIDE
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
#else
    return false;
#endif
}

bool g_switchedOff = false;

}  // namespace

bool enabled() { return !g_switchedOff && supported(); }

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

}  // namespace

void copyNormal(const Rows& rows) { copyRows<Mode::NORMAL>(rows); }
void copyAdd(const Rows& rows) { copyRows<Mode::ADD>(rows); }
void copyReplace(const Rows& rows) { copyRows<Mode::REPLACE>(rows); }

#else

void copyNormal(const Rows&) {}
void copyAdd(const Rows&) {}
void copyReplace(const Rows&) {}

#endif

}  // namespace wide
}  // namespace raster
}  // namespace engine
