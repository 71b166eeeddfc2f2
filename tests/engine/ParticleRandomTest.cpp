#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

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

// A batch of draws is the sequence one call at a time gives, row by row,
// stored column by column, and leaves the generator where those calls would.
TEST(ParticleRandomTest, FillColumnsGivesTheDrawsOfSuccessiveCalls) {
    struct Shape {
        size_t rows, columns, stride;
    };
    const bool wide = engine::ParticleRandom::wideFill();
    for (bool four : {false, true}) {
        if (four && !wide) continue;  // no AVX2 here: one way only
        engine::ParticleRandom::setWideFill(four);
        for (const Shape& shape : {Shape{1, 1, 1}, Shape{1, 7, 1}, Shape{5, 1, 8}, Shape{3, 6, 3}, Shape{64, 19, 64},
                                   Shape{50, 6, 52}, Shape{37, 5, 40}, Shape{3, 40, 3}, Shape{22, 35, 24}}) {
            engine::ParticleRandom one(99), batch(99);
            std::vector<uint32_t> expected(shape.stride * shape.columns), got(expected.size());
            for (size_t r = 0; r < shape.rows; ++r) {
                for (size_t c = 0; c < shape.columns; ++c) expected[c * shape.stride + r] = one();
            }
            batch.fillColumns(got.data(), shape.rows, shape.columns, shape.stride);
            EXPECT_EQ(got, expected) << shape.rows << " x " << shape.columns << (four ? ", four rows at a time" : "");
            EXPECT_EQ(batch(), one()) << "after " << shape.rows << " x " << shape.columns;
        }
    }
    engine::ParticleRandom::setWideFill(wide);
}

}  // namespace
