#pragma once
// Fonts by the names labels give them. A name ending in ".ttf", ".ttc" or
// ".otf" is a font file, found through the path resolver; any other name
// ("Helvetica", "Arial", "Marker Felt"...) is a system font name. A name that
// no loadable file matches gets the bundled font, which covers simplified
// Chinese, with one log line the first time that name is asked for. The
// empty name is the default font and is not logged.
//
// The bundled font is a chain of two free files: Droid Sans Fallback for the
// Chinese characters (and the line metrics) and DejaVu Sans for the Latin
// letters, digits and punctuation that the first one lacks. Every font file
// loaded by name falls back to that chain for glyphs it does not have.
// Fonts and the cache are used from the rendering thread only.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class FontCache {
public:
    using PathResolver = std::function<std::string(const std::string& name)>;

    // The engine's one font cache.
    static FontCache* getInstance();

    // The bundled font files, first the one whose metrics lines use.
    static std::vector<std::string> bundledFontPaths();

    // The default font chain: the first file and, for missing glyphs, the
    // others in order. Clears the cache. An empty list restores the bundled font.
    void setDefaultFontPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getDefaultFontPaths() const { return _defaultPaths; }
    // An empty resolver restores "the name is the path". Clears the cache.
    void setPathResolver(PathResolver resolver);

    // Null only when the default font itself cannot be loaded.
    Font* getFont(const std::string& name);
    Font* getDefaultFont();
    // True when `name` resolved to a file of its own rather than the fallback.
    bool hasOwnFile(const std::string& name);

    // Drops every font and forgets which names were already logged.
    void clear();

private:
    FontCache();

    std::vector<std::string> _defaultPaths;
    PathResolver _resolver;
    RefPtr<Font> _default;
    bool _defaultFailed = false;
    std::unordered_map<std::string, RefPtr<Font>> _byName;
    std::unordered_map<std::string, RefPtr<Font>> _byPath;
};

bool isFontFileName(const std::string& name);

}  // namespace engine
