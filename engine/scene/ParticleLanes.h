#pragma once
// The lane types and steps particle emission works with, for
// ParticleSystem.cpp: four floats (or 32-bit integers) and two doubles (or
// 64-bit integers) at once, as the compiler's vector types, so that SSE2 on
// x86-64 and NEON on ARM take four particles a step. Each lane does exactly
// the float steps a single particle would.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {
namespace particle_lanes {

using Doubles = double __attribute__((vector_size(16)));
using Longs = int64_t __attribute__((vector_size(16)));

// The bits of one lane type seen as another of the same size.
template <typename To, typename From>
inline To bitsAs(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "same size");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

// Four floats at any float's address, read or written as floats (so that
// the compiler knows they touch nothing but floats).
using LooseFloats = float __attribute__((vector_size(16), aligned(4)));
inline Floats load(const float* p) { return *reinterpret_cast<const LooseFloats*>(p); }
inline void store(float* p, Floats v) { *reinterpret_cast<LooseFloats*>(p) = v; }
inline Floats splat(float v) { return Floats{v, v, v, v}; }
// A batch's worth of floats (a multiple of four) copied or set, four at a
// time (short enough that a string instruction would cost more than it saves).
inline void copyBatch(float* to, const float* from, size_t count) {
    for (size_t i = 0; i < count; i += 4) store(to + i, load(from + i));
}
inline void setBatch(float* to, float v, size_t count) {
    for (size_t i = 0; i < count; i += 4) store(to + i, splat(v));
}
// mask ? a : b, lane by lane (mask lanes all ones or all zeros).
inline Floats select(Ints mask, Floats a, Floats b) {
    return bitsAs<Floats>((mask & bitsAs<Ints>(a)) | (~mask & bitsAs<Ints>(b)));
}
// As std::max(0.0f, v) and std::min(1.0f, std::max(0.0f, v)), lane by lane
// (a NaN gives 0).
inline Floats atLeast0(Floats v) { return bitsAs<Floats>(bitsAs<Ints>(v) & (v > 0)); }
inline Floats clamp01(Floats v) {
    const Floats low = atLeast0(v);
    return select(low < 1, low, splat(1.0f));
}

// Sines and cosines of angles in radians, worked in double two at a time:
// each angle less its nearest multiple of pi/2, then the Taylor series to
// the ninth power (under 2e-9 off within a quarter turn), so that the floats
// come out as the library's would, at a fraction of its cost and without a
// branch. Angles beyond the reach of the reduction go to the library.
// `count` is even.
inline void sinCos(const float* radians, float* sine, float* cosine, size_t count) {
    const Doubles twoOverPi = {0.63661977236758134308, 0.63661977236758134308};
    const Doubles piOverTwoHigh = {1.5707963267341256, 1.5707963267341256};  // its first 33 bits
    const Doubles piOverTwoLow = {6.077100506506192e-11, 6.077100506506192e-11};
    const Doubles round = {6755399441055744.0, 6755399441055744.0};  // 1.5 * 2^52: adding it rounds to a whole number
    const Doubles s1 = {-1.0 / 6, -1.0 / 6}, s2 = {1.0 / 120, 1.0 / 120}, s3 = {-1.0 / 5040, -1.0 / 5040},
                  s4 = {1.0 / 362880, 1.0 / 362880};
    const Doubles c1 = {-1.0 / 2, -1.0 / 2}, c2 = {1.0 / 24, 1.0 / 24}, c3 = {-1.0 / 720, -1.0 / 720},
                  c4 = {1.0 / 40320, 1.0 / 40320}, one = {1.0, 1.0};
    const Longs three = {3, 3}, none = {0, 0};
    for (size_t i = 0; i < count; i += 2) {
        const Doubles x = {radians[i], radians[i + 1]};
        // The whole number of quarter turns sits in the low bits of t.
        const Doubles t = x * twoOverPi + round;
        const Doubles k = t - round;
        const Doubles r = (x - k * piOverTwoHigh) - k * piOverTwoLow;
        const Doubles r2 = r * r;
        const Doubles s = r + r * r2 * (s1 + r2 * (s2 + r2 * (s3 + r2 * s4)));
        const Doubles c = one + r2 * (c1 + r2 * (c2 + r2 * (c3 + r2 * c4)));
        // Quarter q: sin is s, c, -s, -c and cos is c, -s, -c, s.
        const Longs q = bitsAs<Longs>(t) & three;
        const Longs odd = none - (q & 1);  // all ones for an odd quarter
        const Longs sinSign = (q & 2) << 62, cosSign = ((q + 1) & 2) << 62;
        const Longs sinBits = bitsAs<Longs>(s), cosBits = bitsAs<Longs>(c);
        const Doubles sines = bitsAs<Doubles>(((odd & cosBits) | (~odd & sinBits)) ^ sinSign);
        const Doubles cosines = bitsAs<Doubles>(((odd & sinBits) | (~odd & cosBits)) ^ cosSign);
        sine[i] = static_cast<float>(sines[0]);
        sine[i + 1] = static_cast<float>(sines[1]);
        cosine[i] = static_cast<float>(cosines[0]);
        cosine[i + 1] = static_cast<float>(cosines[1]);
    }
    for (size_t i = 0; i < count; ++i) {
        if (!(std::fabs(radians[i]) < 1e6f)) ::sincosf(radians[i], &sine[i], &cosine[i]);
    }
}

}  // namespace particle_lanes
}  // namespace engine
