// Fuzzes the image decoder entry point. A picture that decodes must keep to
// the size limits, with four bytes for each of its pixels.
#include <cstdint>
#include <cstdlib>

#include "engine/render/Image.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::Image;
    fuzz::folder();  // quiets the log
    if (!engine::probeImageData(data, size)) return 0;
    Image* image = Image::createWithData(data, size, "input");
    if (!image) std::abort();  // the same bytes decoded a moment ago
    const int w = image->getWidth();
    const int h = image->getHeight();
    if (w < 1 || h < 1 || w > Image::kMaxSide || h > Image::kMaxSide ||
        static_cast<long long>(w) * h > Image::kMaxPixels) {
        std::abort();
    }
    if (image->getDataLen() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) std::abort();
    fuzz::endOfInput();
    return 0;
}
