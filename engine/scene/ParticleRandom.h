#pragma once
// The particle systems' random source: the 32-bit Mersenne Twister, giving
// exactly the sequence of std::mt19937 for the same seed, made cheap for the
// many short-lived systems of a burst-heavy frame:
//  - the state is seeded on the first draw, so a system that never emits
//    never pays for it;
//  - each word is twisted when it is drawn instead of 624 at a time, so a
//    system drawing a few hundred numbers computes only those;
//  - the state is 32-bit words (std::mt19937 keeps 64-bit ones on LP64).
#include <cstddef>
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 5489u) : _seed(seed) {}

    void seed(uint32_t s) {
        _seed = s;
        _seeded = false;
    }

    uint32_t operator()() {
        if (!_seeded) seedState();
        const size_t i = _index;
        const size_t next = i + 1 == kN ? 0 : i + 1;
        const size_t far = i + kM < kN ? i + kM : i + kM - kN;
        const uint32_t y = (_mt[i] & kUpperMask) | (_mt[next] & kLowerMask);
        uint32_t z = _mt[far] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        _mt[i] = z;
        _index = next;
        z ^= z >> 11;
        z ^= (z << 7) & 0x9d2c5680u;
        z ^= (z << 15) & 0xefc60000u;
        z ^= z >> 18;
        return z;
    }

private:
    static constexpr size_t kN = 624;
    static constexpr size_t kM = 397;
    static constexpr uint32_t kMatrixA = 0x9908b0dfu;
    static constexpr uint32_t kUpperMask = 0x80000000u;
    static constexpr uint32_t kLowerMask = 0x7fffffffu;

    void seedState() {
        _mt[0] = _seed;
        for (size_t i = 1; i < kN; ++i)
            _mt[i] = 1812433253u * (_mt[i - 1] ^ (_mt[i - 1] >> 30)) + static_cast<uint32_t>(i);
        _index = 0;
        _seeded = true;
    }

    uint32_t _seed;
    bool _seeded = false;
    size_t _index = 0;
    uint32_t _mt[kN];
};

}  // namespace engine
