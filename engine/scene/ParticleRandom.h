#pragma once
// The particle systems' random source: PCG32 (the XSH-RR permutation of a
// 64-bit linear congruential state), the standard generator of that name
// with the stream selector fixed. Its state is one 64-bit word, so the many
// short-lived systems of a burst-heavy frame are seeded for the cost of two
// steps, and each draw is a multiply, an add and a rotate. The sequence is
// the engine's own: the games' random numbers (engine::random and the C
// library's rand) come from elsewhere and never see these draws.
#include <cstdint>

namespace engine {

class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 0) { this->seed(seed); }

    // Restarts the sequence: the same seed always gives the same draws.
    void seed(uint64_t s) {
        _state = 0;
        (*this)();
        _state += s;
        (*this)();
    }

    uint32_t operator()() {
        const uint64_t old = _state;
        _state = old * kMultiplier + kIncrement;
        const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    // The stream: PCG32's reference stream selector 54, as (54 << 1) | 1.
    static constexpr uint64_t kIncrement = (54ull << 1u) | 1u;

    uint64_t _state = 0;
};

}  // namespace engine
