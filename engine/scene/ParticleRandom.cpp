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

// A jump of n steps: state * mul + inc.
struct Jump {
    uint64_t mul, inc;
    uint64_t operator()(uint64_t state) const { return state * mul + inc; }
    // This jump, then `then`.
    Jump followedBy(const Jump& then) const { return Jump{mul * then.mul, inc * then.mul + then.inc}; }
};

// The jump of n steps, by doubling.
Jump jumpOf(size_t n) {
    Jump jump{1, 0}, step{Steps::kMultiplier, Steps::kIncrement};
    for (; n > 0; n >>= 1) {
        if (n & 1) jump = jump.followedBy(step);
        step = step.followedBy(step);
    }
    return jump;
}

// Row r's `columns` draws from its state, into column c at out[c * stride + r].
void fillRow(uint32_t* out, size_t r, uint64_t state, size_t columns, size_t stride) {
    for (size_t c = 0; c < columns; ++c) {
        out[c * stride + r] = Steps::output(state);
        state = state * Steps::kMultiplier + Steps::kIncrement;
    }
}

#if ENGINE_PARTICLE_WIDE
#define WIDE __attribute__((target("avx2")))

// The jumps from a row's state to each of the next sixteen rows' and past
// them, for one number of columns, as the wide fill loads them: lane by
// lane, each multiplier's low half and its halves swapped, and the
// increment.
struct RowJumps {
    alignas(32) uint64_t mulLow[16], mulSwapped[16], inc[16];
    Jump sixteen;
};

RowJumps rowJumpsOf(size_t columns) {
    RowJumps jumps;
    const Jump row = jumpOf(columns);
    Jump j{1, 0};
    for (int r = 0; r < 16; ++r, j = j.followedBy(row)) {
        jumps.mulLow[r] = j.mul & 0xFFFFFFFFu;
        jumps.mulSwapped[r] = j.mul << 32 | j.mul >> 32;
        jumps.inc[r] = j.inc;
    }
    jumps.sixteen = j;
    return jumps;
}

// Those of up to kTabledColumns columns, made once.
constexpr size_t kTabledColumns = 32;
const RowJumps& tabledRowJumps(size_t columns) {
    static const struct Table {
        RowJumps jumps[kTabledColumns + 1];
        Table() {
            for (size_t c = 0; c <= kTabledColumns; ++c) jumps[c] = rowJumpsOf(c);
        }
    } table;
    return table.jumps[columns];
}

// Jumps for four 64-bit lanes at once, one per lane.
struct WideJump {
    __m256i mulLow, mulSwapped, inc;
    WIDE explicit WideJump(const Jump& j)
        : mulLow(_mm256_set1_epi64x(static_cast<long long>(j.mul & 0xFFFFFFFFu))),
          mulSwapped(_mm256_set1_epi64x(static_cast<long long>(j.mul << 32 | j.mul >> 32))),
          inc(_mm256_set1_epi64x(static_cast<long long>(j.inc))) {}
    // Rows r .. r + 3 of a RowJumps.
    WIDE WideJump(const RowJumps& jumps, int r)
        : mulLow(_mm256_load_si256(reinterpret_cast<const __m256i*>(jumps.mulLow + r))),
          mulSwapped(_mm256_load_si256(reinterpret_cast<const __m256i*>(jumps.mulSwapped + r))),
          inc(_mm256_load_si256(reinterpret_cast<const __m256i*>(jumps.inc + r))) {}
    // s * mul + inc, low 64 bits: the low halves' product, plus the two
    // cross products (low 32 bits each, side by side in one 32-bit
    // multiply) summed into the high half.
    WIDE __m256i operator()(__m256i s) const {
        const __m256i low = _mm256_mul_epu32(s, mulLow);
        const __m256i cross = _mm256_mullo_epi32(s, mulSwapped);
        const __m256i high = _mm256_add_epi64(_mm256_slli_epi64(cross, 32), cross);
        return _mm256_add_epi64(_mm256_add_epi64(low, _mm256_blend_epi32(_mm256_setzero_si256(), high, 0xAA)), inc);
    }
};

// XSH-RR of four states: ((s >> 18) ^ s) >> 27 turned right by s >> 59, in
// the low 32 bits of each lane (the 32 bits doubled into 64, shifted right).
WIDE inline __m256i outputs(__m256i s) {
    const __m256i shifted = _mm256_srli_epi64(_mm256_xor_si256(_mm256_srli_epi64(s, 18), s), 27);
    return _mm256_srlv_epi64(_mm256_shuffle_epi32(shifted, _MM_SHUFFLE(2, 2, 0, 0)), _mm256_srli_epi64(s, 59));
}

