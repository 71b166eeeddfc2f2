#pragma once
// Textures by name. A texture loaded as "level/button1.png" is found again
// under that name and under the full path the resolver gave for it, so two
// names of one file share one texture. The resolver turns a name into a full
// path; until one is set the name is used as the path. Used from the
// rendering thread only.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache : public Ref {
public:
    using PathResolver = std::function<std::string(const std::string& name)>;

    // The engine's one cache.
    static TextureCache* getInstance();
    // Drops the one cache and every texture it holds.
    static void destroyInstance();

    static TextureCache* create() { return createWithInit<TextureCache>(); }
    bool init() { return true; }

    // An empty resolver restores "the name is the path". A resolver that
    // returns an empty path means "no such file".
    void setPathResolver(PathResolver resolver);
    std::string fullPathFor(const std::string& name) const;
    // Colour is premultiplied by alpha in textures loaded from now on.
    void setPremultiplyOnLoad(bool premultiply) { _premultiply = premultiply; }

    // The cached texture, or a newly loaded one; null (with a log line naming
    // the file) when the picture is missing or cannot be decoded.
    Texture2D* addImage(const std::string& nameOrPath);
    // Caches a texture made from `image` under `key` (replacing any texture
    // there); null for a null or empty image.
    Texture2D* addImage(Image* image, const std::string& key);

    // By the name given to addImage or by full path; null when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Forgets the texture under `key` together with its other names.
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Distinct textures held.
    size_t getTextureCount() const;

private:
    void forget(Texture2D* texture);

    PathResolver _resolver;
    bool _premultiply = false;
    std::unordered_map<std::string, RefPtr<Texture2D>> _byKey;
};

}  // namespace engine
