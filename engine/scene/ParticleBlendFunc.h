#pragma once
// Provisional blend function for particle systems until the sprite module's
// shared one is merged in: source and destination factors as GL constants.
#include <cstdint>

namespace engine {

// The blend factors, with the values GL gives them (as particle files store them).
namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
constexpr uint32_t SRC_ALPHA_SATURATE = 0x0308;

// True for the factors above.
constexpr bool isFactor(uint32_t f) { return f <= ONE || (f >= SRC_COLOR && f <= SRC_ALPHA_SATURATE); }
}  // namespace blend

struct BlendFunc {
    uint32_t src;
    uint32_t dst;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;                  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

}  // namespace engine
