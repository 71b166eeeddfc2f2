/*
 * Resolves a font name to a loaded Font and remembers the answer, failures included. getFont()
 * looks in the name map first, then turns a file name into a path and looks in the path map, and
 * only then reads the disk. Fonts it loads are linked to the default chain, which getDefaultFont()
 * builds on first use. Cached answers depend on the default paths and the resolver, so changing
 * either empties the cache.
 */
#include "engine/render/FontCache.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Directories, pipes and devices fail here, so a name that resolves to one gets the default font
// without an attempt to open it.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Held by the cache alone, not handed to the autorelease pool.
RefPtr<Font> loadFont(const std::string& path) {
    RefPtr<Font> font(new Font());
    // The RefPtr holds its own reference, so the one from `new` is given back, and a failed load
    // frees the font on reset().
    font->release();
    if (!font->initWithFile(path)) font.reset();
    return font;
}

}  // namespace

bool isFontFileName(const std::string& name) {
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
    // non-ASCII names can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "ttf" || ext == "ttc" || ext == "otf";
}

std::vector<std::string> FontCache::bundledFontPaths() {
    return {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

FontCache* FontCache::getInstance() {
    static FontCache instance;
    return &instance;
}

FontCache::FontCache() : _defaultPaths(bundledFontPaths()) {}

void FontCache::setDefaultFontPaths(std::vector<std::string> paths) {
    _defaultPaths = paths.empty() ? bundledFontPaths() : std::move(paths);
    clear();
}

void FontCache::setPathResolver(PathResolver resolver) {
    _resolver = std::move(resolver);
    clear();
}

void FontCache::clear() {
    _byName.clear();
    _byPath.clear();
    _default.reset();
    _defaultFailed = false;
}

Font* FontCache::getDefaultFont() {
    if (_default) return _default.get();
    if (_defaultFailed) return nullptr;
    RefPtr<Font> font = loadFont(_defaultPaths[0]);
    if (!font) {
        // Remembered so that later calls neither retry the disk nor repeat the log line until
        // clear().
        _defaultFailed = true;
        log("FontCache: the default font \"%s\" cannot be loaded", _defaultPaths[0].c_str());
        return nullptr;
    }
    _default = font;
    _byPath[_defaultPaths[0]] = font;
    Font* last = font.get();
    // `last` moves only on success, so the chain closes over gaps: with files A, B, C and B
    // missing, A falls back straight to C.
    for (size_t i = 1; i < _defaultPaths.size(); ++i) {
        // A missing companion only costs its glyphs; Font logs it.
        if (RefPtr<Font> next = loadFont(_defaultPaths[i])) {
            last->setFallback(next.get());
            _byPath[_defaultPaths[i]] = next;
            last = next.get();
        }
    }
    return font.get();
}

Font* FontCache::getFont(const std::string& name) {
    auto it = _byName.find(name);
    if (it != _byName.end()) return it->second ? it->second.get() : getDefaultFont();
    if (name.empty()) return getDefaultFont();

    if (isFontFileName(name)) {
        const std::string path = _resolver ? _resolver(name) : name;
        auto byPath = _byPath.find(path);
        if (byPath != _byPath.end()) {
            // Two names that resolve to one path share a single Font.
            _byName[name] = byPath->second;
            return byPath->second.get();
        }
        if (isRegularFile(path)) {
            if (RefPtr<Font> font = loadFont(path)) {
                font->setFallback(getDefaultFont());
                _byPath[path] = font;
                _byName[name] = font;
                return font.get();
            }
        }
    }
    Font* fallback = getDefaultFont();
    log("FontCache: no font file for \"%s\", using the bundled font", name.c_str());
    // A null entry means "the default font": it follows later default changes.
    _byName[name] = RefPtr<Font>();
    return fallback;
}

// Asks getFont() first, so it may load the font or log the name. The empty name has no entry and
// gives false.
bool FontCache::hasOwnFile(const std::string& name) {
    Font* font = getFont(name);
    auto it = _byName.find(name);
    return font && it != _byName.end() && it->second;
}

}  // namespace engine
