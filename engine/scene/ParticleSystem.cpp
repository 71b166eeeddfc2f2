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
#include <mutex>
#include <thread>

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

// A lock held for a few steps at a time and hardly ever waited for: a flag
// taken by spinning, which costs a fraction of a mutex when nobody waits.
class SpinLock {
public:
    void lock() {
        while (_held.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { _held.clear(std::memory_order_release); }

private:
    std::atomic_flag _held = ATOMIC_FLAG_INIT;
};

// Stores of systems gone, kept for the next ones of their size: a burst of
// bursts then writes to memory already in use instead of fresh pages. At
// most kKeptBytes are kept. Stores come in few sizes, so they are looked up
// in a short list of sizes. Never destroyed, so that systems outliving
// static destruction can still hand theirs back.
class StorePool {
public:
    static StorePool& instance() {
        static StorePool* pool = new StorePool();
        return *pool;
    }
    std::unique_ptr<float[]> take(size_t floats) {
        {
            std::lock_guard<SpinLock> lock(_lock);
            if (std::vector<std::unique_ptr<float[]>>* kept = find(floats); kept && !kept->empty()) {
                std::unique_ptr<float[]> store = std::move(kept->back());
                kept->pop_back();
                _keptBytes -= floats * sizeof(float);
                return store;
            }
        }
        return std::unique_ptr<float[]>(new float[floats]);
    }
    void give(std::unique_ptr<float[]> store, size_t floats) {
        if (!store) return;
        std::lock_guard<SpinLock> lock(_lock);
        if (_keptBytes + floats * sizeof(float) > kKeptBytes) return;
        std::vector<std::unique_ptr<float[]>>* kept = find(floats);
        if (!kept) {
            _sizes.push_back(Size{floats, {}});
            kept = &_sizes.back().kept;
        }
        _keptBytes += floats * sizeof(float);
        kept->push_back(std::move(store));
    }

private:
    static constexpr size_t kKeptBytes = size_t{8} << 20;
    struct Size {
        size_t floats;
        std::vector<std::unique_ptr<float[]>> kept;
    };
    std::vector<std::unique_ptr<float[]>>* find(size_t floats) {
        for (Size& s : _sizes) {
            if (s.floats == floats) return &s.kept;
        }
        return nullptr;
    }
    SpinLock _lock;
    std::vector<Size> _sizes;
    size_t _keptBytes = 0;
};

bool g_wideEmissionOff = false;

}  // namespace

ParticleSystem::ParticleSystem() : _rng(takeDefaultSeed()) {}

ParticleSystem::~ParticleSystem() { StorePool::instance().give(std::move(_store), _stride * kFieldCount); }

void ParticleSystem::setDefaultSeed(uint32_t seed) { g_nextSeed.store(seed); }

uint32_t ParticleSystem::takeDefaultSeed() { return g_nextSeed.fetch_add(1); }

bool ParticleSystem::wideEmission() { return !g_wideEmissionOff && hasAvx2(); }

void ParticleSystem::setWideEmission(bool on) { g_wideEmissionOff = !on; }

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
    if (_count > 0) {
        forEachField(storedFields(),
                     [&](Field f) { std::copy_n(field(f), _count, store.get() + static_cast<size_t>(f) * stride); });
    }
    pool.give(std::move(_store), _stride * kFieldCount);
    _store = std::move(store);
    _capacity = capacity;
    _stride = stride;
}

void ParticleSystem::storeGroup(Group g) {
    if (_storedGroups & g) return;
    _storedGroups |= g;
    _storedFields |= fieldsOf(g);
    if (_count == 0) return;
    forEachField(fieldsOf(g), [this](Field f) { std::fill_n(field(f), _count, 0.0f); });
}

