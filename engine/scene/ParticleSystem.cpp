// Eight-wide lanes are used only inside functions built for AVX2 (see
// ParticleLanes.h), so GCC's note on passing them without AVX is moot.
#if defined(__clang__)
#if __has_warning("-Wpsabi")
#pragma clang diagnostic ignored "-Wpsabi"
#endif
#elif defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/base/CpuFeatures.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleLanes.h"

namespace engine {

namespace {

using namespace particle_lanes;

std::atomic<uint32_t> g_nextSeed{20240601u};

// Slack for float sums of frame deltas (6 x 1/60 s is 0.1 s, give or take).
constexpr double kTimeSlack = 1e-6;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

const std::string& defaultTextureKey() {
    static const std::string key = "/engine/particle-dot.png";
    return key;
}

// Particles emitted per batch of draws.
constexpr size_t kEmitChunk = 64;

// Particle stores are taken for whole multiples of 64 particles: a system
// of up to kWholeStore particles gets its whole store at once, a larger one
// doubles it as it fills.
constexpr size_t kStoreStep = 64;
constexpr size_t kWholeStore = 1024;
size_t storeCapacity(size_t wanted) { return (wanted + kStoreStep - 1) / kStoreStep * kStoreStep; }

// Stores of systems gone, kept for the next ones of their size: a burst of
// bursts then writes to memory already in use instead of fresh pages. At
// most kKeptBytes are kept. Never destroyed, so that systems outliving
// static destruction can still hand theirs back.
class StorePool {
public:
    static StorePool& instance() {
        static StorePool* pool = new StorePool();
        return *pool;
    }
    std::unique_ptr<float[]> take(size_t floats) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            auto it = _free.find(floats);
            if (it != _free.end() && !it->second.empty()) {
                std::unique_ptr<float[]> store = std::move(it->second.back());
                it->second.pop_back();
                _keptBytes -= floats * sizeof(float);
                return store;
            }
        }
        return std::unique_ptr<float[]>(new float[floats]);
    }
    void give(std::unique_ptr<float[]> store, size_t floats) {
        if (!store) return;
        std::lock_guard<std::mutex> lock(_mutex);
        if (_keptBytes + floats * sizeof(float) > kKeptBytes) return;
        _keptBytes += floats * sizeof(float);
        _free[floats].push_back(std::move(store));
    }

private:
    static constexpr size_t kKeptBytes = size_t{8} << 20;
    std::mutex _mutex;
    std::map<size_t, std::vector<std::unique_ptr<float[]>>> _free;
    size_t _keptBytes = 0;
};

}  // namespace

ParticleSystem::ParticleSystem() : _rng(takeDefaultSeed()) {}

ParticleSystem::~ParticleSystem() { StorePool::instance().give(std::move(_store), _stride * kFieldCount); }

void ParticleSystem::setDefaultSeed(uint32_t seed) { g_nextSeed.store(seed); }

uint32_t ParticleSystem::takeDefaultSeed() { return g_nextSeed.fetch_add(1); }

