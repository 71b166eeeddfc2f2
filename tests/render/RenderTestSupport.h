#pragma once
// Pictures and frame readers for the renderer tests.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace rendertest {

using engine::Color4B;
using engine::Image;
using engine::RefPtr;
using engine::Texture2D;

// A picture painted pixel by pixel (straight alpha), rows from the top.
inline RefPtr<Texture2D> paintTexture(int w, int h, const std::function<Color4B(int x, int y)>& paint) {
    engine::PixelBuffer px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(w, h, std::move(px));
    return RefPtr<Texture2D>(Texture2D::createWithImage(image.get()));
}

inline RefPtr<Texture2D> solidTexture(int w, int h, Color4B c) {
    return paintTexture(w, h, [c](int, int) { return c; });
}

// A body colour with a white frame and a white triangle pointing to the top
// of the picture, so that turns and mirrors show. `turned`: stored a quarter
// turn clockwise, as sheet packers keep rotated frames (w x h is upright).
inline RefPtr<Texture2D> arrowTexture(int w, int h, Color4B body, bool turned = false) {
    auto upright = [=](int x, int y) {
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return Color4B::WHITE;
        const float cx = w / 2.0f, top = h * 0.15f, base = h * 0.55f;
        const float fy = static_cast<float>(y) + 0.5f, fx = static_cast<float>(x) + 0.5f;
        if (fy >= top && fy <= base) {
            const float half = (fy - top) / (base - top) * w * 0.3f;
            if (std::fabs(fx - cx) <= half) return Color4B::WHITE;
        }
        // A dark dot at the lower left tells a mirror from a turn.
        if (x >= 4 && x < 4 + w / 5 && y >= h - 4 - h / 6 && y < h - 4) return Color4B(20, 20, 20, 255);
        return body;
    };
    if (!turned) return paintTexture(w, h, upright);
    // Stored pixel (sx, sy) of the turned picture shows upright (sy, h - 1 - sx).
    return paintTexture(h, w, [=](int sx, int sy) { return upright(sy, h - 1 - sx); });
}

// A disc with a soft edge, straight alpha.
inline RefPtr<Texture2D> discTexture(int d, Color4B c) {
    return paintTexture(d, d, [=](int x, int y) {
        const float r = d / 2.0f;
        const float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
        const float a = std::min(1.0f, std::max(0.0f, (r - dist) / 3.0f));
        return Color4B(c.r, c.g, c.b, static_cast<uint8_t>(c.a * a));
    });
}

// A frame pixel at design point (x, y), y up.
inline Color4B at(const Image& frame, float x, float y) {
    return frame.getPixel(static_cast<int>(std::floor(x)), frame.getHeight() - 1 - static_cast<int>(std::floor(y)));
}

inline bool near(const Color4B& a, const Color4B& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

}  // namespace rendertest
