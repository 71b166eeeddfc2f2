#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/scene/ParticleRandom.h"

namespace {

// The particle generator must give the standard Mersenne Twister sequence:
// seeded particle effects (and their golden pictures) depend on it. The
// draw counts cross the 624-word state boundary more than once.
TEST(ParticleRandomTest, MatchesStdMt19937ForEverySeedAndReseed) {
    const uint32_t seeds[] = {0u, 1u, 7u, 5489u, 20240601u, 0xffffffffu};
    for (uint32_t seed : seeds) {
        engine::ParticleRandom ours(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours(), reference()) << "seed " << seed << " draw " << i;
        // Reseeding mid-state starts the new sequence from its first word.
        ours.seed(seed ^ 0x5a5a5a5au);
        reference.seed(seed ^ 0x5a5a5a5au);
        for (int i = 0; i < 700; ++i) ASSERT_EQ(ours(), reference()) << "reseeded " << seed << " draw " << i;
    }
}

TEST(ParticleRandomTest, DefaultSeedIsTheStandardDefault) {
    engine::ParticleRandom ours;
    std::mt19937 reference;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ours(), reference());
}

}  // namespace