ParticleSystem* ParticleSystem::create() { return createWithInit<ParticleSystem>(); }

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* p = new (std::nothrow) ParticleSystem();
    if (p && p->initWithTotalParticles(numberOfParticles)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool ParticleSystem::init() { return initWithTotalParticles(0); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    if (numberOfParticles < 0) {
        log("ParticleSystem: refused a negative particle count (%d)", numberOfParticles);
        return false;
    }
    setTotalParticles(numberOfParticles);
    _active = true;
    _elapsed = 0;
    _emitCredit = 0;
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    if (total < 0) {
        log("ParticleSystem: negative total particles %d taken as 0", total);
        total = 0;
    } else if (total > kMaxTotalParticles) {
        log("ParticleSystem: total particles %d clamped to %d", total, kMaxTotalParticles);
        total = kMaxTotalParticles;
    }
    _totalParticles = total;
    _count = std::min(_count, static_cast<size_t>(total));
}

void ParticleSystem::makeRoomFor(size_t count) {
    const size_t total = static_cast<size_t>(_totalParticles);
    const size_t wanted = std::min(total, _count + count);
    if (wanted <= _capacity) return;
    const size_t capacity =
        storeCapacity(total <= kWholeStore ? total : std::min(total, std::max({wanted, 2 * _capacity, kWholeStore})));
    const size_t stride = capacity + kEmitChunk;
    StorePool& pool = StorePool::instance();
    std::unique_ptr<float[]> store = pool.take(stride * kFieldCount);
    for (int f = 0; f < kFieldCount; ++f) {
        if (!isStored(static_cast<Field>(f))) continue;
        std::copy_n(field(static_cast<Field>(f)), _count, store.get() + static_cast<size_t>(f) * stride);
    }
    pool.give(std::move(_store), _stride * kFieldCount);
    _store = std::move(store);
    _capacity = capacity;
    _stride = stride;
}

unsigned ParticleSystem::groupOf(Field f) {
    switch (f) {
        case kDirX:
        case kDirY:
            return kDirGroup;
        case kRadialAccel:
        case kTangentialAccel:
            return kAccelGroup;
        case kCenterX:
        case kCenterY:
        case kAngle:
        case kDegreesPerSecond:
        case kRadius:
        case kDeltaRadius:
            return kRadiusGroup;
        case kDeltaSize:
            return kSizeChangeGroup;
        case kDeltaRotation:
            return kSpinChangeGroup;
        case kDeltaRed:
        case kDeltaGreen:
        case kDeltaBlue:
            return kTintChangeGroup;
        default:
            return 0;
    }
}

void ParticleSystem::storeGroup(Group g) {
    if (_storedGroups & g) return;
    _storedGroups |= g;
    for (int f = 0; f < kFieldCount; ++f) {
        if (groupOf(static_cast<Field>(f)) != g) continue;
        _storedFields |= bit(static_cast<Field>(f));
        std::fill_n(field(static_cast<Field>(f)), _count, 0.0f);
    }
}

void ParticleSystem::moveParticle(size_t from, size_t to) {
    float* const base = _store.get();
    for (size_t f = 0; f < kFieldCount; ++f) {
        if (isStored(static_cast<Field>(f))) base[f * _stride + to] = base[f * _stride + from];
    }
}

std::vector<ParticleSystem::Particle> ParticleSystem::getParticles() const {
    std::vector<Particle> out(_count);
    for (size_t i = 0; i < _count; ++i) {
        auto at = [this, i](Field f) { return isStored(f) ? field(f)[i] : 0.0f; };
        Particle& p = out[i];
        p.pos = Vec2(at(kPosX), at(kPosY));
        p.startPos = Vec2(at(kStartX), at(kStartY));
        p.color = Color4F(at(kRed), at(kGreen), at(kBlue), at(kAlpha));
        p.deltaColor = Color4F(at(kDeltaRed), at(kDeltaGreen), at(kDeltaBlue), at(kDeltaAlpha));
        p.size = at(kSize);
        p.deltaSize = at(kDeltaSize);
        p.rotation = at(kRotation);
        p.deltaRotation = at(kDeltaRotation);
        p.timeToLive = at(kTimeToLive);
        p.dir = Vec2(at(kDirX), at(kDirY));
        p.radialAccel = at(kRadialAccel);
        p.tangentialAccel = at(kTangentialAccel);
        p.center = Vec2(at(kCenterX), at(kCenterY));
        p.angle = at(kAngle);
        p.degreesPerSecond = at(kDegreesPerSecond);
        p.radius = at(kRadius);
        p.deltaRadius = at(kDeltaRadius);
    }
    return out;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled here rather than in init so that a system taken out with
    // cleanup and added again runs again.
    scheduleUpdate();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _emitCredit = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCredit = 0;
    _count = 0;
    _accelerated = false;
    _storedGroups = 0;
    _storedFields = 0;
}

void ParticleSystem::addParticles(int count) {
    if (count <= 0 || isFull()) return;
    emit(static_cast<size_t>(count), emissionOrigin());
}

Vec2 ParticleSystem::emissionOrigin() const {
    switch (_positionType) {
        case PositionType::FREE:
            return getNodeToWorldTransform().apply(Vec2::ZERO);
        case PositionType::RELATIVE:
            return getNodeToParentTransform().apply(Vec2::ZERO);
        case PositionType::GROUPED:
            break;
    }
    return Vec2::ZERO;
}

// What each particle draws, in this fixed order; a variance of 0 takes no
// draw. So a seed always gives the same system.
enum ParticleSystem::Quantity : int {
    LIFE, POS_X, POS_Y, START_R, START_G, START_B, START_A, END_R, END_G, END_B, END_A,
    START_SIZE, END_SIZE, START_SPIN, END_SPIN, ANGLE,
    SPEED_OR_RADIUS, RADIAL_OR_END_RADIUS, TANGENTIAL_OR_TURN, QUANTITIES
};

// One batch of emission: its draws (draw j of every particle together,
// `steps` apart), what they widen, and where the batch's particles go.
struct ParticleSystem::EmitBatch {
    const float* base;
    const float* var;
    const uint32_t* draws;
    size_t steps;  // the batch's particles and the few past them, a whole number of steps
    bool gravity, endSize, endRadius;
    bool dir, accel, radius;  // the groups written (the other mode's as 0s)
    bool sizeChange, spinChange, tintChange;
    float originX, originY;
    float* fields[kFieldCount];  // each at the batch's first particle
};

void ParticleSystem::emit(size_t count, const Vec2& origin) {
    const size_t total = static_cast<size_t>(_totalParticles);
    count = std::min(count, total - std::min(_count, total));
    if (count == 0) return;
    makeRoomFor(count);
    const bool gravity = _mode == Mode::GRAVITY;
    const bool endSize = _endSize != START_SIZE_EQUAL_TO_END_SIZE;
    const bool endRadius = _endRadius != START_RADIUS_EQUAL_TO_END_RADIUS;
    const float base[QUANTITIES] = {
        _life, _sourcePosition.x, _sourcePosition.y,
        _startColor.r, _startColor.g, _startColor.b, _startColor.a,
        _endColor.r, _endColor.g, _endColor.b, _endColor.a,
        _startSize, _endSize, _startSpin, _endSpin, _angle,
        gravity ? _speed : _startRadius,
        gravity ? _radialAccel : _endRadius,
        gravity ? _tangentialAccel : _rotatePerSecond};
    const float var[QUANTITIES] = {
        _lifeVar, _posVar.x, _posVar.y,
        _startColorVar.r, _startColorVar.g, _startColorVar.b, _startColorVar.a,
        _endColorVar.r, _endColorVar.g, _endColorVar.b, _endColorVar.a,
        _startSizeVar, endSize ? _endSizeVar : 0, _startSpinVar, _endSpinVar, _angleVar,
        gravity ? _speedVar : _startRadiusVar,
        gravity ? _radialAccelVar : (endRadius ? _endRadiusVar : 0),
        gravity ? _tangentialAccelVar : _rotatePerSecondVar};
    size_t perParticle = 0;
    for (float v : var) perParticle += v != 0;
    if (gravity && (base[RADIAL_OR_END_RADIUS] != 0 || var[RADIAL_OR_END_RADIUS] != 0 ||
                    base[TANGENTIAL_OR_TURN] != 0 || var[TANGENTIAL_OR_TURN] != 0)) {
        _accelerated = true;
    }
    if (gravity) {
        storeGroup(kDirGroup);
        if (_accelerated) storeGroup(kAccelGroup);
    } else {
        storeGroup(kRadiusGroup);
    }
    // A change is 0 where the start and the end are one constant.
    if (endSize) storeGroup(kSizeChangeGroup);
    if (var[START_SPIN] != 0 || var[END_SPIN] != 0 || base[START_SPIN] != base[END_SPIN]) {
        storeGroup(kSpinChangeGroup);
    }
    for (int c = 0; c < 3; ++c) {
        if (var[START_R + c] != 0 || var[END_R + c] != 0 ||
            clamp01(base[START_R + c]) != clamp01(base[END_R + c])) {
            storeGroup(kTintChangeGroup);
        }
    }

    // A batch at a time, eight particles a step where the machine has AVX2,
    // else four. A batch's last step may take a few more, worked out from
    // draws of 0 and left unused in the room past the last particle.
    const bool wide = hasAvx2();
    const size_t lanes = wide ? 8 : 4;
    alignas(32) uint32_t draws[QUANTITIES * kEmitChunk];
    EmitBatch batch{base,
                    var,
                    draws,
                    0,
                    gravity,
                    endSize,
                    endRadius,
                    (_storedGroups & kDirGroup) != 0,
                    (_storedGroups & kAccelGroup) != 0,
                    (_storedGroups & kRadiusGroup) != 0,
                    (_storedGroups & kSizeChangeGroup) != 0,
                    (_storedGroups & kSpinChangeGroup) != 0,
                    (_storedGroups & kTintChangeGroup) != 0,
                    origin.x,
                    origin.y,
                    {}};
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kEmitChunk, count - done);
        batch.steps = (n + lanes - 1) / lanes * lanes;
        _rng.fillColumns(draws, n, perParticle, batch.steps);
        for (size_t j = 0; j < perParticle; ++j) {
            for (size_t i = n; i < batch.steps; ++i) draws[j * batch.steps + i] = 0;
        }
        for (int f = 0; f < kFieldCount; ++f) batch.fields[f] = field(static_cast<Field>(f)) + _count;
        if (wide) {
            emitWide(batch);
        } else {
            emitLanes<4>(batch);
        }
        if (gravity && _rotationIsDir) {
            float* const rotation = batch.fields[kRotation];
            const float* const dirX = batch.fields[kDirX];
            const float* const dirY = batch.fields[kDirY];
            for (size_t i = 0; i < n; ++i) rotation[i] = -radiansToDegrees(std::atan2(dirY[i], dirX[i]));
        }
        _count += n;
        done += n;
    }
}

