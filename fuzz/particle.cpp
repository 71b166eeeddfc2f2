// Fuzzes the particle-file loader (the property list read into a system's
// parameters). A system that loads must have finite parameters within the
// particle bound, and must run: it is stepped for two seconds and drawn.
// The folder holds an 8x8 "particle.png" for a file to name as its texture.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "fuzz/FuzzFiles.h"

namespace {

using namespace engine;

bool finite(float v) { return std::isfinite(v); }

void checkParameters(const ParticleSystem& s) {
    const int total = s.getTotalParticles();
    if (total < 0 || total > ParticleSystem::kMaxTotalParticles) std::abort();
    const float values[] = {s.getDuration(),    s.getEmissionRate(), s.getLife(),       s.getLifeVar(),
                            s.getAngle(),       s.getAngleVar(),     s.getStartSize(),  s.getEndSize(),
                            s.getStartSpin(),   s.getEndSpin(),      s.getGravity().x,  s.getGravity().y,
                            s.getSpeed(),       s.getSpeedVar(),     s.getRadialAccel(), s.getTangentialAccel(),
                            s.getStartRadius(), s.getEndRadius(),    s.getRotatePerSecond(),
                            s.getStartColor().r, s.getEndColorVar().a, s.getPosVar().x};
    for (float v : values) {
        if (!finite(v)) std::abort();
    }
    if (s.getEmissionRate() < 0 || s.getLife() < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool texture = Image::createBlank(8, 8, Color4B::WHITE)->saveToPNG(fuzz::folder() + "particle.png");
    if (!texture) std::abort();
    fuzz::writeFile("input.plist", data, size);
    if (ParticleSystemQuad* system = ParticleSystemQuad::create("input.plist")) {
        checkParameters(*system);
        system->setRandomSeed(1);
        std::vector<ParticleSystem::Quad> quads;
        for (int i = 0; i < 8; ++i) {
            system->update(0.25f);
            if (system->getParticleCount() > system->getTotalParticles()) std::abort();
        }
        system->getQuads(quads);
        if (quads.size() != static_cast<size_t>(system->getParticleCount())) std::abort();
    }
    fuzz::endOfInput();
    return 0;
}
