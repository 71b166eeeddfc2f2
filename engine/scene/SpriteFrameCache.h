#pragma once
// Sprite frames by name, mostly from sheet files: a property list whose
// "frames" dictionary gives each frame's rectangle in one picture, whether
// it is stored turned a quarter clockwise, its trim offset and untrimmed
// size. Three layouts of the frame entries are read:
//   "frame", "offset", "rotated", "sourceSize"                (the common one)
//   "textureRect", "spriteOffset", "textureRotated", "spriteSourceSize",
//   "aliases"                                                 (newer tools)
//   "x", "y", "width", "height", "offsetX", "offsetY",
//   "originalWidth", "originalHeight"                         (oldest)
// The picture is "realTextureFileName" or "textureFileName" of "metadata"
// (else the sheet's name with ".png"), relative to the sheet's folder.
//
// Sheet files are outside input: a file that cannot be read or parsed adds
// nothing, and a frame whose numbers do not fit its picture is skipped; each
// gets a log line naming the file (and the frame).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // True when the sheet's frames were added (or had been already).
    bool addSpriteFramesWithFile(const std::string& plist);
    // The picture named by the caller (found through the search paths)
    // instead of the one the sheet names.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Replaces any frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name (callers log what they were doing).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Drops the frames nobody else holds.
    void removeUnusedSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& plist, const std::string& textureFile, Texture2D* texture);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _namesByFile;
    std::unordered_set<std::string> _loadedFiles;
};

}  // namespace engine
