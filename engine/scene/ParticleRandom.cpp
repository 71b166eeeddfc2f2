#include "engine/scene/ParticleRandom.h"

#include "engine/base/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ENGINE_PARTICLE_WIDE 1
#else
#define ENGINE_PARTICLE_WIDE 0
#endif

namespace engine {

// What the row fills share: the generator's constants and its output.
struct ParticleRandomSteps {
    static constexpr uint64_t kMultiplier = ParticleRandom::kMultiplier;
    static constexpr uint64_t kIncrement = ParticleRandom::kIncrement;
    static uint32_t output(uint64_t state) { return ParticleRandom::output(state); }
};

namespace {

using Steps = ParticleRandomSteps;

bool g_wideOff = false;

// Row r's `columns` draws from its state, into column c at out[c * stride + r].
void fillRow(uint32_t* out, size_t r, uint64_t state, size_t columns, size_t stride) {
    for (size_t c = 0; c < columns; ++c) {
        out[c * stride + r] = Steps::output(state);
        state = state * Steps::kMultiplier + Steps::kIncrement;
    }
}

#if ENGINE_PARTICLE_WIDE
#define WIDE __attribute__((target("avx2")))

// a * b for the 64-bit lanes, low 64 bits (b's halves given apart).
WIDE inline __m256i multiply(__m256i a, __m256i bLow, __m256i bHigh) {
    const __m256i low = _mm256_mul_epu32(a, bLow);
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), bLow), _mm256_mul_epu32(a, bHigh));
    return _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
}

// Rows r .. r + 4K - 1 from their states, as fillRow does each: K groups of
// four at once, so that their chains of multiplies overlap.
template <int K>
WIDE void fillRows(uint32_t* out, size_t r, const uint64_t* states, size_t columns, size_t stride) {
    const __m256i mLow = _mm256_set1_epi64x(static_cast<long long>(Steps::kMultiplier & 0xFFFFFFFFu));
    const __m256i mHigh = _mm256_set1_epi64x(static_cast<long long>(Steps::kMultiplier >> 32));
    const __m256i increment = _mm256_set1_epi64x(static_cast<long long>(Steps::kIncrement));
    const __m256i thirtyTwo = _mm256_set1_epi32(32), thirtyOne = _mm256_set1_epi32(31);
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    __m256i s[K];
    for (int k = 0; k < K; ++k) s[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(states + 4 * k));
    for (size_t c = 0; c < columns; ++c) {
        for (int k = 0; k < K; ++k) {
            // XSH-RR: ((s >> 18) ^ s) >> 27 turned right by s >> 59, 32 bits.
            const __m256i shifted = _mm256_srli_epi64(_mm256_xor_si256(_mm256_srli_epi64(s[k], 18), s[k]), 27);
            const __m256i rot = _mm256_srli_epi64(s[k], 59);
            const __m256i left = _mm256_and_si256(_mm256_sub_epi32(thirtyTwo, rot), thirtyOne);
            const __m256i turned = _mm256_or_si256(_mm256_srlv_epi32(shifted, rot), _mm256_sllv_epi32(shifted, left));
            const __m256i packed = _mm256_permutevar8x32_epi32(turned, lowHalves);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c * stride + r + 4 * k), _mm256_castsi256_si128(packed));
            s[k] = _mm256_add_epi64(multiply(s[k], mLow, mHigh), increment);
        }
    }
}
#endif

}  // namespace

bool ParticleRandom::wideFill() { return ENGINE_PARTICLE_WIDE && !g_wideOff && hasAvx2(); }

void ParticleRandom::setWideFill(bool on) { g_wideOff = !on; }

void ParticleRandom::fillColumns(uint32_t* out, size_t rows, size_t columns, size_t stride) {
    if (rows == 0 || columns == 0) return;
    if (stride < rows) stride = rows;
    // m^columns and the increment of `columns` steps, by doubling.
    uint64_t jumpMul = 1, jumpInc = 0, stepMul = kMultiplier, stepInc = kIncrement;
    for (size_t n = columns; n > 0; n >>= 1) {
        if (n & 1) {
            jumpMul *= stepMul;
            jumpInc = jumpInc * stepMul + stepInc;
        }
        stepInc = (stepMul + 1) * stepInc;
        stepMul *= stepMul;
    }
    size_t r = 0;
#if ENGINE_PARTICLE_WIDE
    if (wideFill()) {
        uint64_t states[16];
        auto take = [&](size_t n) {
            for (size_t i = 0; i < n; ++i) {
                states[i] = _state;
                _state = _state * jumpMul + jumpInc;
            }
        };
        for (; r + 16 <= rows; r += 16) {
            take(16);
            fillRows<4>(out, r, states, columns, stride);
        }
        for (; r + 4 <= rows; r += 4) {
            take(4);
            fillRows<1>(out, r, states, columns, stride);
        }
    }
#endif
    for (; r < rows; ++r) {
        fillRow(out, r, _state, columns, stride);
        _state = _state * jumpMul + jumpInc;
    }
}

}  // namespace engine
