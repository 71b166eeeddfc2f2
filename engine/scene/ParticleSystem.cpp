#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

std::atomic<uint32_t> g_nextSeed{20240601u};

// Slack for float sums of frame deltas (6 x 1/60 s is 0.1 s, give or take).
constexpr double kTimeSlack = 1e-6;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F clampColor(const Color4F& c) { return Color4F(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)); }

const char* const kDefaultTextureKey = "/engine/particle-dot.png";

}  // namespace

ParticleSystem::ParticleSystem() : _rng(g_nextSeed.fetch_add(1)) {}

void ParticleSystem::setDefaultSeed(uint32_t seed) { g_nextSeed.store(seed); }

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
    if (static_cast<int>(_particles.size()) > total) _particles.resize(static_cast<size_t>(total));
}

void ParticleSystem::makeRoomFor(size_t count) {
    const size_t total = static_cast<size_t>(_totalParticles);
    const size_t wanted = std::min(total, _particles.size() + count);
    if (wanted <= _particles.capacity()) return;
    _particles.reserve(std::min(total, std::max(wanted, 2 * _particles.capacity())));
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
    _particles.clear();
}

void ParticleSystem::addParticles(int count) {
    if (count <= 0 || isFull()) return;
    makeRoomFor(static_cast<size_t>(count));
    const Vec2 origin = emissionOrigin();
    for (int i = 0; i < count && !isFull(); ++i) emitOne(origin);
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

inline Color4F ParticleSystem::varyColor(const Color4F& base, const Color4F& var) {
    const float r = vary(base.r, var.r), g = vary(base.g, var.g), b = vary(base.b, var.b), a = vary(base.a, var.a);
    return clampColor(Color4F(r, g, b, a));
}

void ParticleSystem::emitOne(const Vec2& origin) {
    // Draws are taken in this fixed order (none for a variance of 0), so a
    // seed always gives the same system. Made in place (room was made).
    Particle& p = _particles.emplace_back();
    p.timeToLive = std::max(0.0f, vary(_life, _lifeVar));
    const float inverseLife = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    const float px = vary(_sourcePosition.x, _posVar.x);
    p.pos = Vec2(px, vary(_sourcePosition.y, _posVar.y));
    p.startPos = origin;

    const Color4F start = varyColor(_startColor, _startColorVar);
    const Color4F end = varyColor(_endColor, _endColorVar);
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * inverseLife, (end.g - start.g) * inverseLife,
                           (end.b - start.b) * inverseLife, (end.a - start.a) * inverseLife);

    p.size = std::max(0.0f, vary(_startSize, _startSizeVar));
    if (_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, vary(_endSize, _endSizeVar));
        p.deltaSize = (endSize - p.size) * inverseLife;
    }

    p.rotation = vary(_startSpin, _startSpinVar);
    const float endSpin = vary(_endSpin, _endSpinVar);
    p.deltaRotation = (endSpin - p.rotation) * inverseLife;

    const float angle = degreesToRadians(vary(_angle, _angleVar));
    float sine, cosine;
    ::sincosf(angle, &sine, &cosine);
    if (_mode == Mode::GRAVITY) {
        const float speed = vary(_speed, _speedVar);
        p.dir = Vec2(cosine * speed, sine * speed);
        p.radialAccel = vary(_radialAccel, _radialAccelVar);
        p.tangentialAccel = vary(_tangentialAccel, _tangentialAccelVar);
        if (_rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
    } else {
        p.center = p.pos;
        p.radius = vary(_startRadius, _startRadiusVar);
        if (_endRadius != START_RADIUS_EQUAL_TO_END_RADIUS) {
            const float endRadius = vary(_endRadius, _endRadiusVar);
            p.deltaRadius = (endRadius - p.radius) * inverseLife;
        }
        p.angle = angle;
        p.degreesPerSecond = degreesToRadians(vary(_rotatePerSecond, _rotatePerSecondVar));
        p.pos = p.center + Vec2(cosine * p.radius, sine * p.radius);
    }
}

