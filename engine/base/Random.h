#pragma once
// The two random sources the games draw from.
//
// The engine's random integers: one 32-bit Mersenne Twister (std::mt19937).
// Integers in a range are drawn by rejection into equal buckets of the 32-bit
// output, so a seeded sequence is the same on every platform and library.
//
// The C library's generator: every draw goes through crand(), which is
// std::rand() (0 .. RAND_MAX, 2^31 - 1 here) unless a test installs its own
// sequence with setCRandFunction.
#include <cstdint>
#include <functional>

namespace engine {

// Uniform integer in [min, max], both included. min > max swaps them.
int random(int min, int max);
// One raw 32-bit draw of the twister.
uint32_t randomBits();
// Uniform in [min, max).
float randomFloat(float min, float max);
// Uniform in [0, 1).
float rand_0_1();
void setRandomSeed(uint32_t seed);

// The C library's rand() through one replaceable function.
int crand();
// std::srand(seed); a replacement installed with setCRandFunction ignores it.
void csrand(unsigned seed);
// crand() / 2^31: the random fraction in [0, 1) that the games use.
double crandFraction();
// Installs the function crand() calls; an empty function restores std::rand.
// Set it from the thread that draws (tests: before the frames run).
void setCRandFunction(std::function<int()> fn);

}  // namespace engine
