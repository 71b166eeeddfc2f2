#pragma once
// A particle emitter node. Each frame (its own per-frame update, so it stops
// with the node's pause and outside the running scene) it ages and moves the
// live particles, drops the dead ones, then emits new ones at `emissionRate`
// per second until `totalParticles` are alive. After `duration` seconds
// (-1: never) it stops emitting; with auto-remove on, it leaves its parent
// once it has stopped and its last particle has died.
//
// Two emitter modes:
//  - GRAVITY: a particle starts with a speed along its angle and is pulled by
//    the gravity vector plus a radial (away from the source) and a tangential
//    acceleration;
//  - RADIUS: a particle circles the source, its radius going from the start
//    to the end radius over its life while it turns `rotatePerSecond` degrees.
// Every "Var" value widens its base by a uniform draw in [-var, +var].
// Angles are degrees counter-clockwise from +x; spins are degrees clockwise,
// as node rotation.
//
// Position types: FREE particles live in world space once emitted (moving
// the emitter leaves a trail), RELATIVE ones in the parent's space, GROUPED
// ones move with the emitter.
//
// Random draws come from the system's own small generator (PCG32, see
// ParticleRandom.h) so that effects never disturb the games' random
// sequences; a variance of 0 takes no draw. Every system gets the next seed
// of a process-wide sequence (setDefaultSeed restarts it), and setRandomSeed
// reseeds one system, so runs are reproducible.
//
// getQuads() gives each live particle's centre in the node's space, size,
// spin and colour; draw() hands them to the renderer with the texture, the
// blend function and the node's displayed opacity: unturned ones as squares
// on whole pixels (see Renderer::drawTexturedSquares), turned ones as quads.
//
// The live particles are kept as one array per quantity (a structure of
// arrays in one buffer), so that emitting a burst and each frame's steps run
// straight down the arrays.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleRandom.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // Duration of a system that emits until stopped.
    static constexpr float DURATION_INFINITY = -1.0f;
    // End size / end radius that means "the same as the start".
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // Upper bound of totalParticles; larger requests are clamped with a log line.
    static constexpr int kMaxTotalParticles = 10000;

    // One live particle, as getParticles() describes it.
    struct Particle {
        Vec2 pos;       // offset from the emission origin
        Vec2 startPos;  // emission origin: world (FREE) or parent (RELATIVE) space
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;  // velocity, points per second
        float radialAccel = 0;
        float tangentialAccel = 0;
        // radius mode
        Vec2 center;  // the circle's centre, relative to the origin
        float angle = 0;             // radians
        float degreesPerSecond = 0;  // radians per second
        float radius = 0;
        float deltaRadius = 0;
    };

    // What the renderer draws for one particle.
    struct Quad {
        Vec2 position;  // centre, in the node's space
        float size;     // side of the square, points
        float rotation; // degrees clockwise
        Color4F color;
    };

    // An empty system (0 particles); set it up with the setters.
    static ParticleSystem* create();
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);

    // --- running ----------------------------------------------------------
    void onEnter() override;
    void update(float dt) override;
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    // Emitting (not stopped and its duration not yet over).
    bool isActive() const { return _active; }
    int getParticleCount() const { return static_cast<int>(_count); }
    bool isFull() const { return getParticleCount() >= _totalParticles; }
    float getElapsed() const { return static_cast<float>(_elapsed); }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    // Emits up to `count` particles at once (bounded by free room).
    void addParticles(int count);

    // The live particles, in no particular order (a copy).
    std::vector<Particle> getParticles() const;
    // The drawing data of every live particle (the vector is reused).
    void getQuads(std::vector<Quad>& out) const;

    // --- randomness -------------------------------------------------------
    void setRandomSeed(uint32_t seed) { _rng.seed(seed); }
    // Restarts the seed sequence that new systems take their seeds from.
    static void setDefaultSeed(uint32_t seed);
    // The next seed of that sequence, as a new system takes it: a system
    // reset for reuse and seeded with it runs as a new one would.
    static uint32_t takeDefaultSeed();
    // Whether emission works eight particles a step (it does where the
    // machine has AVX2 unless a test switched it off to compare; four
    // otherwise, with the same results).
    static bool wideEmission();
    static void setWideEmission(bool on);

    // --- parameters (common) -----------------------------------------------
    int getTotalParticles() const { return _totalParticles; }
    // Clamped to 0 .. kMaxTotalParticles; surplus live particles are dropped.
    virtual void setTotalParticles(int total);
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getLife() const { return _life; }
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float a) { _angle = a; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float s) { _startSize = s; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float s) { _endSize = s; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float s) { _startSpin = s; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float s) { _endSpin = s; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    // Emission offset from the node's origin, and its variance per axis.
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& p) { _sourcePosition = p; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType t) { _positionType = t; }
    Mode getEmitterMode() const { return _mode; }
    void setEmitterMode(Mode m) { _mode = m; }

    // --- gravity mode -----------------------------------------------------
    const Vec2& getGravity() const { return _gravity; }
    void setGravity(const Vec2& g) { _gravity = g; }
    float getSpeed() const { return _speed; }
    void setSpeed(float s) { _speed = s; }
    float getSpeedVar() const { return _speedVar; }
    void setSpeedVar(float v) { _speedVar = v; }
    float getRadialAccel() const { return _radialAccel; }
    void setRadialAccel(float a) { _radialAccel = a; }
    float getRadialAccelVar() const { return _radialAccelVar; }
    void setRadialAccelVar(float v) { _radialAccelVar = v; }
    float getTangentialAccel() const { return _tangentialAccel; }
    void setTangentialAccel(float a) { _tangentialAccel = a; }
    float getTangentialAccelVar() const { return _tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _tangentialAccelVar = v; }
    // Each particle's spin follows its direction of travel.
    bool getRotationIsDir() const { return _rotationIsDir; }
    void setRotationIsDir(bool on) { _rotationIsDir = on; }

    // --- radius mode ------------------------------------------------------
    float getStartRadius() const { return _startRadius; }
    void setStartRadius(float r) { _startRadius = r; }
    float getStartRadiusVar() const { return _startRadiusVar; }
    void setStartRadiusVar(float v) { _startRadiusVar = v; }
    float getEndRadius() const { return _endRadius; }
    void setEndRadius(float r) { _endRadius = r; }
    float getEndRadiusVar() const { return _endRadiusVar; }
    void setEndRadiusVar(float v) { _endRadiusVar = v; }
    float getRotatePerSecond() const { return _rotatePerSecond; }
    void setRotatePerSecond(float d) { _rotatePerSecond = d; }
    float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _rotatePerSecondVar = v; }

    // --- look -------------------------------------------------------------
    Texture2D* getTexture() const { return _texture.get(); }
    // Retained. A normal alpha blend follows the texture's alpha (premultiplied
    // or not); additive and custom blends stay as they are.
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& f) { _blendFunc = f; }
    // Additive: SRC_ALPHA, ONE. Off: the texture's normal alpha blend.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    // A small white soft dot, made once and kept in the texture cache, that
    // the presets use.
    static Texture2D* getDefaultTexture();

    // One square per live particle, turned by its spin, in its colour.
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    ParticleSystem();
    ~ParticleSystem() override;

