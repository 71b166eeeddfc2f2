#include "engine/core/EngineInit.h"

#include <string>

#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// The full path, or "" when no search path holds the file. The caches log
// a missing file themselves, by the name they were given, so the lookup
// stays quiet.
std::string findQuietly(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    return files->isFileExist(name) ? files->fullPathForFilename(name) : std::string();
}

}  // namespace

void installFileResolvers() {
    TextureCache::getInstance()->setPathResolver(findQuietly);
    FontCache::getInstance()->setPathResolver(findQuietly);
}

}  // namespace engine
