#include "engine/render/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The decoder is compiled here from the system's stb_image header, not taken
// from the prebuilt library, so as to keep it safe on malformed files:
// - only its PNG and JPEG readers (the game's pictures are nothing else, and
//   the library's other readers have faults such files reach: a 16-bit PNM
//   read past its buffer);
// - its allocations go through decoderAllocate below: zeroed, because its
//   JPEG reader can use parts of its state that a malformed file never set
//   (stale heap contents otherwise), and bounded per picture.
namespace engine {
namespace {

// No single allocation of the decoder may pass this while it decodes (set
// per picture in decode()): a chunk length or a compressed stream in a small
// file could otherwise have it ask for gigabytes.
thread_local size_t decoderAllocationLimit = SIZE_MAX;
thread_local bool decoderAllocationRefused = false;

void* decoderAllocate(size_t size) {
    if (size > decoderAllocationLimit) {
        decoderAllocationRefused = true;
        return nullptr;
    }
    return std::calloc(1, size);
}

void* decoderReallocate(void* p, size_t size) {
    if (size > decoderAllocationLimit) {
        decoderAllocationRefused = true;
        return nullptr;
    }
    return std::realloc(p, size);
}

}  // namespace
}  // namespace engine

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) engine::decoderAllocate(size)
#define STBI_REALLOC(p, size) engine::decoderReallocate(p, size)
#define STBI_FREE(p) std::free(p)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool hasJpegExtension(const std::string& path) {
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "jpg" || ext == "jpeg";
}

void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

// The JPEG reader trusts two things in a Huffman table segment that a
// malformed file can break: that the table's code counts add up to at most
// 256 symbols (else it writes past the table) and that a DC table's symbols,
// bit counts, are at most 15 (else it reads past a mask table). Segments are
// found as the reader finds them: a marker, then as many bytes as its length
// says; bytes between segments (coded data, fill bytes, restart markers, the
// start-of-image marker) are stepped over one by one. Reads past the end give
// 0, as in the reader.
bool jpegHuffmanTablesSound(const uint8_t* data, size_t size) {
    auto at = [&](size_t i) -> unsigned { return i < size ? data[i] : 0u; };
    size_t i = 0;
    while (i + 1 < size) {
        const unsigned marker = at(i + 1);
        if (at(i) != 0xFF || marker == 0xFF) {
            ++i;
        } else if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            i += 2;  // a stuffed byte or a marker without a length
        } else {
            const size_t length = (at(i + 2) << 8) | at(i + 3);
            if (marker == 0xC4) {
                for (size_t p = i + 4; p < i + 2 + length;) {
                    const bool dc = (at(p) >> 4) == 0;
                    size_t count = 0;
                    for (size_t k = 1; k <= 16; ++k) count += at(p + k);
                    if (count > 256) return false;
                    p += 17;
                    for (size_t k = 0; dc && k < count; ++k) {
                        if (at(p + k) > 15) return false;
                    }
                    p += count;
                }
            }
            i += 2 + length;
        }
    }
    return true;
}

}  // namespace

bool readFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

Image* Image::createWithFile(const std::string& path, bool premultiply) {
    auto* img = new Image();
    if (img->initWithImageFile(path, premultiply)) {
        img->autorelease();
        return img;
    }
    delete img;
    return nullptr;
}

Image* Image::createWithData(const uint8_t* data, size_t size, const std::string& name, bool premultiply) {
    auto* img = new Image();
    if (img->initWithImageData(data, size, name, premultiply)) {
        img->autorelease();
        return img;
    }
    delete img;
    return nullptr;
}

Image* Image::createBlank(int width, int height, Color4B fill) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    PixelBuffer px(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r, px[i + 1] = fill.g, px[i + 2] = fill.b, px[i + 3] = fill.a;
    }
    auto* img = new Image();
    img->initWithRawData(width, height, std::move(px));
    img->autorelease();
    return img;
}

