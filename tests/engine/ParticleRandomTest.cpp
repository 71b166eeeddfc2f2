#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/scene/ParticleRandom.h"

namespace {

// The particle generator is the published PCG32: seeded particle effects
// (and their golden pictures) depend on its sequence. The first outputs of
// PCG32 for state 42 and stream 54, as its reference demo prints them.
TEST(ParticleRandomTest, GivesThePublishedPcg32Sequence) {
    engine::ParticleRandom rng(42);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(rng(), e);
}

TEST(ParticleRandomTest, ReseedingRestartsAndSeedsGiveDifferentSequences) {
    engine::ParticleRandom a(7), b(8);
    const uint32_t first = a();
    a();
    a.seed(7);
    EXPECT_EQ(a(), first);
    // Neighbouring seeds (as the systems of one burst get) share no early draw.
    std::set<uint32_t> seen;
    engine::ParticleRandom c(7);
    for (int i = 0; i < 100; ++i) seen.insert(c());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen.count(b()), 0u) << "draw " << i;
}

}  // namespace
