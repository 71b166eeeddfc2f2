/*
 * Fills a texture from an image, taking over its size, flags and shared pixels, or from a raw RGBA
 * buffer whose opacity is worked out here.
 */
#include "engine/render/Texture2D.h"

namespace engine {

bool Texture2D::init(Image* image) {
    if (!image || image->isEmpty()) return false;
    _width = image->getWidth();
    _height = image->getHeight();
    _premultiplied = image->hasPremultipliedAlpha();
    _opaque = image->isOpaque();
    _pixels = image->getPixels();
    return true;
}

bool Texture2D::initWithData(int width, int height, SharedPixels pixels, bool premultiplied) {
    // Widening to size_t keeps the product from overflowing int; a 2 by 3 texture needs exactly 24
    // bytes.
    if (width <= 0 || height <= 0 || !pixels || pixels->size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    _pixels = std::move(pixels);
    _opaque = true;
    for (size_t i = 3; i < _pixels->size(); i += 4) {
        if ((*_pixels)[i] != 255) {
            _opaque = false;
            break;
        }
    }
    return true;
}

Color4B Texture2D::getPixel(int x, int y) const {
    // A texture not yet filled has size 0, so this also stops reads through a null buffer.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = _pixels->data() + (static_cast<size_t>(y) * _width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
