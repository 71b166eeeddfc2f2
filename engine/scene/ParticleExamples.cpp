/*
 * Builds ready-made particle systems from constant tables, one per preset class. A macro generates
 * each class's factories and initialisers: the factories allocate through makePreset, which calls
 * the class's own initWithTotalParticles, and that sets up the base system for the particle count
 * before apply copies the table in through the setters. The screen size is read from the Director
 * during this step, so the fractions in a table are resolved against the size in force at
 * creation.
 */
#include "engine/scene/ParticleExamples.h"

#include "engine/core/Director.h"

namespace engine {

namespace {

// One preset's parameters. Positions are fractions of the screen size (plus
// a point offset); the end size is always "same as start".
struct Preset {
    // The tables fill these members by position, so inserting or moving one shifts the values in
    // all eleven. The count serves create() and init() only; createWithTotalParticles(n) replaces
    // it.
    int count;
    float duration;
    ParticleSystem::Mode mode;
    Vec2 gravity;
    float speed, speedVar;
    float radialAccel, radialAccelVar;
    float tangentialAccel, tangentialAccelVar;
    float angle, angleVar;
    // Fraction times screen size, plus the offset in points: Fire's {0.5, 0} and {0, 60} give
    // (480, 60) on a 960 by 640 screen.
    Vec2 positionFraction, positionOffset;
    Vec2 posVar;  // x as a fraction of the screen width when posVarIsWidthFraction
    bool posVarIsWidthFraction;
    float life, lifeVar;
    float startSize, startSizeVar;
    float emissionRate;  // 0: count / life (or count / duration for a timed burst)
    Color4F startColor, startColorVar, endColor, endColorVar;
    bool additive;
};

using M = ParticleSystem::Mode;
// Must not be positive: apply takes a duration above zero for a timed burst and would derive the
// rate from it instead of from the life.
constexpr float kForever = ParticleSystem::DURATION_INFINITY;

// clang-format off
const Preset kFire = {250, kForever, M::GRAVITY, {0, 0}, 60, 20, 0, 0, 0, 0, 90, 10,
    {0.5f, 0}, {0, 60}, {40, 20}, false, 3, 0.25f, 54, 10, 0,
    {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true};
const Preset kFireworks = {1500, kForever, M::GRAVITY, {0, -90}, 180, 50, 0, 0, 0, 0, 90, 20,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 3.5f, 1, 8, 2, 0,
    {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}, false};
const Preset kSun = {350, kForever, M::GRAVITY, {0, 0}, 20, 5, 0, 0, 0, 0, 90, 360,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 1, 0.5f, 30, 10, 0,
    {0.76f, 0.25f, 0.12f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true};
const Preset kGalaxy = {200, kForever, M::GRAVITY, {0, 0}, 60, 10, -80, 0, 80, 0, 90, 360,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 4, 1, 37, 10, 0,
    {0.12f, 0.25f, 0.76f, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, true};
const Preset kFlower = {250, kForever, M::GRAVITY, {0, 0}, 80, 10, -60, 0, 15, 0, 90, 360,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 4, 1, 30, 10, 0,
    {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1}, {0, 0, 0, 0}, true};
const Preset kMeteor = {150, kForever, M::GRAVITY, {-200, 200}, 15, 5, 0, 0, 0, 0, 90, 360,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 2, 1, 60, 10, 0,
    {0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, {0, 0, 0, 1}, {0, 0, 0, 0}, true};
// Speed, angle, life, size and position have no variance here, so particles differ at birth in
// colour alone.
const Preset kSpiral = {500, kForever, M::GRAVITY, {0, 0}, 150, 0, -380, 0, 45, 0, 90, 0,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 12, 0, 20, 0, 0,
    {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, false};
// The short duration selects the burst rate: 700 / 0.1 = 7000 particles per second.
const Preset kExplosion = {700, 0.1f, M::GRAVITY, {0, 0}, 70, 40, 0, 0, 0, 0, 90, 360,
    {0.5f, 0.5f}, {0, 0}, {0, 0}, false, 5, 2, 15, 10, 0,
    {0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, false};
const Preset kSmoke = {200, kForever, M::GRAVITY, {0, 0}, 25, 10, 0, 0, 0, 0, 90, 5,
    {0.5f, 0}, {0, 0}, {20, 0}, false, 4, 1, 60, 10, 0,
    {0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, false};
// The explicit rate keeps the snow sparse: 10 per second over a life of 45 s is about 450 alive at
// once, where 700 / 45 would give some 15.6 per second.
const Preset kSnow = {700, kForever, M::GRAVITY, {0, -1}, 5, 1, 0, 1, 0, 1, -90, 5,
    {0.5f, 1}, {0, 10}, {0.5f, 0}, true, 45, 15, 10, 5, 10,
    {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, false};
const Preset kRain = {1000, kForever, M::GRAVITY, {10, -10}, 130, 30, 0, 1, 0, 1, -90, 5,
    {0.5f, 1}, {0, 0}, {0.5f, 0}, true, 4.5f, 0, 4, 2, 20,
    {0.7f, 0.8f, 1, 1}, {0, 0, 0, 0}, {0.7f, 0.8f, 1, 0.5f}, {0, 0, 0, 0}, false};
// clang-format on

void apply(ParticleSystem* s, const Preset& p) {
    s->setDuration(p.duration);
    s->setEmitterMode(p.mode);
    s->setGravity(p.gravity);
    s->setSpeed(p.speed);
    s->setSpeedVar(p.speedVar);
    s->setRadialAccel(p.radialAccel);
    s->setRadialAccelVar(p.radialAccelVar);
    s->setTangentialAccel(p.tangentialAccel);
    s->setTangentialAccelVar(p.tangentialAccelVar);
    s->setAngle(p.angle);
    s->setAngleVar(p.angleVar);
    const Size win = Director::getInstance()->getWinSize();
    s->setPosition(Vec2(win.width * p.positionFraction.x + p.positionOffset.x,
                        win.height * p.positionFraction.y + p.positionOffset.y));
    // Only x is scaled by the width; y stays in points. Snow's 0.5 becomes 480 on a screen 960
    // wide.
    s->setPosVar(p.posVarIsWidthFraction ? Vec2(win.width * p.posVar.x, p.posVar.y) : p.posVar);
    s->setLife(p.life);
    s->setLifeVar(p.lifeVar);
    s->setStartSize(p.startSize);
    s->setStartSizeVar(p.startSizeVar);
    s->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    // Taken from the system rather than from the table, so a derived rate follows a caller's own
    // count: Fire with 100 particles emits 100 / 3, about 33 per second, instead of 250 / 3, about
    // 83.
    const float total = static_cast<float>(s->getTotalParticles());
    // An explicit rate wins and does not scale with the count.
    if (p.emissionRate > 0) {
        s->setEmissionRate(p.emissionRate);
    } else if (p.duration > 0) {
        s->setEmissionRate(total / p.duration);
    } else {
        // Emitting the whole count over one mean life lets births balance deaths at about a full
        // system. The division needs a nonzero life in the table.
        s->setEmissionRate(total / p.life);
    }
    s->setStartColor(p.startColor);
    s->setStartColorVar(p.startColorVar);
    s->setEndColor(p.endColor);
    s->setEndColorVar(p.endColorVar);
    s->setTexture(ParticleSystem::getDefaultTexture());
    s->setBlendAdditive(p.additive);
}

// Returns an autoreleased object, so a caller that keeps it must retain it or hand it to an owner
// such as a parent node. Failed allocation or initialisation gives null; deleting a null pointer
// does nothing, so both failures share one exit.
template <typename T>
T* makePreset(int count) {
    T* p = new (std::nothrow) T();
    if (p && p->initWithTotalParticles(count)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace

// The base initialiser is called with its class name because an unqualified call would recurse
// into this override. When it fails, the table is not applied and the failure reaches the caller
// as false, or as null from the factories.
#define ENGINE_PARTICLE_PRESET_IMPL(Name, table)                                                    \
    Name* Name::create() { return makePreset<Name>(table.count); }                                  \
    Name* Name::createWithTotalParticles(int numberOfParticles) {                                   \
        return makePreset<Name>(numberOfParticles);                                                 \
    }                                                                                               \
    bool Name::init() { return initWithTotalParticles(table.count); }                               \
    bool Name::initWithTotalParticles(int numberOfParticles) {                                      \
        if (!ParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;           \
        apply(this, table);                                                                         \
        return true;                                                                                \
    }

// Each class must also be listed in the header, since this macro defines members without declaring
// them.
ENGINE_PARTICLE_PRESET_IMPL(ParticleFire, kFire)
ENGINE_PARTICLE_PRESET_IMPL(ParticleFireworks, kFireworks)
ENGINE_PARTICLE_PRESET_IMPL(ParticleSun, kSun)
ENGINE_PARTICLE_PRESET_IMPL(ParticleGalaxy, kGalaxy)
ENGINE_PARTICLE_PRESET_IMPL(ParticleFlower, kFlower)
ENGINE_PARTICLE_PRESET_IMPL(ParticleMeteor, kMeteor)
ENGINE_PARTICLE_PRESET_IMPL(ParticleSpiral, kSpiral)
ENGINE_PARTICLE_PRESET_IMPL(ParticleExplosion, kExplosion)
ENGINE_PARTICLE_PRESET_IMPL(ParticleSmoke, kSmoke)
ENGINE_PARTICLE_PRESET_IMPL(ParticleSnow, kSnow)
ENGINE_PARTICLE_PRESET_IMPL(ParticleRain, kRain)

#undef ENGINE_PARTICLE_PRESET_IMPL

}  // namespace engine
