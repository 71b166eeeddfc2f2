/*
 * Builds particle systems, either bare, with a given particle count, or from a property-list file.
 * Loading runs one way: initWithFile parses the file into a map, and initWithDictionary sets up
 * the particle count first and then copies the values into the setters. Numbers go through one
 * Reader, which replaces an unusable value by a fallback and remembers its key, so that the load
 * runs on and fails at the end. A missing texture or an unknown blend factor is only logged. The
 * create functions share one template that deletes the object when its init fails.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/PropertyList.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Runs `init` on a new object and returns it autoreleased. When init fails the object is deleted
// here, so a half-filled system does not reach the caller; after a failed allocation the delete
// acts on null, which does nothing.
template <typename T, typename Init>
T* make(Init init) {
    T* p = new (std::nothrow) T();
    if (p && init(p)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

// Reads the numbers of one particle dictionary; remembers the first bad one.
class Reader {
public:
    // Keeps a reference, so the map must outlive the Reader.
    explicit Reader(const ValueMap& dict) : _dict(dict) {}

    bool has(const char* key) const { return _dict.find(key) != _dict.end(); }

    // A missing key gives the fallback silently. A value that is not finite, or lies beyond 1e9
    // either way, gives the fallback too but is recorded as bad.
    float num(const char* key, float fallback = 0) {
        auto it = _dict.find(key);
        if (it == _dict.end()) return fallback;
        const double v = it->second.asDouble();
        if (!std::isfinite(v) || std::fabs(v) > 1e9) {
            // Only the first bad key is kept, and it is copied: color() passes a pointer into a
            // temporary string that is gone once its statement ends.
            if (_bad.empty()) _bad = key;
            return fallback;
        }
        return static_cast<float>(v);
    }
    int integer(const char* key, int fallback = 0) {
        // Rounds to the nearest whole number, halves away from zero, so 0.6 reads as 1. num()
        // holds file values within 1e9, which fits a 32-bit int. The fallback passes through
        // float, which is exact up to 2^24.
        const float v = num(key, static_cast<float>(fallback));
        return static_cast<int>(std::lround(v));
    }
    // Joins the prefix with each channel name, as in startColorRed. A missing channel reads as 0,
    // alpha included.
    Color4F color(const char* prefix) {
        const std::string p(prefix);
        return Color4F(num((p + "Red").c_str()), num((p + "Green").c_str()), num((p + "Blue").c_str()),
                       num((p + "Alpha").c_str()));
    }
    std::string text(const char* key) const {
        auto it = _dict.find(key);
        return it == _dict.end() ? std::string() : it->second.asString();
    }
    const std::string& bad() const { return _bad; }

private:
    const ValueMap& _dict;
    std::string _bad;
};

// The factors GL defines (as particle files store them).
bool blendFactorFrom(int v, BlendFactor& out) {
    // In decimal these are 0, 1 and 768 to 775. `out` is written only for a known factor, so a
    // caller must test the result before reading it.
    const bool known = v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0307);
    if (known) out = static_cast<BlendFactor>(v);
    return known;
}

// Keeps the slash so that the result can go straight before a name: "fx/fire.plist" gives "fx/",
// and "fire.plist" gives an empty string.
std::string dirnameOf(const std::string& file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// A texture name from a particle file stays within the game's folders: no
// absolute path and no ".." part (else a file could have any file on the
// device read as its picture).
bool isSafeTextureName(const std::string& name) {
    if (FileUtils::isAbsolutePath(name)) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        // Compares one whole part, so "a/../b" is refused at its second part while "a..b" passes.
        // After a trailing slash `start` equals the length, which compare() accepts as an empty
        // part.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

Texture2D* findTexture(const std::string& name, const std::string& dirname) {
    TextureCache* cache = TextureCache::getInstance();
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> candidates;
    if (!dirname.empty()) candidates.push_back(dirname + name);
    candidates.push_back(name);
    for (const auto& c : candidates) {
        if (Texture2D* t = cache->getTextureForKey(c)) return t;
    }
    for (const auto& c : candidates) {
        // The first candidate that exists decides: if addImage gives null for it, the other name
        // is not tried and the caller logs the texture as not found.
        if (fu->isFileExist(c)) return cache->addImage(c);
    }
    return nullptr;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    return make<ParticleSystemQuad>([](ParticleSystemQuad* p) { return p->init(); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return make<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return make<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plistFile)) {
        log("ParticleSystem: cannot load \"%s\": no such file", plistFile.c_str());
        return false;
    }
    ValueMap dict;
    std::string error;
    if (!readPropertyList(fu->getDataFromFile(plistFile), dict, error)) {
        log("ParticleSystem: cannot load \"%s\": %s", plistFile.c_str(), error.c_str());
        return false;
    }
    _plistFile = plistFile;
    return initWithDictionary(dict, dirnameOf(plistFile), plistFile);
}

bool ParticleSystemQuad::initWithDictionary(const ValueMap& dict, const std::string& dirname,
                                            const std::string& source) {
    const char* src = source.c_str();
    Reader r(dict);
    if (!r.has("maxParticles")) {
        log("ParticleSystem: \"%s\" has no maxParticles", src);
        return false;
    }
    // The fallback of -1 sends an unusable number, such as 2e9, into the same refusal as a
    // negative count.
    const float maxParticles = r.num("maxParticles", -1);
    if (maxParticles < 0) {
        log("ParticleSystem: \"%s\": maxParticles must be a count of 0 or more", src);
        return false;
    }
    // Any count above the cap is passed on as the cap plus one, so initWithTotalParticles still
    // sees that the limit was exceeded. A fraction is cut off: 2.7 becomes 2.
    const int total = maxParticles > kMaxTotalParticles ? kMaxTotalParticles + 1 : static_cast<int>(maxParticles);
    if (!initWithTotalParticles(total)) return false;

    const float duration = r.num("duration", DURATION_INFINITY);
    // A negative duration is treated like a missing one.
    setDuration(duration < 0 ? DURATION_INFINITY : duration);
    // The lifespan is held at 0 or more, since the default emission rate below divides by it.
    setLife(std::max(0.0f, r.num("particleLifespan")));
    setLifeVar(r.num("particleLifespanVariance"));
    setAngle(r.num("angle"));
    setAngleVar(r.num("angleVariance"));
    setStartSize(r.num("startParticleSize"));
    setStartSizeVar(r.num("startParticleSizeVariance"));
    setEndSize(r.num("finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE));
    setEndSizeVar(r.num("finishParticleSizeVariance"));
    setStartSpin(r.num("rotationStart"));
    setStartSpinVar(r.num("rotationStartVariance"));
    setEndSpin(r.num("rotationEnd"));
    setEndSpinVar(r.num("rotationEndVariance"));
    setStartColor(r.color("startColor"));
    setStartColorVar(r.color("startColorVariance"));
    setEndColor(r.color("finishColor"));
    setEndColorVar(r.color("finishColorVariance"));
    setPosition(Vec2(r.num("sourcePositionx"), r.num("sourcePositiony")));
    setPosVar(Vec2(r.num("sourcePositionVariancex"), r.num("sourcePositionVariancey")));

    const int emitter = r.integer("emitterType", 0);
    if (emitter != 0 && emitter != 1) log("ParticleSystem: \"%s\": unknown emitterType %d, gravity used", src, emitter);
    setEmitterMode(emitter == 1 ? Mode::RADIUS : Mode::GRAVITY);
    // The gravity settings and the radius settings are both passed on, whichever mode was chosen.
    setGravity(Vec2(r.num("gravityx"), r.num("gravityy")));
    setSpeed(r.num("speed"));
    setSpeedVar(r.num("speedVariance"));
    setRadialAccel(r.num("radialAcceleration"));
    setRadialAccelVar(r.num("radialAccelVariance"));
    setTangentialAccel(r.num("tangentialAcceleration"));
    setTangentialAccelVar(r.num("tangentialAccelVariance"));
    setRotationIsDir(r.integer("rotationIsDir", 0) != 0);
    // maxRadius feeds the start radius and minRadius the end radius.
    setStartRadius(r.num("maxRadius"));
    setStartRadiusVar(r.num("maxRadiusVariance"));
    setEndRadius(r.num("minRadius", START_RADIUS_EQUAL_TO_END_RADIUS));
    setEndRadiusVar(r.num("minRadiusVariance"));
    setRotatePerSecond(r.num("rotatePerSecond"));
    setRotatePerSecondVar(r.num("rotatePerSecondVariance"));

    const int positionType = r.integer("positionType", 0);
    // Unlike emitterType, an unknown positionType falls back to FREE without a log line.
    setPositionType(positionType == 1 ? PositionType::RELATIVE
                                      : positionType == 2 ? PositionType::GROUPED : PositionType::FREE);

    if (r.has("emissionRate")) {
        setEmissionRate(std::max(0.0f, r.num("emissionRate")));
    } else {
        // Spreads the particles over one lifespan: 100 particles with a life of 4 give a rate of
        // 25. The total and the life must be set before this; a life of 0 gives a rate of 0
        // instead of a division by zero.
        setEmissionRate(getLife() > 0 ? static_cast<float>(getTotalParticles()) / getLife() : 0.0f);
    }

    const std::string textureName = r.text("textureFileName");
    if (!textureName.empty()) {
        if (!isSafeTextureName(textureName)) {
            log("ParticleSystem: \"%s\": texture \"%s\" lies outside the game's folders; drawn untextured", src,
                textureName.c_str());
        } else if (Texture2D* t = findTexture(textureName, dirname)) {
            setTexture(t);
        } else {
            log("ParticleSystem: \"%s\": texture \"%s\" not found; drawn untextured", src, textureName.c_str());
        }
    }

    // With only one of the two keys present, the other factor takes its default, ONE or
    // ONE_MINUS_SRC_ALPHA. With neither, the blending already in force stays.
    if (r.has("blendFuncSource") || r.has("blendFuncDestination")) {
        const int s = r.integer("blendFuncSource", static_cast<int>(BlendFactor::ONE));
        const int d = r.integer("blendFuncDestination", static_cast<int>(BlendFactor::ONE_MINUS_SRC_ALPHA));
        BlendFactor fs, fd;
        if (blendFactorFrom(s, fs) && blendFactorFrom(d, fd)) {
            setBlendFunc(BlendFunc{fs, fd});
        } else {
            log("ParticleSystem: \"%s\": unknown blend factors %d, %d; normal blending used", src, s, d);
        }
    }

    // Checked last, after every number has been read. The setters have already run by now, so
    // after a false the object holds a mix of file values and fallbacks and should be dropped, as
    // the create functions do.
    if (!r.bad().empty()) {
        log("ParticleSystem: \"%s\": \"%s\" is not a usable number", src, r.bad().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