template <int W>
PARTICLE_INLINE void ParticleSystem::emitLanes(const EmitBatch& b) {
    using F = typename Lanes<W>::Floats;
    using I = typename Lanes<W>::Ints;
    const size_t steps = b.steps;
    alignas(32) float value[QUANTITIES][kEmitChunk];
    alignas(32) float inverseLife[kEmitChunk], angle[kEmitChunk], sine[kEmitChunk], cosine[kEmitChunk];
    // base + var * r, r uniform in [-1, 1] from the draw's top 24 bits.
    const uint32_t* column = b.draws;
    for (int q = 0; q < QUANTITIES; ++q) {
        if (b.var[q] == 0) {
            setBatch<W>(value[q], b.base[q], steps);
            continue;
        }
        const F base = splat<F>(b.base[q]), var = splat<F>(b.var[q]);
        for (size_t i = 0; i < steps; i += W) {
            const F top = __builtin_convertvector((loadInts<W>(column + i) >> 8) & 0xFFFFFF, F);
            store<W>(value[q] + i, base + var * (top * (2.0f / 16777216.0f) - 1.0f));
        }
        column += steps;
    }

    float* const* out = b.fields;
    const F originX = splat<F>(b.originX), originY = splat<F>(b.originY), zero = splat<F>(0.0f);
    for (size_t i = 0; i < steps; i += W) {
        const F life = atLeast0(load<W>(value[LIFE] + i));
        const I lives = life > 0;
        const F inverse = select(lives, 1.0f / select(lives, life, splat<F>(1.0f)), zero);
        store<W>(out[kTimeToLive] + i, life);
        store<W>(inverseLife + i, inverse);
        store<W>(out[kStartX] + i, originX);
        store<W>(out[kStartY] + i, originY);
        // Each channel widened, then clamped to 0 .. 1.
        for (int c = 0; c < 4; ++c) {
            const F first = clamp01(load<W>(value[START_R + c] + i));
            store<W>(out[kRed + c] + i, first);
            if (c == 3 || b.tintChange) {
                store<W>(out[kDeltaRed + c] + i, (clamp01(load<W>(value[END_R + c] + i)) - first) * inverse);
            }
        }
        const F first = atLeast0(load<W>(value[START_SIZE] + i));
        store<W>(out[kSize] + i, first);
        // 0 when the end size is the start size.
        if (b.sizeChange) {
            store<W>(out[kDeltaSize] + i,
                     b.endSize ? (atLeast0(load<W>(value[END_SIZE] + i)) - first) * inverse : zero);
        }
        const F spin = load<W>(value[START_SPIN] + i);
        store<W>(out[kRotation] + i, spin);
        if (b.spinChange) store<W>(out[kDeltaRotation] + i, (load<W>(value[END_SPIN] + i) - spin) * inverse);
        store<W>(angle + i, load<W>(value[ANGLE] + i) * 0.01745329252f);  // degreesToRadians
    }
    sinCos<W>(angle, sine, cosine, steps);

    // The other mode's quantities are 0 where they are stored.
    if (b.gravity) {
        for (size_t i = 0; i < steps; i += W) {
            const F speed = load<W>(value[SPEED_OR_RADIUS] + i);
            store<W>(out[kDirX] + i, load<W>(cosine + i) * speed);
            store<W>(out[kDirY] + i, load<W>(sine + i) * speed);
        }
        if (b.accel) {
            copyBatch<W>(out[kRadialAccel], value[RADIAL_OR_END_RADIUS], steps);
            copyBatch<W>(out[kTangentialAccel], value[TANGENTIAL_OR_TURN], steps);
        }
        copyBatch<W>(out[kPosX], value[POS_X], steps);
        copyBatch<W>(out[kPosY], value[POS_Y], steps);
        if (b.radius) {
            for (Field f : {kCenterX, kCenterY, kAngle, kDegreesPerSecond, kRadius, kDeltaRadius}) {
                setBatch<W>(out[f], 0, steps);
            }
        }
        return;
    }
    for (size_t i = 0; i < steps; i += W) {
        const F r = load<W>(value[SPEED_OR_RADIUS] + i);
        store<W>(out[kRadius] + i, r);
        // 0 when the end radius is the start radius.
        store<W>(out[kDeltaRadius] + i,
                 b.endRadius ? (load<W>(value[RADIAL_OR_END_RADIUS] + i) - r) * load<W>(inverseLife + i) : zero);
        store<W>(out[kDegreesPerSecond] + i, load<W>(value[TANGENTIAL_OR_TURN] + i) * 0.01745329252f);
        store<W>(out[kPosX] + i, load<W>(value[POS_X] + i) + load<W>(cosine + i) * r);
        store<W>(out[kPosY] + i, load<W>(value[POS_Y] + i) + load<W>(sine + i) * r);
    }
    copyBatch<W>(out[kCenterX], value[POS_X], steps);
    copyBatch<W>(out[kCenterY], value[POS_Y], steps);
    copyBatch<W>(out[kAngle], angle, steps);
    if (b.dir) {
        setBatch<W>(out[kDirX], 0, steps);
        setBatch<W>(out[kDirY], 0, steps);
    }
    if (b.accel) {
        setBatch<W>(out[kRadialAccel], 0, steps);
        setBatch<W>(out[kTangentialAccel], 0, steps);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void ParticleSystem::emitWide(const EmitBatch& batch) { emitLanes<8>(batch); }
#else
void ParticleSystem::emitWide(const EmitBatch& batch) { emitLanes<4>(batch); }
#endif

void ParticleSystem::ageAndDropDead(float dt) {
    float* const timeToLive = field(kTimeToLive);
    for (size_t i = 0; i < _count; ++i) timeToLive[i] -= dt;
    // A dead one is replaced by the last, which is looked at in its place.
    for (size_t i = 0; i < _count;) {
        if (timeToLive[i] > 0) {
            ++i;
            continue;
        }
        --_count;
        if (i != _count) moveParticle(_count, i);
    }
    if (_count == 0) {
        _accelerated = false;
        _storedGroups = 0;
        _storedFields = 0;
    }
}

void ParticleSystem::move(float dt) {
    const size_t n = _count;
    float* const posX = field(kPosX);
    float* const posY = field(kPosY);
    float* const rotation = field(kRotation);
    // Particles of the other mode read 0 for this mode's quantities.
    storeGroup(_mode == Mode::GRAVITY ? kDirGroup : kRadiusGroup);
    if (_mode == Mode::GRAVITY) {
        float* const dirX = field(kDirX);
        float* const dirY = field(kDirY);
        const float gx = _gravity.x, gy = _gravity.y;
        if (_accelerated) {
            const float* const radialAccel = field(kRadialAccel);
            const float* const tangentialAccel = field(kTangentialAccel);
            for (size_t i = 0; i < n; ++i) {
                float rx = 0, ry = 0;
                const float len = std::sqrt(posX[i] * posX[i] + posY[i] * posY[i]);
                if (len > 0) rx = posX[i] / len, ry = posY[i] / len;
                const float ax = rx * radialAccel[i] + -ry * tangentialAccel[i] + gx;
                const float ay = ry * radialAccel[i] + rx * tangentialAccel[i] + gy;
                dirX[i] += ax * dt;
                dirY[i] += ay * dt;
            }
        } else {
            // No particle accelerates of its own: gravity alone.
            const float ax = gx * dt, ay = gy * dt;
            for (size_t i = 0; i < n; ++i) {
                dirX[i] += ax;
                dirY[i] += ay;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            posX[i] += dirX[i] * dt;
            posY[i] += dirY[i] * dt;
        }
        if (_rotationIsDir) {
            for (size_t i = 0; i < n; ++i) rotation[i] = -radiansToDegrees(std::atan2(dirY[i], dirX[i]));
        }
    } else {
        float* const angle = field(kAngle);
        float* const radius = field(kRadius);
        const float* const degreesPerSecond = field(kDegreesPerSecond);
        const float* const deltaRadius = field(kDeltaRadius);
        const float* const centerX = field(kCenterX);
        const float* const centerY = field(kCenterY);
        for (size_t i = 0; i < n; ++i) {
            angle[i] += degreesPerSecond[i] * dt;
            radius[i] += deltaRadius[i] * dt;
            float sine, cosine;
            ::sincosf(angle[i], &sine, &cosine);
            posX[i] = centerX[i] + cosine * radius[i];
            posY[i] = centerY[i] + sine * radius[i];
        }
    }
    // A change not stored is 0 for every particle: nothing to add.
    for (int c = 0; c < 4; ++c) {
        if (!isStored(static_cast<Field>(kDeltaRed + c))) continue;
        float* const color = field(static_cast<Field>(kRed + c));
        const float* const delta = field(static_cast<Field>(kDeltaRed + c));
        for (size_t i = 0; i < n; ++i) color[i] += delta[i] * dt;
    }
    if (isStored(kDeltaSize)) {
        float* const size = field(kSize);
        const float* const deltaSize = field(kDeltaSize);
        for (size_t i = 0; i < n; ++i) size[i] = std::max(0.0f, size[i] + deltaSize[i] * dt);
    }
    if (!_rotationIsDir && isStored(kDeltaRotation)) {
        const float* const deltaRotation = field(kDeltaRotation);
        for (size_t i = 0; i < n; ++i) rotation[i] += deltaRotation[i] * dt;
    }
}

void ParticleSystem::update(float dt) {
    // Age and move the live particles; a dead one is replaced by the last.
    if (_count > 0) {
        ageAndDropDead(dt);
        move(dt);
    }

    if (_active) {
        if (_emissionRate > 0 && !isFull()) {
            _emitCredit += static_cast<double>(dt) * _emissionRate;
            // As many as are owed, each paid for by 1 off the credit, while the
            // credit is left at least 1 (give or take the slack) and there is
            // room. Taking a whole number off the credit is exact.
            const double least = 1.0 - kTimeSlack;
            if (_emitCredit >= least) {
                auto afford = [this, least](double n) { return _emitCredit - n >= least; };
                size_t owed = static_cast<size_t>(_emitCredit - least);
                while (owed > 0 && !afford(static_cast<double>(owed))) --owed;
                while (afford(static_cast<double>(owed + 1))) ++owed;
                owed = std::min(owed + 1, static_cast<size_t>(_totalParticles) - _count);
                _emitCredit -= static_cast<double>(owed);
                emit(owed, emissionOrigin());
            }
            if (isFull()) _emitCredit = 0;
        }
        _elapsed += dt;
        if (_duration >= 0 && _elapsed >= _duration - kTimeSlack) stopSystem();
    }

    if (!_active && _count == 0 && _autoRemoveOnFinish) {
        unscheduleUpdate();
        if (getParent()) removeFromParentAndCleanup(true);
    }
}

AffineTransform ParticleSystem::particlesToNode() const {
    if (_positionType == PositionType::FREE) return getWorldToNodeTransform();
    if (_positionType == PositionType::RELATIVE) return getParentToNodeTransform();
    return AffineTransform::IDENTITY;
}

void ParticleSystem::place(size_t first, size_t count, const AffineTransform& toNode, float* x, float* y) const {
    const bool grouped = _positionType == PositionType::GROUPED;
    const float* const posX = field(kPosX) + first;
    const float* const posY = field(kPosY) + first;
    const float* const startX = field(kStartX) + first;
    const float* const startY = field(kStartY) + first;
    using F = Lanes<4>::Floats;
    for (size_t i = 0; i < count; i += 4) {
        F px = load<4>(posX + i), py = load<4>(posY + i);
        if (!grouped) {
            const F wx = load<4>(startX + i) + px, wy = load<4>(startY + i) + py;
            px = toNode.a * wx + toNode.c * wy + toNode.tx;
            py = toNode.b * wx + toNode.d * wy + toNode.ty;
        }
        store<4>(x + i, px);
        store<4>(y + i, py);
    }
}

void ParticleSystem::getQuads(std::vector<Quad>& out) const {
    out.clear();
    out.reserve(_count);
    alignas(16) float x[kEmitChunk], y[kEmitChunk];
    const AffineTransform toNode = particlesToNode();
    for (size_t first = 0; first < _count; first += kEmitChunk) {
        const size_t n = std::min(kEmitChunk, _count - first);
        place(first, n, toNode, x, y);
        for (size_t j = 0; j < n; ++j) {
            const size_t i = first + j;
            out.push_back(Quad{Vec2(x[j], y[j]), field(kSize)[i], field(kRotation)[i],
                               Color4F(field(kRed)[i], field(kGreen)[i], field(kBlue)[i], field(kAlpha)[i])});
        }
    }
}

void ParticleSystem::applyDefaultBlend() {
    if (_blendFunc != BlendFunc::ALPHA_PREMULTIPLIED && _blendFunc != BlendFunc::ALPHA_NON_PREMULTIPLIED) return;
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    _texture = texture;
    applyDefaultBlend();
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        applyDefaultBlend();
    }
}

bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc == BlendFunc::ADDITIVE;
}

Texture2D* ParticleSystem::getDefaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (Texture2D* t = cache->getTextureForKey(defaultTextureKey())) return t;
    constexpr int kSide = 32;
    Image* image = Image::createBlank(kSide, kSide);
    if (!image) return nullptr;
    const float half = kSide / 2.0f;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float fall = clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            const auto alpha = static_cast<uint8_t>(std::lround(255.0f * fall * fall));
            image->setPixel(x, y, Color4B(255, 255, 255, alpha));
        }
    }
    return cache->addImage(image, defaultTextureKey());
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || _count == 0) return;
    Texture2D* texture = _texture.get();
    // Unturned squares go to the renderer together; a turned one draws the
    // squares before it first, so the order stays.
    _squares.resize(_count);
    size_t squares = 0;
    auto flush = [&] {
        renderer->drawTexturedSquares(texture, _squares.data(), squares, transform, _blendFunc);
        squares = 0;
    };
    // Where and in what tint, a batch at a time, four particles a step (a
    // channel's byte rounds clamp01(v) * 255).
    using F = Lanes<4>::Floats;
    using I = Lanes<4>::Ints;
    const F opacity = splat<F>(getDisplayedOpacity() / 255.0f);
    auto byte = [](F v) { return __builtin_convertvector(clamp01(v) * 255.0f + 0.5f, I); };
    const float* const size = field(kSize);
    const float* const rotation = field(kRotation);
    const float* const red = field(kRed);
    const float* const green = field(kGreen);
    const float* const blue = field(kBlue);
    const float* const alpha = field(kAlpha);
    alignas(16) float atX[kEmitChunk], atY[kEmitChunk];
    alignas(16) uint32_t tints[kEmitChunk];
    const AffineTransform toNode = particlesToNode();
    for (size_t first = 0; first < _count; first += kEmitChunk) {
        const size_t n = std::min(kEmitChunk, _count - first);
        place(first, n, toNode, atX, atY);
        for (size_t j = 0; j < n; j += 4) {
            const size_t i = first + j;
            storeInts<4>(tints + j, byte(load<4>(red + i)) | byte(load<4>(green + i)) << 8 |
                                        byte(load<4>(blue + i)) << 16 | byte(load<4>(alpha + i) * opacity) << 24);
        }
        for (size_t j = 0; j < n; ++j) {
            const size_t i = first + j;
            const uint32_t t = tints[j];
            const Color4B tint(static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t >> 16),
                               static_cast<uint8_t>(t >> 24));
            const Vec2 position(atX[j], atY[j]);
            if (tint.a == 0 || !(size[i] > 0)) continue;
            if (texture && rotation[i] == 0) {
                _squares[squares++] = Renderer::TexturedSquare{position, size[i], tint};
                continue;
            }
            if (squares > 0) flush();
            drawTurned(renderer, transform, position, size[i], rotation[i], tint);
        }
    }
    if (squares > 0) flush();
}

void ParticleSystem::drawTurned(Renderer* renderer, const AffineTransform& transform, const Vec2& position, float size,
                                float rotation, const Color4B& tint) {
    // The square's corners around its centre, turned clockwise by the spin.
    const float h = size / 2;
    const float r = -degreesToRadians(rotation);
    float s, c;
    ::sincosf(r, &s, &c);
    const Vec2 right(c * h, s * h), up(-s * h, c * h);
    SpriteQuad sq;
    sq.bl = {position - right - up, tint, Vec2(0, 1)};
    sq.br = {position + right - up, tint, Vec2(1, 1)};
    sq.tl = {position - right + up, tint, Vec2(0, 0)};
    sq.tr = {position + right + up, tint, Vec2(1, 0)};
    if (Texture2D* texture = _texture.get()) {
        renderer->drawTexturedQuad(texture, sq, transform, tint, _blendFunc);
    } else {
        const Vec2 corners[4] = {sq.bl.position, sq.br.position, sq.tr.position, sq.tl.position};
        renderer->fillQuad(corners, transform, tint, _blendFunc);
    }
}

}  // namespace engine
