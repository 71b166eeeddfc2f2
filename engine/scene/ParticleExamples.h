#pragma once
// The classic preset systems. Each starts at the centre of the screen with
// the engine's soft dot texture; create() uses the preset's own particle
// count, createWithTotalParticles(n) another one. Explosion and spiral emit
// their particles in 0.1 s (explosion) or continuously; all others run until
// stopped.
//
//   preset      count  life+-var   speed+-var  notes
//   Fire         250   3 +-0.25    60 +-20     additive, rises
//   Fireworks   1500   3.5 +-1    180 +-50     gravity (0, -90)
//   Sun          350   1 +-0.5     20 +-5      additive
//   Galaxy       200   4 +-1       60 +-10     additive, radial -80, tangential 80
//   Flower       250   4 +-1       80 +-10     additive, radial -60, tangential 15
//   Meteor       150   2 +-1       15 +-5      additive, gravity (-200, 200)
//   Spiral       500  12          150          radial -380, tangential 45
//   Explosion    700   5 +-2       70 +-40     duration 0.1 s, all directions
//   Smoke        200   4 +-1       25 +-10     from the bottom centre
//   Snow         700  45 +-15       5 +-1      from above the top, 10 per second
//   Rain        1000   4.5        130 +-30     from the top, 20 per second
#include "engine/scene/ParticleSystemQuad.h"

namespace engine {

#define ENGINE_PARTICLE_PRESET(Name)                                  \
    class Name : public ParticleSystemQuad {                          \
    public:                                                           \
        static Name* create();                                        \
        static Name* createWithTotalParticles(int numberOfParticles); \
        bool init() override;                                         \
        bool initWithTotalParticles(int numberOfParticles) override;  \
    };

ENGINE_PARTICLE_PRESET(ParticleFire)
ENGINE_PARTICLE_PRESET(ParticleFireworks)
ENGINE_PARTICLE_PRESET(ParticleSun)
ENGINE_PARTICLE_PRESET(ParticleGalaxy)
ENGINE_PARTICLE_PRESET(ParticleFlower)
ENGINE_PARTICLE_PRESET(ParticleMeteor)
ENGINE_PARTICLE_PRESET(ParticleSpiral)
ENGINE_PARTICLE_PRESET(ParticleExplosion)
ENGINE_PARTICLE_PRESET(ParticleSmoke)
ENGINE_PARTICLE_PRESET(ParticleSnow)
ENGINE_PARTICLE_PRESET(ParticleRain)

#undef ENGINE_PARTICLE_PRESET

}  // namespace engine