void ParticleSystem::moveParticle(size_t from, size_t to) {
    float* const base = _store.get();
    forEachField(storedFields(), [&](Field f) { base[f * _stride + to] = base[f * _stride + from]; });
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

// One batch of emission: each quantity's base and variance, the batch's
// draws (draw j of every particle together, `steps` apart), and where the
// batch's particles go.
struct ParticleSystem::EmitBatch {
    float base[QUANTITIES];
    float var[QUANTITIES];
    const uint32_t* draws;
    size_t steps;  // the batch's particles and the few past them, a whole number of steps
    bool gravity, endSize, endRadius;
    bool dir, accel, radius;  // the groups written (the other mode's as 0s)
    bool sizeChange, spinChange, tintChange;
    bool farAngles;  // some angle may be beyond the reach of the lanes' sine and cosine
    float originX, originY;
    float* first;   // the first field of the batch's first particle
    size_t stride;  // from one field to the next
};

void ParticleSystem::emit(size_t count, const Vec2& origin) {
    const size_t total = static_cast<size_t>(_totalParticles);
    count = std::min(count, total - std::min(_count, total));
    if (count == 0) return;
    makeRoomFor(count);
    EmitBatch batch;
    const bool gravity = _mode == Mode::GRAVITY;
    const bool endSize = _endSize != START_SIZE_EQUAL_TO_END_SIZE;
    const bool endRadius = _endRadius != START_RADIUS_EQUAL_TO_END_RADIUS;
    float* const base = batch.base;
    float* const var = batch.var;
    size_t perParticle = 0;  // the draws each particle takes
    auto quantity = [base, var, &perParticle](Quantity q, float b, float v) {
        base[q] = b;
        var[q] = v;
        perParticle += v != 0;
    };
    quantity(LIFE, _life, _lifeVar);
    quantity(POS_X, _sourcePosition.x, _posVar.x);
    quantity(POS_Y, _sourcePosition.y, _posVar.y);
    quantity(START_R, _startColor.r, _startColorVar.r);
    quantity(START_G, _startColor.g, _startColorVar.g);
    quantity(START_B, _startColor.b, _startColorVar.b);
    quantity(START_A, _startColor.a, _startColorVar.a);
    quantity(END_R, _endColor.r, _endColorVar.r);
    quantity(END_G, _endColor.g, _endColorVar.g);
    quantity(END_B, _endColor.b, _endColorVar.b);
    quantity(END_A, _endColor.a, _endColorVar.a);
    quantity(START_SIZE, _startSize, _startSizeVar);
    quantity(END_SIZE, _endSize, endSize ? _endSizeVar : 0);
    quantity(START_SPIN, _startSpin, _startSpinVar);
    quantity(END_SPIN, _endSpin, _endSpinVar);
    quantity(ANGLE, _angle, _angleVar);
    if (gravity) {
        quantity(SPEED_OR_RADIUS, _speed, _speedVar);
        quantity(RADIAL_OR_END_RADIUS, _radialAccel, _radialAccelVar);
        quantity(TANGENTIAL_OR_TURN, _tangentialAccel, _tangentialAccelVar);
    } else {
        quantity(SPEED_OR_RADIUS, _startRadius, _startRadiusVar);
        quantity(RADIAL_OR_END_RADIUS, _endRadius, endRadius ? _endRadiusVar : 0);
        quantity(TANGENTIAL_OR_TURN, _rotatePerSecond, _rotatePerSecondVar);
    }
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
    batch.gravity = gravity;
    batch.endSize = endSize;
    batch.endRadius = endRadius;
    batch.dir = (_storedGroups & kDirGroup) != 0;
    batch.accel = (_storedGroups & kAccelGroup) != 0;
    batch.radius = (_storedGroups & kRadiusGroup) != 0;
    batch.sizeChange = (_storedGroups & kSizeChangeGroup) != 0;
    batch.spinChange = (_storedGroups & kSpinChangeGroup) != 0;
    batch.tintChange = (_storedGroups & kTintChangeGroup) != 0;
    // Angles in radians under half a million in size, with room to spare
    // for rounding, are all within sinCos's reach.
    batch.farAngles = !((std::fabs(base[ANGLE]) + std::fabs(var[ANGLE])) * 0.01745329252f < 5e5f);
    batch.originX = origin.x;
    batch.originY = origin.y;
    batch.stride = _stride;

    // A batch at a time, eight particles a step where the machine has AVX2,
    // else four. A batch's last step may take a few more, worked out from
    // draws of 0 and left unused in the room past the last particle.
    const bool wide = wideEmission();
    const size_t lanes = wide ? 8 : 4;
    alignas(32) uint32_t draws[QUANTITIES * kEmitChunk];
    batch.draws = draws;
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(kEmitChunk, count - done);
        batch.steps = (n + lanes - 1) & ~(lanes - 1);  // lanes is a power of two
        // The draws past the batch's last particle are 0: each column's
        // last step is cleared before the column is filled.
        for (size_t j = 0; j < perParticle; ++j) {
            uint32_t* const last = draws + (j + 1) * batch.steps - lanes;
            if (wide) {
                std::fill_n(last, 8, 0u);
            } else {
                std::fill_n(last, 4, 0u);
            }
        }
        _rng.fillColumns(draws, n, perParticle, batch.steps);
        batch.first = _store.get() + _count;
        if (wide) {
            emitWide(batch);
        } else {
            emitLanes<4>(batch);
        }
        if (gravity && _rotationIsDir) {
            float* const rotation = field(kRotation) + _count;
            const float* const dirX = field(kDirX) + _count;
            const float* const dirY = field(kDirY) + _count;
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
    float* const first = b.first;
    const size_t stride = b.stride;
    auto out = [first, stride](Field f) { return first + static_cast<size_t>(f) * stride; };
    const F zero = splat<F>(0.0f);
    auto fill = [steps](float* to, F v) {
        for (size_t i = 0; i < steps; i += W) store<W>(to + i, v);
    };

    // First each quantity, in draw order, as a particle takes it: widened
    // by var * r, then kept at 0 or more (life, sizes) or within 0 .. 1
    // (colours). It goes straight to its field where it is one, else to a
    // row of its own that the steps below combine with others, or nowhere
    // where nothing reads it (its draws are taken all the same). r is
    // uniform in [-1, 1) from the draw's top 24 bits t: (t - 2^23) / 2^23,
    // and var * r is worked out as (var / 2^23) * (t - 2^23), the same
    // product, where var / 2^23 is exact.
    alignas(32) float rows[QUANTITIES][kEmitChunk];
    const uint32_t* column = b.draws;
    auto take = [&](Quantity q, float* to, auto shape) {
        const bool drawn = b.var[q] != 0;
        const uint32_t* const draws = column;
        if (drawn) column += steps;
        if (!to) return;
        const F base = splat<F>(b.base[q]);
        if (!drawn) {
            fill(to, shape(base));
            return;
        }
        auto centred = [draws](size_t i) {  // t - 2^23: the top bit flipped, shifted down with the sign
            return __builtin_convertvector((loadInts<W>(draws + i) ^ INT32_MIN) >> 8, F);
        };
        const float scaled = b.var[q] * (1.0f / 8388608.0f);
        if (scaled * 8388608.0f == b.var[q]) {
            const F var = splat<F>(scaled);
            for (size_t i = 0; i < steps; i += W) store<W>(to + i, shape(base + var * centred(i)));
        } else {
            const F var = splat<F>(b.var[q]);
            for (size_t i = 0; i < steps; i += W) store<W>(to + i, shape(base + var * (centred(i) * (1.0f / 8388608.0f))));
        }
    };
    auto asIs = [](F v) { return v; };
    auto positive = [](F v) { return atLeast0(v); };
    auto unit = [](F v) { return clamp01(v); };
    const bool gravity = b.gravity;
    take(LIFE, out(kTimeToLive), positive);
    take(POS_X, out(gravity ? kPosX : kCenterX), asIs);
    take(POS_Y, out(gravity ? kPosY : kCenterY), asIs);
    take(START_R, out(kRed), unit);
    take(START_G, out(kGreen), unit);
    take(START_B, out(kBlue), unit);
    take(START_A, out(kAlpha), unit);
    take(END_R, b.tintChange ? rows[END_R] : nullptr, unit);
    take(END_G, b.tintChange ? rows[END_G] : nullptr, unit);
    take(END_B, b.tintChange ? rows[END_B] : nullptr, unit);
    take(END_A, rows[END_A], unit);
    take(START_SIZE, out(kSize), positive);
    take(END_SIZE, b.sizeChange && b.endSize ? rows[END_SIZE] : nullptr, positive);
    take(START_SPIN, out(kRotation), asIs);
    take(END_SPIN, b.spinChange ? rows[END_SPIN] : nullptr, asIs);
    take(ANGLE, rows[ANGLE], asIs);
    if (gravity) {
        take(SPEED_OR_RADIUS, rows[SPEED_OR_RADIUS], asIs);
        take(RADIAL_OR_END_RADIUS, b.accel ? out(kRadialAccel) : nullptr, asIs);
        take(TANGENTIAL_OR_TURN, b.accel ? out(kTangentialAccel) : nullptr, asIs);
    } else {
        take(SPEED_OR_RADIUS, out(kRadius), asIs);
        take(RADIAL_OR_END_RADIUS, b.endRadius ? rows[RADIAL_OR_END_RADIUS] : nullptr, asIs);
        take(TANGENTIAL_OR_TURN, rows[TANGENTIAL_OR_TURN], asIs);
    }
    fill(out(kStartX), splat<F>(b.originX));
    fill(out(kStartY), splat<F>(b.originY));
    // The other mode's quantities are 0 where they are stored.
    if (gravity && b.radius) {
        for (Field f : {kCenterX, kCenterY, kAngle, kDegreesPerSecond, kRadius, kDeltaRadius}) fill(out(f), zero);
    }
    if (!gravity && b.dir) {
        fill(out(kDirX), zero);
        fill(out(kDirY), zero);
    }
    if (!gravity && b.accel) {
        fill(out(kRadialAccel), zero);
        fill(out(kTangentialAccel), zero);
    }

    // Then what combines them: the changes over the life, and the motion
    // along the angle.
    auto change = [&](Field f, Field start, const float* end, size_t i, F inverse) {
        store<W>(out(f) + i, (load<W>(end + i) - load<W>(out(start) + i)) * inverse);
    };
    for (size_t i = 0; i < steps; i += W) {
        const F life = load<W>(out(kTimeToLive) + i);
        const I lives = life > 0;
        const F inverse = select(lives, 1.0f / select(lives, life, splat<F>(1.0f)), zero);
        change(kDeltaAlpha, kAlpha, rows[END_A], i, inverse);
        if (b.tintChange) {
            change(kDeltaRed, kRed, rows[END_R], i, inverse);
            change(kDeltaGreen, kGreen, rows[END_G], i, inverse);
            change(kDeltaBlue, kBlue, rows[END_B], i, inverse);
        }
        // 0 when the end size is the start size.
        if (b.sizeChange) {
            if (b.endSize) {
                change(kDeltaSize, kSize, rows[END_SIZE], i, inverse);
            } else {
                store<W>(out(kDeltaSize) + i, zero);
            }
        }
        if (b.spinChange) change(kDeltaRotation, kRotation, rows[END_SPIN], i, inverse);
        const F angle = load<W>(rows[ANGLE] + i) * 0.01745329252f;  // degreesToRadians
        F sine, cosine;
        sinCos<W>(angle, sine, cosine);
        if (b.farAngles) mendFarAngles<W>(angle, sine, cosine);
        if (gravity) {
            const F speed = load<W>(rows[SPEED_OR_RADIUS] + i);
            store<W>(out(kDirX) + i, cosine * speed);
            store<W>(out(kDirY) + i, sine * speed);
            continue;
        }
        const F r = load<W>(out(kRadius) + i);
        // 0 when the end radius is the start radius.
        store<W>(out(kDeltaRadius) + i,
                 b.endRadius ? (load<W>(rows[RADIAL_OR_END_RADIUS] + i) - r) * inverse : zero);
        store<W>(out(kDegreesPerSecond) + i, load<W>(rows[TANGENTIAL_OR_TURN] + i) * 0.01745329252f);
        store<W>(out(kPosX) + i, load<W>(out(kCenterX) + i) + cosine * r);
        store<W>(out(kPosY) + i, load<W>(out(kCenterY) + i) + sine * r);
        store<W>(out(kAngle) + i, angle);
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