private:
    // The quantities kept per particle (see Particle), each an array of
    // _stride floats in _store: room for _capacity particles and a batch of
    // emission's worth past the last, so that emission works on whole
    // batches.
    enum Field : int {
        kPosX, kPosY, kStartX, kStartY,
        kRed, kGreen, kBlue, kAlpha, kDeltaRed, kDeltaGreen, kDeltaBlue, kDeltaAlpha,
        kSize, kDeltaSize, kRotation, kDeltaRotation, kTimeToLive,
        kDirX, kDirY, kRadialAccel, kTangentialAccel,
        kCenterX, kCenterY, kAngle, kDegreesPerSecond, kRadius, kDeltaRadius,
        kFieldCount
    };
    // Fields that only some systems need come in groups. A group not stored
    // reads 0 for every live particle without having been written: a system
    // of one mode, unaccelerated, whose size, spin and tint stay as they
    // start, then writes half the fields per particle it emits. A group is
    // stored (its 0s written for the live particles) once something needs
    // it, until no particle is left.
    enum Group : unsigned {
        kDirGroup = 1,
        kAccelGroup = 2,
        kRadiusGroup = 4,
        kSizeChangeGroup = 8,   // the change of size
        kSpinChangeGroup = 16,  // the change of spin
        kTintChangeGroup = 32,  // the change of red, green and blue
    };
    static constexpr uint32_t bit(Field f) { return uint32_t{1} << f; }
    // The fields of each group.
    static constexpr uint32_t kDirFields = 1u << kDirX | 1u << kDirY;
    static constexpr uint32_t kAccelFields = 1u << kRadialAccel | 1u << kTangentialAccel;
    static constexpr uint32_t kRadiusFields = 1u << kCenterX | 1u << kCenterY | 1u << kAngle |
                                              1u << kDegreesPerSecond | 1u << kRadius | 1u << kDeltaRadius;
    static constexpr uint32_t kTintChangeFields = 1u << kDeltaRed | 1u << kDeltaGreen | 1u << kDeltaBlue;
    static constexpr uint32_t kGroupedFields = kDirFields | kAccelFields | kRadiusFields | 1u << kDeltaSize |
                                               1u << kDeltaRotation | kTintChangeFields;
    static constexpr uint32_t kAllFields = (1u << kFieldCount) - 1;
    static constexpr uint32_t fieldsOf(Group g) {
        switch (g) {
            case kDirGroup:
                return kDirFields;
            case kAccelGroup:
                return kAccelFields;
            case kRadiusGroup:
                return kRadiusFields;
            case kSizeChangeGroup:
                return bit(kDeltaSize);
            case kSpinChangeGroup:
                return bit(kDeltaRotation);
            case kTintChangeGroup:
                return kTintChangeFields;
        }
        return 0;
    }
    // The fields stored now: every field outside the groups, and the stored groups'.
    uint32_t storedFields() const { return (kAllFields & ~kGroupedFields) | _storedFields; }
    bool isStored(Field f) const { return (storedFields() & bit(f)) != 0; }
    void storeGroup(Group g);
    // Calls fn(f) for each field f of a mask, in order.
    template <typename Fn>
    static void forEachField(uint32_t fields, Fn fn) {
        for (; fields != 0; fields &= fields - 1) fn(static_cast<Field>(__builtin_ctz(fields)));
    }
    float* field(Field f) { return _store.get() + static_cast<size_t>(f) * _stride; }
    const float* field(Field f) const { return _store.get() + static_cast<size_t>(f) * _stride; }

    // Where a new particle starts, in the space its position type keeps it in
    // (the same for every particle of one emission batch).
    Vec2 emissionOrigin() const;
    // Emits up to `count` particles from `origin` (bounded by free room).
    void emit(size_t count, const Vec2& origin);
    enum Quantity : int;
    struct EmitBatch;
    // One batch's particles worked out W at a time (wide: eight, with AVX2).
    template <int W>
    static void emitLanes(const EmitBatch& batch);
    static void emitWide(const EmitBatch& batch);
    // Makes room for `count` more particles (at most up to totalParticles):
    // a small system's whole store at once, a large one's as it fills. Stores
    // come from and go back to a pool shared by every system.
    void makeRoomFor(size_t count);
    // Particle `from` copied over particle `to`.
    void moveParticle(size_t from, size_t to);
    // Ages every live particle by dt and drops the dead ones, each replaced
    // by the last.
    void ageAndDropDead(float dt);
    void move(float dt);
    void applyDefaultBlend();
    // One particle drawn as a quad turned by its spin (or untextured).
    void drawTurned(Renderer* renderer, const AffineTransform& transform, const Vec2& position, float size,
                    float rotation, const Color4B& tint);
    // From the space the particles live in (see PositionType) to the node's.
    AffineTransform particlesToNode() const;
    // Where particles first .. first + count - 1 are, in the node's space,
    // four at a time (a last step may take up to three more from the room
    // past the last particle).
    void place(size_t first, size_t count, const AffineTransform& toNode, float* x, float* y) const;

    std::unique_ptr<float[]> _store;
    size_t _capacity = 0, _stride = 0, _count = 0;
    // Some live particle has a radial or tangential acceleration (then the
    // accelerations are stored).
    bool _accelerated = false;
    unsigned _storedGroups = 0;
    uint32_t _storedFields = 0;  // the fields of the stored groups
    std::vector<Renderer::TexturedSquare> _squares;  // reused by draw
    ParticleRandom _rng;

    int _totalParticles = 0;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    float _life = 0, _lifeVar = 0;
    float _angle = 0, _angleVar = 0;
    float _startSize = 0, _startSizeVar = 0;
    float _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0;
    float _endSpin = 0, _endSpinVar = 0;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    Vec2 _sourcePosition, _posVar;
    PositionType _positionType = PositionType::FREE;
    Mode _mode = Mode::GRAVITY;

    Vec2 _gravity;
    float _speed = 0, _speedVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0;
    float _tangentialAccel = 0, _tangentialAccelVar = 0;
    bool _rotationIsDir = false;

    float _startRadius = 0, _startRadiusVar = 0;
    float _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;

    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    bool _active = true;
    bool _autoRemoveOnFinish = false;
    double _elapsed = 0;  // seconds since the start, for the duration
    double _emitCredit = 0;  // particles owed to the emission rate
};

}  // namespace engine