void ParticleSystem::update(float dt) {
    // Age and move the live particles; a dead one is replaced by the last.
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_mode == Mode::GRAVITY) {
            Vec2 radial;
            const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            if (len > 0) radial = p.pos / len;
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + _gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
            if (_rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.dir.y, p.dir.x));
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            float sine, cosine;
            ::sincosf(p.angle, &sine, &cosine);
            p.pos = p.center + Vec2(cosine * p.radius, sine * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (!_rotationIsDir) p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (_active) {
        if (_emissionRate > 0 && !isFull()) {
            _emitCredit += static_cast<double>(dt) * _emissionRate;
            Vec2 origin;
            if (_emitCredit >= 1.0 - kTimeSlack) {
                makeRoomFor(static_cast<size_t>(_emitCredit + kTimeSlack));
                origin = emissionOrigin();
            }
            while (_emitCredit >= 1.0 - kTimeSlack && !isFull()) {
                emitOne(origin);
                _emitCredit -= 1.0;
            }
            if (isFull()) _emitCredit = 0;
        }
        _elapsed += dt;
        if (_duration >= 0 && _elapsed >= _duration - kTimeSlack) stopSystem();
    }

    if (!_active && _particles.empty() && _autoRemoveOnFinish) {
        unscheduleUpdate();
        if (getParent()) removeFromParentAndCleanup(true);
    }
}

template <class F>
void ParticleSystem::forEachQuad(F&& f) const {
    AffineTransform toNode = AffineTransform::IDENTITY;
    if (_positionType == PositionType::FREE) {
        toNode = getWorldToNodeTransform();
    } else if (_positionType == PositionType::RELATIVE) {
        toNode = getParentToNodeTransform();
    }
    const bool grouped = _positionType == PositionType::GROUPED;
    for (const Particle& p : _particles) {
        const Vec2 at = grouped ? p.pos : toNode.apply(p.startPos + p.pos);
        f(Quad{at, p.size, p.rotation, p.color});
    }
}

void ParticleSystem::getQuads(std::vector<Quad>& out) const {
    out.clear();
    out.reserve(_particles.size());
    forEachQuad([&out](const Quad& q) { out.push_back(q); });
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
    if (Texture2D* t = cache->getTextureForKey(kDefaultTextureKey)) return t;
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
    return cache->addImage(image, kDefaultTextureKey);
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || _particles.empty()) return;
    const float opacity = getDisplayedOpacity() / 255.0f;
    auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
    Texture2D* texture = _texture.get();
    // Unturned squares go to the renderer together; a turned one draws the
    // squares before it first, so the order stays.
    _squares.clear();
    auto flush = [&] {
        renderer->drawTexturedSquares(texture, _squares.data(), _squares.size(), transform, _blendFunc);
        _squares.clear();
    };
    forEachQuad([&](const Quad& q) {
        const Color4B tint(byte(q.color.r), byte(q.color.g), byte(q.color.b), byte(q.color.a * opacity));
        if (tint.a == 0 || !(q.size > 0)) return;
        if (texture && q.rotation == 0) {
            _squares.push_back(Renderer::TexturedSquare{q.position, q.size, tint});
            return;
        }
        if (!_squares.empty()) flush();
        // The square's corners around its centre, turned clockwise by the spin.
        const float h = q.size / 2;
        const float r = -degreesToRadians(q.rotation);
        float s, c;
        ::sincosf(r, &s, &c);
        const Vec2 right(c * h, s * h), up(-s * h, c * h);
        SpriteQuad sq;
        sq.bl = {q.position - right - up, tint, Vec2(0, 1)};
        sq.br = {q.position + right - up, tint, Vec2(1, 1)};
        sq.tl = {q.position - right + up, tint, Vec2(0, 0)};
        sq.tr = {q.position + right + up, tint, Vec2(1, 0)};
        if (texture) {
            renderer->drawTexturedQuad(texture, sq, transform, tint, _blendFunc);
        } else {
            const Vec2 corners[4] = {sq.bl.position, sq.br.position, sq.tr.position, sq.tl.position};
            renderer->fillQuad(corners, transform, tint, _blendFunc);
        }
    });
    if (!_squares.empty()) flush();
}

}  // namespace engine
