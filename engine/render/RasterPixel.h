#pragma once
// Pixel arithmetic of the software renderer. A pixel is one uint32_t holding
// the bytes R, G, B, A in memory order (R in the low byte on little-endian
// machines), colour multiplied by alpha. Most operations work on an
// "expanded" pixel: the four channels spread over the 16-bit lanes of a
// uint64_t (R, B, G, A from the low lane up), so that one multiplication
// scales all four channels by a weight of 0..256 without carries between them.
#include <cstdint>

namespace engine {
namespace raster {

constexpr uint64_t kLaneMask = 0x00FF00FF00FF00FFull;

inline uint64_t expand(uint32_t p) {
    return (static_cast<uint64_t>(p) & 0x00FF00FFull) | (static_cast<uint64_t>(p & 0xFF00FF00u) << 24);
}

inline uint32_t compact(uint64_t e) {
    return static_cast<uint32_t>(e & 0x00FF00FFull) | static_cast<uint32_t>((e >> 24) & 0xFF00FF00ull);
}

inline uint32_t alphaOf(uint32_t p) { return p >> 24; }

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

// 0..255 to the 0..256 weight scale (255 becomes 256, so full stays full).
inline uint32_t weightOf(uint32_t v) { return v + (v >> 7); }

// Every channel times w / 256, w in 0..256.
inline uint32_t scale(uint32_t p, uint32_t w) { return compact(((expand(p) * w) >> 8) & kLaneMask); }

inline uint64_t scaleExpanded(uint64_t e, uint32_t w) { return ((e * w) >> 8) & kLaneMask; }

// a + (b - a) * w / 256 on expanded pixels, w in 0..256.
inline uint64_t lerpExpanded(uint64_t a, uint64_t b, uint32_t w) {
    return ((a * (256 - w) + b * w) >> 8) & kLaneMask;
}

// Lane sums of expanded pixels, each lane clamped to 255.
inline uint64_t saturate(uint64_t sum) {
    const uint64_t over = sum & 0x0100010001000100ull;
    return (sum | (over - (over >> 8))) & kLaneMask;
}

// Channel by channel product with another pixel's channels as weights.
inline uint32_t modulate(uint32_t p, const uint32_t w[4]) {
    return pack(((p & 0xFF) * w[0]) >> 8, (((p >> 8) & 0xFF) * w[1]) >> 8, (((p >> 16) & 0xFF) * w[2]) >> 8,
                ((p >> 24) * w[3]) >> 8);
}

// How a source pixel (premultiplied) meets the one beneath.
enum class BlendMode : uint8_t {
    NORMAL,    // s + d * (1 - sa)
    ADD,       // s + d, clamped
    REPLACE,   // s
    MULTIPLY,  // s * d + d * (1 - sa)
};

// What lies beneath keeps (256 - sa) / 256 of itself: an opaque pixel stays
// exactly opaque under any source.
inline uint32_t blendNormal(uint32_t d, uint32_t s) {
    const uint32_t sa = alphaOf(s);
    if (sa == 255) return s;
    if (s == 0) return d;
    const uint64_t kept = scaleExpanded(expand(d), 256 - sa);
    return compact(saturate(kept + expand(s)));
}

inline uint32_t blendAdd(uint32_t d, uint32_t s) {
    if (s == 0) return d;
    return compact(saturate(expand(d) + expand(s)));
}

inline uint32_t blendMultiply(uint32_t d, uint32_t s) {
    const uint32_t w[4] = {weightOf(s & 0xFF), weightOf((s >> 8) & 0xFF), weightOf((s >> 16) & 0xFF),
                           weightOf(s >> 24)};
    const uint32_t product = modulate(d, w);
    const uint64_t kept = scaleExpanded(expand(d), 256 - alphaOf(s));
    return compact(saturate(kept + expand(product)));
}

template <BlendMode B>
inline uint32_t blend(uint32_t d, uint32_t s) {
    if constexpr (B == BlendMode::NORMAL) return blendNormal(d, s);
    if constexpr (B == BlendMode::ADD) return blendAdd(d, s);
    if constexpr (B == BlendMode::REPLACE) return s;
    if constexpr (B == BlendMode::MULTIPLY) return blendMultiply(d, s);
    return s;
}

}  // namespace raster
}  // namespace engine
