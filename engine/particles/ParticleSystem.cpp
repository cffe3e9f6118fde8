/*
 * Births, ages, moves and draws the particles of one effect. Both ways of creating a system end in
 * the init that takes a config, and from then on the config, the particle vector and the active
 * flag are what the methods share. A birth fixes a particle's random values and per-second deltas,
 * so a later step only adds delta times dt. The updates scheduled in onEnter drive all of this,
 * and draw turns the positions they leave into one triangle list.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleTexture.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// Uniform in −1 … 1.
float spread() {
    return 2.0f * static_cast<float>(platform::standardRandom()) /
               static_cast<float>(platform::kStandardRandomMax) -
           1.0f;
}

// Draws one random number even when the variance is 0, so adding, dropping or reordering calls
// shifts everything a seeded run produces afterwards.
float vary(float value, float variance) {
    return value + variance * spread();
}

Color4F varyColor(const Color4F& value, const Color4F& variance) {
    return {std::clamp(vary(value.r, variance.r), 0.0f, 1.0f),
            std::clamp(vary(value.g, variance.g), 0.0f, 1.0f),
            std::clamp(vary(value.b, variance.b), 0.0f, 1.0f),
            std::clamp(vary(value.a, variance.a), 0.0f, 1.0f)};
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleEmitterConfig& config,
                                                 Texture2D* texture) {
    return createAutoreleased<ParticleSystem>(config, texture);
}

bool ParticleSystem::init(const std::string& plistFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        logError("ParticleSystem: effect file '%s' not found", plistFile.c_str());
        return false;
    }
    ParticleEmitterConfig read;
    if (!ParticleEmitterConfig::fromValueMap(files.getValueMapFromFile(fullPath), fullPath, read)) {
        return false;
    }
    Texture2D* picture = loadParticleTexture(read.textureFileName, read.textureImageData, fullPath);
    if (!picture) {
        return false;
    }
    // The embedded picture now lives in the texture cache; no need to keep its text.
    read.textureImageData.clear();
    if (!init(read, picture)) {
        return false;
    }
    setPosition(read.sourcePosition);
    return true;
}

bool ParticleSystem::init(const ParticleEmitterConfig& value, Texture2D* picture) {
    if (!Node::init()) {
        return false;
    }
    setConfig(value);
    texture = picture;
    // Makes room for a full pool up front, so births up to this limit do not reallocate. A
    // negative limit counts as 0 instead of wrapping to a huge size.
    particles.reserve(static_cast<std::size_t>(std::max(0, config.totalParticles)));
    return true;
}

void ParticleSystem::setConfig(const ParticleEmitterConfig& value) {
    config = value;
    const std::size_t limit = static_cast<std::size_t>(std::max(0, config.totalParticles));
    if (particles.size() > limit) {
        particles.resize(limit);
    }
    markSceneChanged();
}

void ParticleSystem::setTexture(Texture2D* value) {
    texture = value;
    markSceneChanged();
}

void ParticleSystem::stopSystem() {
    active = false;
    emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    active = true;
    elapsed = 0;
    emitCounter = 0;
    particles.clear();
    markSceneChanged();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Removal with cleanup drops the update; a system that comes back must move again.
    scheduleUpdate();
}

// Does not check the limit itself; update asks isFull before each call. Deltas are the whole
// change divided by the lifetime: red going from 1 to 0 over 2 s gives −0.5 per second.
void ParticleSystem::addParticle(const Vec2& origin) {
    Particle p;
    p.timeToLive = std::max(0.0f, vary(config.life, config.lifeVariance));
    p.position = Vec2(config.positionVariance.x * spread(), config.positionVariance.y * spread());
    p.birthOrigin = origin;
    // A particle that lives 0 s dies on its first step; its deltas only need to be finite.
    const float life = std::max(p.timeToLive, 1e-6f);

    p.color = varyColor(config.startColor, config.startColorVariance);
    const Color4F end = varyColor(config.endColor, config.endColorVariance);
    p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life,
                    (end.b - p.color.b) / life, (end.a - p.color.a) / life};

    p.size = std::max(0.0f, vary(config.startSize, config.startSizeVariance));
    if (config.endSize != ParticleEmitterConfig::kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, vary(config.endSize, config.endSizeVariance));
        p.sizeDelta = (endSize - p.size) / life;
    }
    p.rotation = vary(config.startSpin, config.startSpinVariance);
    p.rotationDelta = (vary(config.endSpin, config.endSpinVariance) - p.rotation) / life;

    const float angle = radians(vary(config.angle, config.angleVariance));
    if (config.mode == ParticleEmitterConfig::Mode::Gravity) {
        const float speed = vary(config.speed, config.speedVariance);
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAcceleration = vary(config.radialAcceleration, config.radialAccelerationVariance);
        p.tangentialAcceleration =
            vary(config.tangentialAcceleration, config.tangentialAccelerationVariance);
        if (config.rotationIsDirection) {
            // Spin is clockwise, the direction's angle counter-clockwise.
            p.rotation = -angle * 180.0f / kPi;
        }
    } else {
        p.radius = vary(config.startRadius, config.startRadiusVariance);
        p.radiusDelta = (vary(config.endRadius, config.endRadiusVariance) - p.radius) / life;
        p.angle = angle;
        p.angleDelta = radians(vary(config.rotatePerSecond, config.rotatePerSecondVariance));
    }
    particles.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config.mode == ParticleEmitterConfig::Mode::Gravity) {
        Vec2 radial;
        const float distance = p.position.length();
        // A particle exactly on the emitter has no outward direction, and dividing by a zero
        // length would put NaN into its position for good.
        if (distance > 0) {
            radial = p.position / distance;
        }
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
        const Vec2 acceleration = radial * p.radialAcceleration + tangential + config.gravity;
        // Velocity first, then position with the new velocity: from rest, an acceleration of −10
        // and a dt of 0.5 give a velocity of −5 and a move of −2.5.
        p.direction += acceleration * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.angleDelta * dt;
        p.radius += p.radiusDelta * dt;
        // The minus signs put the particle opposite its angle: angle 0 and radius 10 give (−10,
        // 0).
        p.position = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    // Both end colours were clamped at birth and a particle only advances while it has time left,
    // so these sums stay in range up to rounding.
    p.color.r += p.colorDelta.r * dt;
    p.color.g += p.colorDelta.g * dt;
    p.color.b += p.colorDelta.b * dt;
    p.color.a += p.colorDelta.a * dt;
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

void ParticleSystem::update(float dt) {
    const Vec2 origin = getNodeToWorldTransform().apply(Vec2());
    // A rate of 0 emits nothing and must not reach the division.
    if (active && config.emissionRate > 0) {
        const double interval = 1.0 / config.emissionRate;
        // No time is saved up while the pool is full; otherwise a burst would follow as soon as
        // slots came free.
        if (!isFull()) {
            emitCounter += dt;
        }
        // Leftover time carries over to the next frame: at 20 per second the interval is 0.05, so
        // a dt of 0.12 from a zero counter makes two particles and keeps 0.02.
        while (!isFull() && emitCounter > interval) {
            addParticle(origin);
            emitCounter -= interval;
        }
    }
    if (active) {
        elapsed += dt;
        if (config.duration != ParticleEmitterConfig::kDurationInfinity &&
            elapsed > config.duration) {
            stopSystem();
        }
    }
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // Order does not matter within a batch of one blend mode: swap the dead one out.
            p = particles.back();
            // The index stays put, because the particle moved into this slot has not been aged
            // yet. If the dead one was itself the last, the pop simply ends the loop.
            particles.pop_back();
        }
    }
    if (!particles.empty() || active) {
        markSceneChanged();
    }
    // Can follow in the same step that ended the duration. Removal comes last because it may
    // release this node, so no member may be used after it.
    if (!active && particles.empty() && autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld,
                          std::uint8_t displayedOpacity) {
    if (particles.empty() || displayedOpacity == 0) {
        return;
    }
    const bool free = config.positionType == ParticleEmitterConfig::PositionType::Free;
    // Cancels the node's movement since birth. With a particle born at (100, 0), its own offset
    // (5, 0) and the node now at (150, 0), unrotated and unscaled, the centre is (−50, 0) + (5, 0)
    // = (−45, 0), which nodeToWorld takes to (105, 0).
    const AffineTransform worldToNode = free ? nodeToWorld.inverse() : AffineTransform();
    vertices.clear();
    vertices.reserve(particles.size() * 6);
    for (const Particle& p : particles) {
        Vec2 centre = p.position;
        if (free) {
            centre += worldToNode.apply(p.birthOrigin);
        }
        const float half = p.size / 2;
        const float turn = radians(p.rotation);
        const float c = std::cos(turn) * half;
        const float s = std::sin(turn) * half;
        // Corners of a square turned clockwise by `rotation`.
        const Vec2 right(c, -s);
        const Vec2 up(s, c);
        Color4F tint = p.color;
        tint.a *= displayedOpacity / 255.0f;
        const Color4B color = tint.toColor4B();
        const Vertex bottomLeft{nodeToWorld.apply(centre - right - up), {0, 1}, color};
        const Vertex bottomRight{nodeToWorld.apply(centre + right - up), {1, 1}, color};
        const Vertex topLeft{nodeToWorld.apply(centre - right + up), {0, 0}, color};
        const Vertex topRight{nodeToWorld.apply(centre + right + up), {1, 0}, color};
        vertices.insert(vertices.end(),
                        {bottomLeft, bottomRight, topLeft, topLeft, bottomRight, topRight});
    }
    renderer.drawTriangles(texture.get(), vertices.data(), vertices.size(), config.blend);
}

}  // namespace engine
