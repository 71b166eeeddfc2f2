#pragma once
// The particle systems' random source: PCG32 (the XSH-RR permutation of a
// 64-bit linear congruential state), the standard generator of that name
// with the stream selector fixed. Its state is one 64-bit word, so the many
// short-lived systems of a burst-heavy frame are seeded for the cost of two
// steps, and each draw is a multiply, an add and a rotate. The sequence is
// the engine's own: the games' random numbers (engine::random and the C
// library's rand) come from elsewhere and never see these draws.
#include <cstddef>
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
        return output(old);
    }

    // The next rows * columns draws, exactly as that many calls give them,
    // a row's draws one after the other, stored column by column `stride`
    // apart (at least `rows`): out[c * stride + r] is draw r * columns + c.
    // Each row steps from its own state (one jump of `columns` steps from
    // the row before), so rows go side by side: four at a time where the
    // machine has AVX2.
    void fillColumns(uint32_t* out, size_t rows, size_t columns, size_t stride);
    // Whether fillColumns takes four rows at a time (it does where it can
    // unless a test switched it off to compare).
    static bool wideFill();
    static void setWideFill(bool on);

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ull;
    // The stream: PCG32's reference stream selector 54, as (54 << 1) | 1.
    static constexpr uint64_t kIncrement = (54ull << 1u) | 1u;
    friend struct ParticleRandomSteps;

    // The XSH-RR output of a state.
    static uint32_t output(uint64_t old) {
        const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }

    uint64_t _state = 0;
};

}  // namespace engine
