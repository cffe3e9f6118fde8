#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleEmitterConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// An emitter and the particles it has made, drawn as one batch of textured quads centred on
// the node's origin. Each frame (the scheduler's dt while the node is running) it emits at its
// rate until its duration is over (never, for a duration of −1), ages and moves its particles
// in gravity or radius mode, and, when told to, removes itself from its parent once it has
// stopped and the last particle has died. Random spreads come from
// engine::platform::standardRandom, so a seeded run repeats. Main thread only.
class ParticleSystem : public Node {
public:
    // Reads a particle-designer property list through FileUtils; its texture is the file named
    // in it (beside the list, or by its own path) or else the picture embedded in it. Null (one
    // error line) when the list is missing or unusable. The node is placed at the list's source
    // position.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleEmitterConfig& config,
                                            Texture2D* texture);

    using Node::init;
    bool init(const std::string& plistFile);
    bool init(const ParticleEmitterConfig& config, Texture2D* texture);

    const ParticleEmitterConfig& getConfig() const { return config; }
    // Takes effect for the particles born from now on; the pool shrinks at once when smaller.
    void setConfig(const ParticleEmitterConfig& value);
    void setStartColor(const Color4F& color) { config.startColor = color; }
    void setStartColorVar(const Color4F& color) { config.startColorVariance = color; }
    void setEndColor(const Color4F& color) { config.endColor = color; }
    void setEndColorVar(const Color4F& color) { config.endColorVariance = color; }
    void setDuration(float seconds) { config.duration = seconds; }
    void setEmissionRate(float perSecond) { config.emissionRate = perSecond; }
    void setPositionType(ParticleEmitterConfig::PositionType type) { config.positionType = type; }
    void setBlendMode(BlendMode mode) { config.blend = mode; }

    Texture2D* getTexture() const { return texture.get(); }
    void setTexture(Texture2D* value);

    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { autoRemoveOnFinish = value; }

    // Emitting, and not yet past its duration.
    bool isActive() const { return active; }
    // Stops emitting; living particles play out.
    void stopSystem();
    // Kills every particle and starts emitting again from time 0.
    void resetSystem();
    std::size_t getParticleCount() const { return particles.size(); }
    bool isFull() const { return static_cast<int>(particles.size()) >= config.totalParticles; }
    double getElapsed() const { return elapsed; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld,
              std::uint8_t displayedOpacity) override;

private:
    struct Particle {
        Vec2 position;     // relative to the emitter at birth
        Vec2 birthOrigin;  // world position of the emitter at birth (free particles)
        Color4F color;
        Color4F colorDelta;
        float size = 0;
        float sizeDelta = 0;
        float rotation = 0;
        float rotationDelta = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        // Radius mode.
        float angle = 0;  // radians
        float angleDelta = 0;
        float radius = 0;
        float radiusDelta = 0;
    };

    void addParticle(const Vec2& origin);
    void advance(Particle& particle, float dt) const;

    ParticleEmitterConfig config;
    RefPtr<Texture2D> texture;
    std::vector<Particle> particles;
    std::vector<Vertex> vertices;
    bool active = true;
    bool autoRemoveOnFinish = false;
    double elapsed = 0;
    double emitCounter = 0;
};

}  // namespace engine
