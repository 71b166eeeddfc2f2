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
#include <utility>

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
    typedef uint64_t Words __attribute__((vector_size(4 * W)));  // W / 2 of them
    typedef float Halves __attribute__((vector_size(2 * W)));  // W / 2 floats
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
// v in every lane. Written as a copy of an array of v, which GCC makes one
// broadcast also where these steps are inlined into a function built for
// AVX2 (lane by lane, it builds the vector a lane at a time there).
template <typename V, typename T>
PARTICLE_INLINE V splat(T v) {
    T lanes[sizeof(V) / sizeof(T)];
    for (T& lane : lanes) lane = v;
    V out;
    std::memcpy(&out, lanes, sizeof out);
    return out;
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

// Lanes First .. First + W / 2 - 1 of v as doubles, and W / 2 doubles and
// W / 2 more as W floats (written so that GCC makes one conversion of each).
template <int W, size_t First>
PARTICLE_INLINE typename Lanes<W>::Doubles halfAsDoubles(typename Lanes<W>::Floats v) {
    typename Lanes<W>::Doubles d;
    for (size_t i = 0; i < W / 2; ++i) d[i] = v[First + i];
    return d;
}
template <int W, size_t... L>
PARTICLE_INLINE typename Lanes<W>::Floats asFloats(typename Lanes<W>::Doubles low, typename Lanes<W>::Doubles high,
                                                   std::index_sequence<L...>) {
    using H = typename Lanes<W>::Halves;
    return __builtin_shufflevector(__builtin_convertvector(low, H), __builtin_convertvector(high, H), L...);
}

// Sine and cosine of W / 2 angles in radians, in double: each angle less
// its nearest multiple of pi/2, then the Taylor series to the ninth power
// (under 2e-9 off within a quarter turn), so that the floats come out as
// the library's would, at a fraction of its cost and without a branch.
template <int W>
PARTICLE_INLINE void sinCosHalf(typename Lanes<W>::Doubles x, typename Lanes<W>::Doubles& sine,
                                typename Lanes<W>::Doubles& cosine) {
    using D = typename Lanes<W>::Doubles;
    using U = typename Lanes<W>::Words;
    const D twoOverPi = splat<D>(0.63661977236758134308);
    const D piOverTwoHigh = splat<D>(1.5707963267341256);  // its first 33 bits
    const D piOverTwoLow = splat<D>(6.077100506506192e-11);
    const D round = splat<D>(6755399441055744.0);  // 1.5 * 2^52: adding it rounds to a whole number
    const D s1 = splat<D>(-1.0 / 6), s2 = splat<D>(1.0 / 120), s3 = splat<D>(-1.0 / 5040), s4 = splat<D>(1.0 / 362880);
    const D c1 = splat<D>(-1.0 / 2), c2 = splat<D>(1.0 / 24), c3 = splat<D>(-1.0 / 720), c4 = splat<D>(1.0 / 40320);
    // The whole number of quarter turns sits in the low bits of t.
    const D t = x * twoOverPi + round;
    const D k = t - round;
    const D r = (x - k * piOverTwoHigh) - k * piOverTwoLow;
    const D r2 = r * r;
    const D s = r + r * r2 * (s1 + r2 * (s2 + r2 * (s3 + r2 * s4)));
    const D c = 1.0 + r2 * (c1 + r2 * (c2 + r2 * (c3 + r2 * c4)));
    // Quarter q (the low two bits of t): sin is s, c, -s, -c and cos is c,
    // -s, -c, s; the signs are bit 1 of q and of q + 1 moved to the top.
    const U q = bitsAs<U>(t);
    const U odd = q & 1, top = splat<U>(uint64_t{1} << 63);
    const U sinSign = (q << 62) & top, cosSign = ((q + 1) << 62) & top;
    sine = bitsAs<D>(bitsAs<U>(odd ? c : s) ^ sinSign);
    cosine = bitsAs<D>(bitsAs<U>(odd ? s : c) ^ cosSign);
}

// Sines and cosines of W angles in radians (floats), worked in double half
// the lanes at a time (see sinCosHalf). Angles under 1e6 in size only (see
// mendFarAngles).
template <int W>
PARTICLE_INLINE void sinCos(typename Lanes<W>::Floats radians, typename Lanes<W>::Floats& sine,
                            typename Lanes<W>::Floats& cosine) {
    using D = typename Lanes<W>::Doubles;
    D lowSine, lowCosine, highSine, highCosine;
    sinCosHalf<W>(halfAsDoubles<W, 0>(radians), lowSine, lowCosine);
    sinCosHalf<W>(halfAsDoubles<W, W / 2>(radians), highSine, highCosine);
    sine = asFloats<W>(lowSine, highSine, std::make_index_sequence<W>());
    cosine = asFloats<W>(lowCosine, highCosine, std::make_index_sequence<W>());
}

// The lanes whose angle is beyond the reach of sinCos's reduction (1e6 or
// more in size, or not a number) worked out by the library instead.
template <int W>
PARTICLE_INLINE void mendFarAngles(typename Lanes<W>::Floats radians, typename Lanes<W>::Floats& sine,
                                   typename Lanes<W>::Floats& cosine) {
    for (size_t i = 0; i < W; ++i) {
        if (std::fabs(radians[i]) < 1e6f) continue;
        float s, c;
        ::sincosf(radians[i], &s, &c);
        sine[i] = s;
        cosine[i] = c;
    }
}

}  // namespace particle_lanes
}  // namespace engine
