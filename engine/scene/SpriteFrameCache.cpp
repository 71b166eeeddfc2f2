/*
 * Turns sheet files into named sprite frames and keeps them for lookup. A load goes from bytes to
 * a property list, finds the picture, then runs the "frames" entries through readFrame, which
 * understands the three layouts, and fitFrame, which checks them against the picture's size.
 * Frames that pass are stored under their name and aliases. _frames, _namesByFile and _loadedFiles
 * are written at the end of load, so a load that fails earlier leaves the cache as it was.
 * Removing a sheet uses its recorded names and lets it be loaded again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/PropertyList.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Larger sheets are refused unread.
constexpr std::size_t kMaxSheetBytes = 16u * 1024 * 1024;
// No picture coordinate in a sheet is larger than this.
constexpr double kMaxCoordinate = 65536;

SpriteFrameCache*& instanceSlot() {
    static SpriteFrameCache* instance = nullptr;
    return instance;
}

// The numbers of "{{x,y},{w,h}}", "{x,y}" and the like: exactly `count` of
// them, each finite and within the coordinate bound.
bool parseNumbers(const std::string& text, int count, double* out) {
    // "{{2,4},{30,20}}" with count 4 gives 2, 4, 30, 20. Braces, commas and blanks are just
    // separators, so their nesting is not checked.
    const char* p = text.c_str();
    int n = 0;
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // end == p means no number starts here, and n == count that one too many was given;
        // testing this before the store keeps out[n] inside the caller's array. strtod also reads
        // "inf" and "nan", which the finite test turns away.
        if (end == p || n == count || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
        out[n++] = v;
        p = end;
    }
    return n == count;
}

bool parseRect(const Value& v, Rect& out) {
    double n[4];
    if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), 4, n)) return false;
    out = Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
               static_cast<float>(n[3]));
    return true;
}

bool parsePair(const Value& v, double& a, double& b) {
    double n[2];
    if (v.getType() != Value::Type::STRING || !parseNumbers(v.asString(), 2, n)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// out is written on success alone, so the caller's earlier value survives a missing key, a wrong
// type or a number beyond the bound.
bool readNumber(const ValueMap& d, const char* key, double& out) {
    auto it = d.find(key);
    if (it == d.end()) return false;
    const Value::Type t = it->second.getType();
    if (t != Value::Type::INTEGER && t != Value::Type::DOUBLE && t != Value::Type::FLOAT &&
        t != Value::Type::STRING)
        return false;
    const double v = it->second.asDouble();
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = v;
    return true;
}

const Value* find(const ValueMap& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

bool fail(std::string& why, std::string text) {
    why = std::move(text);
    return false;
}

struct FrameData {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    bool hasOriginalSize = false;
    std::vector<std::string> aliases;
};

// One entry of "frames"; false (with `why`) when it cannot be a frame.
bool readFrame(const std::string& name, const ValueMap& d, FrameData& f, std::string& why) {
    f.name = name;
    double a = 0, b = 0;
    // The first rectangle key found picks the layout: "frame", then "textureRect", then separate
    // numbers. Once picked there is no falling back, so a malformed "frame" rejects the entry even
    // if "textureRect" is present.
    if (const Value* v = find(d, "frame")) {
        if (!parseRect(*v, f.rect)) return fail(why, "its \"frame\" is not a rectangle");
        if (const Value* o = find(d, "offset")) {
            if (!parsePair(*o, a, b)) return fail(why, "its \"offset\" is not a point");
            f.offset = Vec2(static_cast<float>(a), static_cast<float>(b));
        }
        if (const Value* r = find(d, "rotated")) f.rotated = r->asBool();
        if (const Value* s = find(d, "sourceSize")) {
            if (!parsePair(*s, a, b)) return fail(why, "its \"sourceSize\" is not a size");
            f.originalSize = Size(static_cast<float>(a), static_cast<float>(b));
            f.hasOriginalSize = true;
        }
        return true;
    }
    if (const Value* v = find(d, "textureRect")) {
        if (!parseRect(*v, f.rect)) return fail(why, "its \"textureRect\" is not a rectangle");
        if (const Value* o = find(d, "spriteOffset")) {
            if (!parsePair(*o, a, b)) return fail(why, "its \"spriteOffset\" is not a point");
            f.offset = Vec2(static_cast<float>(a), static_cast<float>(b));
        }
        if (const Value* r = find(d, "textureRotated")) f.rotated = r->asBool();
        if (const Value* s = find(d, "spriteSourceSize")) {
            if (!parsePair(*s, a, b)) return fail(why, "its \"spriteSourceSize\" is not a size");
            f.originalSize = Size(static_cast<float>(a), static_cast<float>(b));
            f.hasOriginalSize = true;
        }
        if (const Value* al = find(d, "aliases")) {
            for (const Value& alias : al->asValueVector()) {
                if (alias.getType() == Value::Type::STRING && !alias.asString().empty())
                    f.aliases.push_back(alias.asString());
            }
        }
        return true;
    }
    double x, y, w, h;
    // The four start uninitialised; the && chain makes sure all were written before the rectangle
    // is built. Offsets and original sizes count just as complete pairs: "offsetX" without
    // "offsetY" leaves the offset at its default.
    if (readNumber(d, "x", x) && readNumber(d, "y", y) && readNumber(d, "width", w) && readNumber(d, "height", h)) {
        f.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        if (readNumber(d, "offsetX", a) && readNumber(d, "offsetY", b))
            f.offset = Vec2(static_cast<float>(a), static_cast<float>(b));
        if (readNumber(d, "originalWidth", a) && readNumber(d, "originalHeight", b)) {
            // Taken as magnitudes whatever their sign.
            f.originalSize = Size(static_cast<float>(std::fabs(a)), static_cast<float>(std::fabs(b)));
            f.hasOriginalSize = true;
        }
        return true;
    }
    return fail(why, "it has no rectangle");
}

// The frame must lie inside its picture; the untrimmed size must hold it.
bool fitFrame(FrameData& f, const Size& picture, std::string& why) {
    const Rect& r = f.rect;
    // w and h are the area covered in the texture. An upright 30x20 picture stored rotated at
    // (100, 50) covers 20x30, so the texture must be at least 120x80.
    const float w = f.rotated ? r.size.height : r.size.width;
    const float h = f.rotated ? r.size.width : r.size.height;
    if (r.size.width <= 0 || r.size.height <= 0) return fail(why, "its rectangle is empty");
    if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + w > picture.width || r.origin.y + h > picture.height) {
        return fail(why, "its rectangle lies outside the " + std::to_string(static_cast<int>(picture.width)) + "x" +
                             std::to_string(static_cast<int>(picture.height)) + " picture");
    }
    // An untrimmed size that is missing, or smaller on either side, is replaced whole by the
    // rectangle's size. The room below is then zero, and the offset may be at most half a pixel.
    if (!f.hasOriginalSize || f.originalSize.width < r.size.width || f.originalSize.height < r.size.height) {
        f.originalSize = r.size;
    }
    // The trimmed rectangle must stay within the untrimmed one.
    const float roomX = (f.originalSize.width - r.size.width) / 2;
    const float roomY = (f.originalSize.height - r.size.height) / 2;
    // With an untrimmed width of 41 and a trimmed width of 30, roomX is 5.5; the extra 0.5 lets an
    // offset rounded to 6 pass, while 6.5 is refused.
    if (std::fabs(f.offset.x) > roomX + 0.5f || std::fabs(f.offset.y) > roomY + 0.5f) {
        return fail(why, "its offset moves it out of its untrimmed size");
    }
    return true;
}

// "sheets/bubbles.plist" -> "bubbles".
std::string stem(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A picture name from a sheet file stays below the sheet's folder.
bool isSafeRelativeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    std::size_t start = 0;
    // Compares whole parts between slashes: "art/../x.png" is refused, "a..b.png" passes. After a
    // trailing slash start equals the size; the last part is then empty and the loop breaks.
    while (start <= name.size()) {
        const std::size_t end = name.find('/', start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    SpriteFrameCache*& slot = instanceSlot();
    if (!slot) slot = new SpriteFrameCache();
    return slot;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache*& slot = instanceSlot();
    delete slot;
    slot = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, "", nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // load takes an empty name as "use the sheet's own picture", so an empty argument is refused
    // here rather than passed on.
    if (textureFile.empty()) {
        log("SpriteFrameCache: no picture named for the sheet \"%s\"", plist.c_str());
        return false;
    }
    return load(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for the sheet \"%s\"", plist.c_str());
        return false;
    }
    return load(plist, "", texture);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _loadedFiles.count(plist) != 0;
}

bool SpriteFrameCache::load(const std::string& plist, const std::string& textureFile, Texture2D* texture) {
    // The path is compared as given. A sheet already loaded is not read again, even when this call
    // names another picture.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    const char* file = plist.c_str();
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plist)) {
        log("SpriteFrameCache: no sheet file \"%s\"", file);
        return false;
    }
    const std::vector<uint8_t> bytes = files->getDataFromFile(plist);
    if (bytes.size() > kMaxSheetBytes) {
        log("SpriteFrameCache: the sheet \"%s\" is too large (%zu bytes)", file, bytes.size());
        return false;
    }
    ValueMap root;
    std::string error;
    if (!readPropertyList(bytes, root, error)) {
        log("SpriteFrameCache: cannot read the sheet \"%s\": %s", file, error.c_str());
        return false;
    }
    const Value* frames = find(root, "frames");
    if (!frames || frames->getType() != Value::Type::MAP) {
        log("SpriteFrameCache: the sheet \"%s\" has no \"frames\" dictionary", file);
        return false;
    }

    // Holds the picture during the load; afterwards the stored frames have their own references. A
    // texture from the caller skips the name lookup below.
    RefPtr<Texture2D> picture(texture);
    if (!picture) {
        // The order of choice is the caller's file name, "realTextureFileName", "textureFileName",
        // then the sheet's stem: "sheets/bubbles.plist" without metadata gives
        // "sheets/bubbles.png". The caller's name is used as it is; a name from the sheet is
        // checked and put behind the sheet's folder.
        std::string name = textureFile;
        if (name.empty()) {
            const Value* metadata = find(root, "metadata");
            const ValueMap& meta = metadata ? metadata->asValueMap() : Value::Null.asValueMap();
            std::string own;
            if (const Value* v = find(meta, "realTextureFileName")) own = v->asString();
            if (own.empty()) {
                if (const Value* v = find(meta, "textureFileName")) own = v->asString();
            }
            if (own.empty()) own = stem(plist) + ".png";
            if (!isSafeRelativeName(own)) {
                log("SpriteFrameCache: the sheet \"%s\" names the picture \"%s\" outside its folder; refused", file,
                    own.c_str());
                return false;
            }
            name = folderOf(plist) + own;
        }
        picture = TextureCache::getInstance()->addImage(name);
        if (!picture) {
            log("SpriteFrameCache: the sheet \"%s\" has no picture \"%s\"", file, name.c_str());
            return false;
        }
    }

    const Size pictureSize = picture->getContentSize();
    std::vector<FrameData> accepted;
    // A bad entry costs that entry, not the sheet: load still succeeds with the rest. fitFrame
    // runs after readFrame has succeeded, since it needs the rectangle, and whichever of them
    // fails fills why for the log line.
    for (const auto& entry : frames->asValueMap()) {
        FrameData f;
        std::string why;
        if (entry.second.getType() != Value::Type::MAP) {
            why = "it is not a dictionary";
        } else if (readFrame(entry.first, entry.second.asValueMap(), f, why) && fitFrame(f, pictureSize, why)) {
            accepted.push_back(std::move(f));
            continue;
        }
        log("SpriteFrameCache: frame \"%s\" of \"%s\" skipped: %s", entry.first.c_str(), file, why.c_str());
    }

    std::vector<std::string>& names = _namesByFile[plist];
    for (const FrameData& f : accepted) {
        RefPtr<SpriteFrame> frame(
            SpriteFrame::createWithTexture(picture.get(), f.rect, f.rotated, f.offset, f.originalSize));
        _frames[f.name] = frame;
        names.push_back(f.name);
        // An alias shares the frame object, so a change made through one name shows under the
        // others. Its name is recorded too, so that removing the sheet removes it.
        for (const std::string& alias : f.aliases) {
            _frames[alias] = frame;
            names.push_back(alias);
        }
    }
    // Marked last: the failing returns above leave the sheet unmarked, so a later call tries it
    // again.
    _loadedFiles.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("SpriteFrameCache: addSpriteFrame needs a frame and a name");
        return;
    }
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _namesByFile.find(plist);
    if (it != _namesByFile.end()) {
        // The names live inside this map entry, so the entry is erased after the loop. Erasing a
        // name that has already gone does nothing.
        for (const std::string& name : it->second) _frames.erase(name);
        _namesByFile.erase(it);
    }
    _loadedFiles.erase(plist);
}

// All three go together: a path left in _loadedFiles would make load return true without adding
// frames.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _namesByFile.clear();
    _loadedFiles.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the reference held by this map entry. erase returns the next iterator,
        // as the erased one is no longer valid.
        if (it->second->getReferenceCount() == 1) {
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
