/*
 * Holds colours as plain values that default to opaque white. Conversions towards more information
 * (RGB to RGBA, bytes to floats) are implicit, so a Color3B can be passed where either RGBA type
 * is expected; going from floats back to bytes has to be written out.
 */
#pragma once
// Colours: 8-bit RGB, 8-bit RGBA and float RGBA, with the engine's fixed
// predefined values.
#include <cstdint>

namespace engine {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // A static member of the class's own type can only be declared here, as the class is still
    // incomplete; its definition belongs in one source file.
    static const Color3B WHITE;    // 255, 255, 255
    static const Color3B YELLOW;   // 255, 255, 0
    static const Color3B BLUE;     // 0, 0, 255
    static const Color3B GREEN;    // 0, 255, 0
    static const Color3B RED;      // 255, 0, 0
    static const Color3B MAGENTA;  // 255, 0, 255
    static const Color3B BLACK;    // 0, 0, 0
    static const Color3B ORANGE;   // 255, 127, 0
    static const Color3B GRAY;     // 166, 166, 166
};

struct Color4F;

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Without an alpha the colour becomes opaque, so comparing a Color4B with a Color3B also
    // requires alpha 255.
    constexpr Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// Channels are stored as given, with no clamping to 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1: ORANGE's green of 127 becomes about 0.498. The alpha is already a
    // float and is not scaled.
    constexpr Color4F(const Color3B& c, float a_ = 1)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    constexpr Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Compares floats exactly, so a computed colour can differ from a constant by rounding alone.
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

}  // namespace engine
