/*
 * Loads pictures once and files each texture in one map under both the requested name and the
 * resolved path. Lookups try the name as given first and ask the resolver only on a miss. Removal
 * goes by texture, not by key, so all its names disappear together. The map's references keep
 * textures alive; returned pointers are borrowed, so a caller that needs one past its removal must
 * retain it.
 */
#include "engine/render/TextureCache.h"

#include <unordered_set>

#include "engine/base/Log.h"

namespace engine {
namespace {
TextureCache*& instanceSlot() {
    static TextureCache* instance = nullptr;
    return instance;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    TextureCache*& slot = instanceSlot();
    if (!slot) {
        slot = new TextureCache();
        slot->init();
    }
    return slot;
}

void TextureCache::destroyInstance() {
    TextureCache*& slot = instanceSlot();
    // Gives back the reference from new; the next getInstance starts with an empty map and no
    // resolver.
    if (slot) slot->release();
    slot = nullptr;
}

// Names already cached are found before the resolver is asked, so a new one affects only names not
// yet in the map.
void TextureCache::setPathResolver(PathResolver resolver) { _resolver = std::move(resolver); }

std::string TextureCache::fullPathFor(const std::string& name) const {
    return _resolver ? _resolver(name) : name;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        log("TextureCache: empty picture name");
        return nullptr;
    }
    auto it = _byKey.find(name);
    if (it != _byKey.end()) return it->second.get();

    const std::string path = fullPathFor(name);
    if (path.empty()) {
        log("TextureCache: no file for \"%s\"", name.c_str());
        return nullptr;
    }
    // A second name for a loaded file ends here: it becomes another key for the same texture, and
    // nothing is decoded again.
    it = _byKey.find(path);
    if (it != _byKey.end()) {
        RefPtr<Texture2D> tex = it->second;
        _byKey[name] = tex;
        return tex.get();
    }

    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the only reference
    if (!image->initWithImageFile(path, _premultiply)) return nullptr;
    RefPtr<Texture2D> tex(new Texture2D());
    tex->release();
    if (!tex->init(image.get())) {
        log("TextureCache: \"%s\" has no pixels", path.c_str());
        return nullptr;
    }
    tex->setPath(path);
    // Without a resolver the path equals the name, and both writes hit one entry.
    _byKey[path] = tex;
    _byKey[name] = tex;
    return tex.get();
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || image->isEmpty() || key.empty()) return nullptr;
    RefPtr<Texture2D> tex(new Texture2D());
    tex->release();
    if (!tex->init(image)) return nullptr;
    // Done only once the new texture is ready, so a failed init leaves the old one cached.
    removeTextureForKey(key);
    _byKey[key] = tex;
    return tex.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _byKey.find(key);
    if (it != _byKey.end()) return it->second.get();
    if (key.empty()) return nullptr;
    it = _byKey.find(fullPathFor(key));
    return it != _byKey.end() ? it->second.get() : nullptr;
}

void TextureCache::forget(Texture2D* texture) {
    RefPtr<Texture2D> keep(texture);  // alive until every name is gone
    for (auto it = _byKey.begin(); it != _byKey.end();) {
        if (it->second.get() == texture) {
            it = _byKey.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* tex = getTextureForKey(key)) forget(tex);
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture) forget(texture);
}

void TextureCache::removeAllTextures() { _byKey.clear(); }

size_t TextureCache::getTextureCount() const {
    std::unordered_set<const Texture2D*> distinct;
    // One texture under a name and its full path fills two entries but counts once.
    for (const auto& entry : _byKey) distinct.insert(entry.second.get());
    return distinct.size();
}

}  // namespace engine
