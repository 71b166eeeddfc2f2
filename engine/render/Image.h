#pragma once
// A decoded picture: RGBA8 pixels, rows from the top, four bytes per pixel.
// PNG and JPEG (nothing else) decode from a file or a byte buffer, and
// encode to a file or a buffer. The pixel buffer is shared with the textures
// made from the image, never copied for them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace engine {

using PixelBuffer = std::vector<uint8_t>;
using SharedPixels = std::shared_ptr<const PixelBuffer>;

class Image : public Ref {
public:
    // Pictures larger than this on either side, or with more pixels than
    // kMaxPixels, are refused before any memory is taken for them.
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 32LL * 1024 * 1024;

    static Image* create() { return createWithInit<Image>(); }
    // Null (with a log line naming the file) when the file is missing or not a picture.
    static Image* createWithFile(const std::string& path, bool premultiply = false);
    static Image* createWithData(const uint8_t* data, size_t size, const std::string& name,
                                 bool premultiply = false);
    // A blank picture of the given colour.
    static Image* createBlank(int width, int height, Color4B fill = Color4B(0, 0, 0, 0));

    bool init() { return true; }
    bool initWithImageFile(const std::string& path, bool premultiply = false);
    // `name` only labels the log line of a failure.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& name,
                           bool premultiply = false);
    // Takes RGBA8 pixels as they are; false when the size does not match.
    bool initWithRawData(int width, int height, PixelBuffer rgba, bool premultiplied = false);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    const uint8_t* getData() const { return _pixels ? _pixels->data() : nullptr; }
    size_t getDataLen() const { return _pixels ? _pixels->size() : 0; }
    SharedPixels getPixels() const { return _pixels; }
    // Writable pixels; copies them first if a texture shares them.
    uint8_t* getMutableData();
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // True when every pixel has alpha 255 (lets a renderer skip blending).
    bool isOpaque() const { return _opaque; }
    // (0, 0) is the top-left pixel; outside the picture gives transparent black.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);

    // Multiplies colour by alpha once; a no-op when already done.
    void premultiplyAlpha();

    // Straight alpha is written whatever the in-memory form. False (with a log
    // line) when the file cannot be written.
    bool saveToPNG(const std::string& path) const;
    // No alpha in JPEG: pixels are composed over `background` first.
    bool saveToJPEG(const std::string& path, int quality = 90,
                    Color3B background = Color3B::WHITE) const;
    // JPEG for ".jpg"/".jpeg" names, PNG for anything else.
    bool saveToFile(const std::string& path) const;
    std::vector<uint8_t> encodePNG() const;

private:
    bool decode(const uint8_t* data, size_t size, const std::string& name, bool premultiply);
    void updateOpaque();
    PixelBuffer straightPixels() const;

    int _width = 0;
    int _height = 0;
    bool _premultiplied = false;
    bool _opaque = true;
    std::shared_ptr<PixelBuffer> _pixels;
};

// Entry point for a fuzzer: decodes and drops the result. Never crashes on
// any input; returns whether the bytes decoded.
bool probeImageData(const uint8_t* data, size_t size);

// Whole-file read; false when the file cannot be opened or read.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace engine
