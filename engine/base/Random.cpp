/*
 * Draws random numbers from two separate sources. The ranged, raw and float draws take their bits
 * from one mutex-guarded twister, so each advances the same sequence and setRandomSeed restarts it
 * for all of them. crand and crandFraction go to std::rand or an installed function instead and
 * are untouched by that seed.
 */
#include "engine/base/Random.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <random>
#include <utility>

namespace engine {
namespace {

struct Twister {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

Twister& twister() {
    static Twister t;
    return t;
}

uint32_t next32() {
    Twister& t = twister();
    std::lock_guard<std::mutex> lock(t.mutex);
    return static_cast<uint32_t>(t.engine());
}

std::function<int()>& crandFunction() {
    static std::function<int()> fn;
    return fn;
}

}  // namespace

int random(int min, int max) {
    if (min > max) std::swap(min, max);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;  // 1 .. 2^32
    // For a range of 1 to 6, span is 6, bucket 715827882 and limit 4294967292: the four highest
    // draws are thrown away and the rest fall into six equal buckets. The full int range gives
    // span 2^32 and bucket 1, which is why the arithmetic is 64-bit.
    const uint64_t bucket = (uint64_t{1} << 32) / span;
    const uint64_t limit = bucket * span;  // draws at or above it would favour low values
    uint64_t r;
    do {
        r = next32();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r / bucket));
}

uint32_t randomBits() { return next32(); }

float rand_0_1() {
    // 24 bits: every value exact in a float, and never 1.
    return static_cast<float>(next32() >> 8) * (1.0f / 16777216.0f);
}

float randomFloat(float min, float max) {
    float v = min + (max - min) * rand_0_1();
    // Rounding may reach max for wide ranges; keep the interval half-open.
    return (v >= max && max > min) ? std::nextafter(max, min) : v;
}

void setRandomSeed(uint32_t seed) {
    Twister& t = twister();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.engine.seed(seed);
}

int crand() {
    const auto& fn = crandFunction();
    return fn ? fn() : std::rand();
}

void csrand(unsigned seed) { std::srand(seed); }

double crandFraction() { return crand() / 2147483648.0; }

void setCRandFunction(std::function<int()> fn) { crandFunction() = std::move(fn); }

}  // namespace engine
