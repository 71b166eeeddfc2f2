#pragma once
// The particle system drawn as one textured square per particle, and the
// loader of particle files: the standard property-list format with keys such
// as "maxParticles", "duration", "particleLifespan", "angle", "speed",
// "gravityx", "startParticleSize", "startColorRed" ... "finishColorAlpha",
// "emitterType" (0 gravity, 1 radius), "blendFuncSource",
// "blendFuncDestination" and "textureFileName" (looked up beside the file
// first, then through the search paths; an absolute name or one with a ".."
// part is refused). "textureImageData" is ignored.
//
// Particle files are outside input. A missing file, text that is not a
// property list, a missing or negative "maxParticles", or a number that is
// not finite: a log line naming the file and no system. "maxParticles" above
// kMaxTotalParticles is clamped; unknown blend factors or emitter types fall
// back to the defaults with a log line. A texture that cannot be loaded
// leaves the system untextured (drawn as plain squares), with a log line.
#include <string>

#include "engine/base/Value.h"
#include "engine/scene/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    bool initWithFile(const std::string& plistFile);
    // `dirname` ("" or ending in '/') is where the texture is looked for first;
    // `source` names the file in log lines.
    bool initWithDictionary(const ValueMap& dict, const std::string& dirname, const std::string& source);

    const std::string& getPlistFile() const { return _plistFile; }

private:
    std::string _plistFile;
};

}  // namespace engine
