#pragma once
// The lane types and steps particle emission and drawing work with, for
// ParticleSystem.cpp: W floats (or 32-bit integers) and W / 2 doubles (or
// 64-bit integers) at once, as the compiler's vector types: W = 4 is SSE2 on
// x86-64 and NEON on ARM, W = 8 is AVX2 (in functions built for it). Each
// lane does exactly the float steps a single particle would, so the width
// never changes a result. Eight-wide lanes pass through these (always
// inlined) steps only inside functions built for AVX2: GCC's note that such
// vectors would pass differently without AVX does not apply (the file that
// includes this turns it off).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__)
#define PARTICLE_INLINE inline __attribute__((always_inline))
#else
#define PARTICLE_INLINE inline
#endif

namespace engine {
namespace particle_lanes {

template <int W>
struct Lanes {
    static constexpr size_t kWidth = W;
    typedef float Floats __attribute__((vector_size(4 * W)));
    typedef int32_t Ints __attribute__((vector_size(4 * W)));
    typedef double Doubles __attribute__((vector_size(4 * W)));  // W / 2 of them
    typedef int64_t Longs __attribute__((vector_size(4 * W)));
    // W floats (or integers) at any float's address, read or written as
    // such (so that the compiler knows they touch nothing else).
    typedef float LooseFloats __attribute__((vector_size(4 * W), aligned(4)));
    typedef int32_t LooseInts __attribute__((vector_size(4 * W), aligned(4)));
};

// The bits of one lane type seen as another of the same size.
template <typename To, typename From>
PARTICLE_INLINE To bitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "same size");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

template <int W>
PARTICLE_INLINE typename Lanes<W>::Floats load(const float* p) {
    return *reinterpret_cast<const typename Lanes<W>::LooseFloats*>(p);
}
template <int W>
PARTICLE_INLINE typename Lanes<W>::Ints loadInts(const uint32_t* p) {
    return *reinterpret_cast<const typename Lanes<W>::LooseInts*>(p);
}
template <int W>
PARTICLE_INLINE void store(float* p, typename Lanes<W>::Floats v) {
    *reinterpret_cast<typename Lanes<W>::LooseFloats*>(p) = v;
}
template <int W>
PARTICLE_INLINE void storeInts(uint32_t* p, typename Lanes<W>::Ints v) {
    *reinterpret_cast<typename Lanes<W>::LooseInts*>(p) = v;
}
template <typename V, typename T>
PARTICLE_INLINE V splat(T v) {
    V out;
    for (size_t i = 0; i < sizeof(V) / sizeof(T); ++i) out[i] = v;
    return out;
}
// `count` floats (a multiple of W) copied or set, W at a time (short enough
// that a string instruction would cost more than it saves).
template <int W>
PARTICLE_INLINE void copyBatch(float* to, const float* from, size_t count) {
    for (size_t i = 0; i < count; i += W) store<W>(to + i, load<W>(from + i));
}
template <int W>
PARTICLE_INLINE void setBatch(float* to, float v, size_t count) {
    const auto s = splat<typename Lanes<W>::Floats>(v);
    for (size_t i = 0; i < count; i += W) store<W>(to + i, s);
}
// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
template <typename F, typename I>
PARTICLE_INLINE F select(I mask, F a, F b) {
    return bitsAs<F>((mask & bitsAs<I>(a)) | (~mask & bitsAs<I>(b)));
}
// As std::max(0.0f, v) and std::min(1.0f, std::max(0.0f, v)), lane by lane
// (a NaN gives 0).
template <typename F>
PARTICLE_INLINE F atLeast0(F v) {
    using I = decltype(v > 0);
    return bitsAs<F>(bitsAs<I>(v) & (v > 0));
}
template <typename F>
PARTICLE_INLINE F clamp01(F v) {
    const F low = atLeast0(v);
    return select(low < 1, low, splat<F>(1.0f));
}

// Sines and cosines of angles in radians, worked in double W / 2 at a time:
// each angle less its nearest multiple of pi/2, then the Taylor series to
// the ninth power (under 2e-9 off within a quarter turn), so that the floats
// come out as the library's would, at a fraction of its cost and without a
// branch. Angles beyond the reach of the reduction go to the library.
// `count` is a multiple of W.
template <int W>
PARTICLE_INLINE void sinCos(const float* radians, float* sine, float* cosine, size_t count) {
    using D = typename Lanes<W>::Doubles;
    using L = typename Lanes<W>::Longs;
    constexpr size_t kHalf = W / 2;
    const D twoOverPi = splat<D>(0.63661977236758134308);
    const D piOverTwoHigh = splat<D>(1.5707963267341256);  // its first 33 bits
    const D piOverTwoLow = splat<D>(6.077100506506192e-11);
    const D round = splat<D>(6755399441055744.0);  // 1.5 * 2^52: adding it rounds to a whole number
    const D s1 = splat<D>(-1.0 / 6), s2 = splat<D>(1.0 / 120), s3 = splat<D>(-1.0 / 5040), s4 = splat<D>(1.0 / 362880);
    const D c1 = splat<D>(-1.0 / 2), c2 = splat<D>(1.0 / 24), c3 = splat<D>(-1.0 / 720), c4 = splat<D>(1.0 / 40320);
    const D one = splat<D>(1.0);
    const L three = splat<L>(int64_t{3}), none = splat<L>(int64_t{0});
    for (size_t i = 0; i < count; i += kHalf) {
        D x;
        for (size_t j = 0; j < kHalf; ++j) x[j] = radians[i + j];
        // The whole number of quarter turns sits in the low bits of t.
        const D t = x * twoOverPi + round;
        const D k = t - round;
        const D r = (x - k * piOverTwoHigh) - k * piOverTwoLow;
        const D r2 = r * r;
        const D s = r + r * r2 * (s1 + r2 * (s2 + r2 * (s3 + r2 * s4)));
        const D c = one + r2 * (c1 + r2 * (c2 + r2 * (c3 + r2 * c4)));
        // Quarter q: sin is s, c, -s, -c and cos is c, -s, -c, s.
        const L q = bitsAs<L>(t) & three;
        const L odd = none - (q & 1);  // all ones for an odd quarter
        const L sinSign = (q & 2) << 62, cosSign = ((q + 1) & 2) << 62;
        const L sinBits = bitsAs<L>(s), cosBits = bitsAs<L>(c);
        const D sines = bitsAs<D>(((odd & cosBits) | (~odd & sinBits)) ^ sinSign);
        const D cosines = bitsAs<D>(((odd & sinBits) | (~odd & cosBits)) ^ cosSign);
        for (size_t j = 0; j < kHalf; ++j) {
            sine[i + j] = static_cast<float>(sines[j]);
            cosine[i + j] = static_cast<float>(cosines[j]);
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (!(std::fabs(radians[i]) < 1e6f)) ::sincosf(radians[i], &sine[i], &cosine[i]);
    }
}

}  // namespace particle_lanes
}  // namespace engine
