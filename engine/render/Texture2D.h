#pragma once
// Pixels ready for drawing: an RGBA8 buffer shared with the image it came
// from, its size, and whether colour is premultiplied by alpha. Rows run from
// the top of the picture; content size is in points, one point per pixel.
#include <string>

#include "engine/base/Create.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image* image) { return createWithInit<Texture2D>(image); }

    // False for a null or empty image.
    bool init(Image* image);
    bool initWithData(int width, int height, SharedPixels pixels, bool premultiplied);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    const uint8_t* getData() const { return _pixels ? _pixels->data() : nullptr; }
    const SharedPixels& getPixels() const { return _pixels; }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool isOpaque() const { return _opaque; }
    // (0, 0) is the top-left pixel; outside the texture gives transparent black.
    Color4B getPixel(int x, int y) const;

    // The file the texture was loaded from, when it came from one.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    bool _opaque = false;
    SharedPixels _pixels;
    std::string _path;
};

}  // namespace engine
