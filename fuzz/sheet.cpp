// Fuzzes the sprite-sheet loader (and the property-list reader under it).
// The sheet is loaded twice: with the picture it names (the folder holds a
// 128x64 "sheet.png") and with a 64x64 texture given by the caller. Every
// frame it keeps must lie inside its picture, within its untrimmed size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fuzz/FuzzFiles.h"

namespace {

using namespace engine;

Texture2D* givenTexture() {
    static Texture2D* texture = [] {
        if (!Image::createBlank(128, 64, Color4B::WHITE)->saveToPNG(fuzz::folder() + "sheet.png")) std::abort();
        Texture2D* t = TextureCache::getInstance()->addImage(Image::createBlank(64, 64), "given");
        t->retain();
        fuzz::endOfInput();
        return t;
    }();
    return texture;
}

void checkFrame(const SpriteFrame& frame) {
    const Texture2D* texture = frame.getTexture();
    if (!texture) std::abort();
    const Rect& r = frame.getRect();
    const float w = frame.isRotated() ? r.size.height : r.size.width;
    const float h = frame.isRotated() ? r.size.width : r.size.height;
    const Size picture = texture->getContentSize();
    if (!(r.size.width > 0 && r.size.height > 0 && r.origin.x >= 0 && r.origin.y >= 0)) std::abort();
    if (!(r.origin.x + w <= picture.width && r.origin.y + h <= picture.height)) std::abort();
    const Size& original = frame.getOriginalSize();
    if (!(original.width >= r.size.width && original.height >= r.size.height)) std::abort();
    if (!std::isfinite(frame.getOffset().x) || !std::isfinite(frame.getOffset().y)) std::abort();
    Sprite::createWithSpriteFrame(const_cast<SpriteFrame*>(&frame));
}

void loadAndCheck(const std::vector<std::string>& names, Texture2D* texture) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    const bool loaded = texture ? cache->addSpriteFramesWithFile("input.plist", texture)
                                : cache->addSpriteFramesWithFile("input.plist");
    if (!loaded) {
        if (cache->getSpriteFrameCount() != 0) std::abort();
        return;
    }
    for (const std::string& name : names) {
        if (const SpriteFrame* frame = cache->getSpriteFrameByName(name)) checkFrame(*frame);
    }
    cache->removeSpriteFrames();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Texture2D* texture = givenTexture();
    fuzz::writeFile("input.plist", data, size);

    // The frame names, to look each kept frame up afterwards.
    std::vector<std::string> names;
    ValueMap root;
    std::string error;
    if (readPropertyList(std::vector<std::uint8_t>(data, data + size), root, error)) {
        auto frames = root.find("frames");
        if (frames != root.end()) {
            for (const auto& entry : frames->second.asValueMap()) names.push_back(entry.first);
        }
    }
    loadAndCheck(names, nullptr);
    loadAndCheck(names, texture);
    fuzz::endOfInput();
    return 0;
}
