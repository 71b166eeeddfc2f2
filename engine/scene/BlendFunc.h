#pragma once
// How a drawn pixel is combined with what lies beneath it:
// result = source * src + destination * dst, per channel. The factor values
// are those of OpenGL, so a GPU back end can pass them through unchanged and
// the software renderer reads the same numbers.
#include <cstdint>

namespace engine {

enum class BlendFactor : uint32_t {
    ZERO = 0,
    ONE = 1,
    SRC_COLOR = 0x0300,
    ONE_MINUS_SRC_COLOR = 0x0301,
    SRC_ALPHA = 0x0302,
    ONE_MINUS_SRC_ALPHA = 0x0303,
    DST_ALPHA = 0x0304,
    ONE_MINUS_DST_ALPHA = 0x0305,
    DST_COLOR = 0x0306,
    ONE_MINUS_DST_COLOR = 0x0307,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ZERO;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Overwrites: no blending.
    static const BlendFunc DISABLE;
    // For colour already multiplied by alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // For straight alpha.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Adds light: glows and sparkles.
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};

}  // namespace engine