// Groups of four rows from their states (lanes of s), as fillRow does each:
// K groups at once so that their chains of multiplies overlap, row r's
// draws at to[c * stride + r]; two groups' draws stored together.
template <int K>
WIDE void fillGroups(uint32_t* to, const __m256i* states, size_t columns, size_t stride, const WideJump& step) {
    // The low halves of the 64-bit lanes in order: of one group, or of two
    // (the second's moved into the high halves).
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m256i pairHalves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    __m256i s[K];
    for (int k = 0; k < K; ++k) s[k] = states[k];
    for (size_t c = 0; c < columns; ++c, to += stride) {
        __m256i turned[K];
        for (int k = 0; k < K; ++k) {
            turned[k] = outputs(s[k]);
            s[k] = step(s[k]);
        }
        int k = 0;
        for (; k + 2 <= K; k += 2) {
            const __m256i two = _mm256_blend_epi32(turned[k], _mm256_slli_epi64(turned[k + 1], 32), 0xAA);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * k), _mm256_permutevar8x32_epi32(two, pairHalves));
        }
        for (; k < K; ++k) {
            const __m256i packed = _mm256_permutevar8x32_epi32(turned[k], lowHalves);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * k), _mm256_castsi256_si128(packed));
        }
    }
}

// fillColumns four rows at a time: the rows' states kept in lanes, sixteen
// rows' worth (four groups) moved on together by one jump; the last one to
// three rows worked out as four aside. Returns the state after the rows.
WIDE uint64_t fillWide(uint32_t* out, size_t rows, size_t columns, size_t stride, uint64_t state,
                       const RowJumps& jumps) {
    const WideJump step(Jump{Steps::kMultiplier, Steps::kIncrement}), by16(jumps.sixteen);
    // Groups g .. g + 3 of the rows left, group g in lanes of groups[0].
    __m256i groups[4];
    const __m256i first = _mm256_set1_epi64x(static_cast<long long>(state));
    for (int g = 0; g < 4; ++g) groups[g] = WideJump(jumps, 4 * g)(first);
    size_t r = 0;
    for (; r + 16 <= rows; r += 16) {
        fillGroups<4>(out + r, groups, columns, stride, step);
        for (__m256i& g : groups) g = by16(g);
    }
    int g = 0;
    for (; r + 4 <= rows; r += 4, ++g) fillGroups<1>(out + r, &groups[g], columns, stride, step);
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), groups[g]);
    const size_t left = rows - r;
    if (left == 0) return lanes[0];
    constexpr size_t kAsideColumns = 32;
    if (columns > kAsideColumns) {
        for (size_t i = 0; i < left; ++i) fillRow(out, r + i, lanes[i], columns, stride);
        return lanes[left];
    }
    uint32_t aside[4 * kAsideColumns];
    fillGroups<1>(aside, &groups[g], columns, 4, step);
    for (size_t c = 0; c < columns; ++c) {
        uint32_t* const to = out + c * stride + r;
        const uint32_t* const from = aside + 4 * c;
        to[0] = from[0];
        if (left > 1) to[1] = from[1];
        if (left > 2) to[2] = from[2];
    }
    return lanes[left];
}
#endif

}  // namespace

bool ParticleRandom::wideFill() { return ENGINE_PARTICLE_WIDE && !g_wideOff && hasAvx2(); }

void ParticleRandom::setWideFill(bool on) { g_wideOff = !on; }

void ParticleRandom::fillColumns(uint32_t* out, size_t rows, size_t columns, size_t stride) {
    if (rows == 0 || columns == 0) return;
    if (stride < rows) stride = rows;
#if ENGINE_PARTICLE_WIDE
    if (wideFill()) {
        if (columns <= kTabledColumns) {
            _state = fillWide(out, rows, columns, stride, _state, tabledRowJumps(columns));
        } else {
            _state = fillWide(out, rows, columns, stride, _state, rowJumpsOf(columns));
        }
        return;
    }
#endif
    const Jump row = jumpOf(columns);
    for (size_t r = 0; r < rows; ++r) {
        fillRow(out, r, _state, columns, stride);
        _state = row(_state);
    }
}

}  // namespace engine