bool Image::initWithImageFile(const std::string& path, bool premultiply) {
    std::vector<uint8_t> bytes;
    if (!readFileBytes(path, bytes)) {
        log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    return decode(bytes.data(), bytes.size(), path, premultiply);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name, bool premultiply) {
    return decode(data, size, name, premultiply);
}

bool Image::decode(const uint8_t* data, size_t size, const std::string& name, bool premultiply) {
    if (!data || size == 0) {
        log("Image: \"%s\" is empty", name.c_str());
        return false;
    }
    if (size > static_cast<size_t>(INT32_MAX)) {
        log("Image: \"%s\" is too large", name.c_str());
        return false;
    }
    // Anything starting with 0xFF may be a JPEG to the decoder (fill bytes
    // may come before the start-of-image marker).
    if (data[0] == 0xFF && !jpegHuffmanTablesSound(data, size)) {
        log("Image: cannot decode \"%s\": a malformed JPEG Huffman table", name.c_str());
        return false;
    }
    // Reading the header needs little (its state, the file's data twice at
    // most); decoding at most that plus what a picture of the claimed size
    // needs (8 bytes a pixel and 1 a row, for 16-bit colour and alpha), with
    // room to spare.
    struct AllocationLimit {
        explicit AllocationLimit(size_t limit) { set(limit); }
        ~AllocationLimit() { decoderAllocationLimit = SIZE_MAX; }
        void set(size_t limit) {
            decoderAllocationLimit = limit;
            decoderAllocationRefused = false;
        }
    } limit(2 * size + (1u << 20));
    auto fail = [&](const char* claimed) {
        if (decoderAllocationRefused) {
            log("Image: cannot decode \"%s\": it asks for more memory than %s needs", name.c_str(), claimed);
        } else {
            log("Image: cannot decode \"%s\": %s", name.c_str(), stbi_failure_reason());
        }
        return false;
    };
    int w = 0, h = 0, comp = 0;
    const int len = static_cast<int>(size);
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return fail("its header");
    // The header alone can claim any size: refuse huge pictures before decoding.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels) {
        log("Image: \"%s\" claims an unsupported size %dx%d", name.c_str(), w, h);
        return false;
    }
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    limit.set(2 * (2 * size + 8 * pixels + static_cast<size_t>(h)) + (1u << 20));
    const std::string claimed = "a " + std::to_string(w) + "x" + std::to_string(h) + " picture";
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!px) return fail(claimed.c_str());
    PixelBuffer buffer(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    initWithRawData(w, h, std::move(buffer));
    if (premultiply) premultiplyAlpha();
    return true;
}

bool Image::initWithRawData(int width, int height, PixelBuffer rgba, bool premultiplied) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    _width = width;
    _height = height;
    _premultiplied = premultiplied;
    _pixels = std::make_shared<PixelBuffer>(std::move(rgba));
    updateOpaque();
    return true;
}

uint8_t* Image::getMutableData() {
    if (!_pixels) return nullptr;
    if (_pixels.use_count() > 1) _pixels = std::make_shared<PixelBuffer>(*_pixels);
    // The caller may write any alpha.
    _opaque = false;
    return _pixels->data();
}

void Image::updateOpaque() {
    _opaque = true;
    if (!_pixels) return;
    const PixelBuffer& p = *_pixels;
    for (size_t i = 3; i < p.size(); i += 4) {
        if (p[i] != 255) {
            _opaque = false;
            return;
        }
    }
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = _pixels->data() + (static_cast<size_t>(y) * _width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    bool wasOpaque = _opaque;
    uint8_t* p = getMutableData() + (static_cast<size_t>(y) * _width + x) * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    _opaque = wasOpaque && c.a == 255;
}

void Image::premultiplyAlpha() {
    if (_premultiplied || !_pixels) return;
    bool wasOpaque = _opaque;
    uint8_t* p = getMutableData();
    const size_t n = _pixels->size();
    for (size_t i = 0; i < n; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) continue;
        p[i] = static_cast<uint8_t>((p[i] * a + 127) / 255);
        p[i + 1] = static_cast<uint8_t>((p[i + 1] * a + 127) / 255);
        p[i + 2] = static_cast<uint8_t>((p[i + 2] * a + 127) / 255);
    }
    _opaque = wasOpaque;
    _premultiplied = true;
}

PixelBuffer Image::straightPixels() const {
    PixelBuffer out = _pixels ? *_pixels : PixelBuffer();
    if (!_premultiplied) return out;
    for (size_t i = 0; i < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            out[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (out[i + c] * 255u + a / 2) / a));
        }
    }
    return out;
}

std::vector<uint8_t> Image::encodePNG() const {
    std::vector<uint8_t> out;
    if (isEmpty()) return out;
    PixelBuffer px = straightPixels();
    if (!stbi_write_png_to_func(appendToVector, &out, _width, _height, 4, px.data(), _width * 4)) out.clear();
    return out;
}

bool Image::saveToPNG(const std::string& path) const {
    std::vector<uint8_t> bytes = encodePNG();
    if (bytes.empty() || !writeBytes(path, bytes)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::saveToJPEG(const std::string& path, int quality, Color3B bg) const {
    std::vector<uint8_t> bytes;
    if (!isEmpty()) {
        PixelBuffer px = straightPixels();
        std::vector<uint8_t> rgb(static_cast<size_t>(_width) * _height * 3);
        for (size_t i = 0, j = 0; i < px.size(); i += 4, j += 3) {
            const unsigned a = px[i + 3];
            const uint8_t back[3] = {bg.r, bg.g, bg.b};
            for (int c = 0; c < 3; ++c) rgb[j + c] = static_cast<uint8_t>((px[i + c] * a + back[c] * (255 - a) + 127) / 255);
        }
        quality = std::clamp(quality, 1, 100);
        if (!stbi_write_jpg_to_func(appendToVector, &bytes, _width, _height, 3, rgb.data(), quality)) bytes.clear();
    }
    if (bytes.empty() || !writeBytes(path, bytes)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    return hasJpegExtension(path) ? saveToJPEG(path) : saveToPNG(path);
}

bool probeImageData(const uint8_t* data, size_t size) {
    auto* img = new Image();
    bool ok = img->initWithImageData(data, size, "<fuzz>");
    img->release();
    return ok;
}

}  // namespace engine
