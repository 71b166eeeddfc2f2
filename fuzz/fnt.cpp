// Fuzzes the AngelCode .fnt reader. What it accepts must stay within its
// limits; the file is then loaded as a font (the folder holds a 64x32
// "page.png" for its pages to name), whose glyphs must lie in their pages,
// and a line of text is measured with it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/BMFont.h"
#include "fuzz/FuzzFiles.h"

namespace {

using namespace engine;

void checkData(const BMFontData& d) {
    if (d.lineHeight < 1 || d.lineHeight > BMFontLimits::kMaxCoordinate || d.base < 0) std::abort();
    if (d.pageFiles.empty() || d.pageFiles.size() > static_cast<size_t>(BMFontLimits::kMaxPages)) std::abort();
    if (d.chars.size() > static_cast<size_t>(BMFontLimits::kMaxChars)) std::abort();
    for (const auto& [id, c] : d.chars) {
        if (c.id != id || id > 0x10FFFF) std::abort();
        if (c.page < 0 || static_cast<size_t>(c.page) >= d.pageFiles.size()) std::abort();
        if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0) std::abort();
    }
}

void checkFont(const BMFont& font) {
    for (const auto& [id, c] : font.getData().chars) {
        const Texture2D* page = font.getPage(c.page);
        if (!page || c.x + c.width > page->getPixelsWide() || c.y + c.height > page->getPixelsHigh()) std::abort();
    }
    BMFontMetrics metrics(font);
    float width = 0;
    const char32_t text[] = {U'0', U'1', U'A', U'g', U' ', U'\u4e2d'};
    char32_t previous = 0;
    for (char32_t cp : text) {
        width += metrics.advance(cp) + metrics.kerning(previous, cp);
        previous = cp;
    }
    (void)width;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool pagePicture = Image::createBlank(64, 32)->saveToPNG(fuzz::folder() + "page.png");
    if (!pagePicture) std::abort();

    const std::string text(reinterpret_cast<const char*>(data), size);
    BMFontData parsed;
    std::string error;
    std::vector<std::string> warnings;
    if (!parseBMFont(text, parsed, error, warnings)) {
        if (error.empty()) std::abort();
        fuzz::endOfInput();
        return 0;
    }
    checkData(parsed);

    const std::string path = fuzz::writeFile("input.fnt", data, size);
    auto* font = new BMFont();
    if (font->initWithFile(path)) {
        checkData(font->getData());
        checkFont(*font);
    }
    font->release();
    fuzz::endOfInput();
    return 0;
}
