#include "engine/particles/ParticleEmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kBlendOne = 1;  // the destination factor that makes a blend additive
// A file may ask for any count; more than this would only exhaust memory.
constexpr int kMaxParticles = 10000;

float number(const ValueMap& map, const char* key, float fallback = 0) {
    auto found = map.find(key);
    return found == map.end() ? fallback : found->second.asFloat(fallback);
}

Color4F color(const ValueMap& map, const std::string& prefix) {
    return {number(map, (prefix + "Red").c_str()), number(map, (prefix + "Green").c_str()),
            number(map, (prefix + "Blue").c_str()), number(map, (prefix + "Alpha").c_str())};
}

std::string text(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

bool ParticleEmitterConfig::fromValueMap(const ValueMap& map, const std::string& name,
                                         ParticleEmitterConfig& out) {
    // An infinite or undefined number would poison every particle it touches.
    for (const auto& [key, value] : map) {
        bool numeric = value.getType() == Value::Type::Integer ||
                       value.getType() == Value::Type::Real ||
                       (value.getType() == Value::Type::String && key != "textureFileName" &&
                        key != "textureImageData");
        if (numeric && !std::isfinite(value.asDouble(0))) {
            logError("ParticleSystem: '%s' has \"%s\" that is not a finite number", name.c_str(),
                     key.c_str());
            return false;
        }
    }
    ParticleEmitterConfig config;
    const float total = number(map, "maxParticles");
    if (!(total >= 1)) {
        logError("ParticleSystem: '%s' has no \"maxParticles\" above 0", name.c_str());
        return false;
    }
    config.totalParticles = static_cast<int>(std::min<float>(total, kMaxParticles));
    config.angle = number(map, "angle");
    config.angleVariance = number(map, "angleVariance");
    config.duration = number(map, "duration", kDurationInfinity);
    if (config.duration < 0) {
        config.duration = kDurationInfinity;
    }
    config.blend = static_cast<int>(number(map, "blendFuncDestination")) == kBlendOne
                       ? BlendMode::Additive
                       : BlendMode::Normal;
    config.startColor = color(map, "startColor");
    config.startColorVariance = color(map, "startColorVariance");
    config.endColor = color(map, "finishColor");
    config.endColorVariance = color(map, "finishColorVariance");
    config.startSize = number(map, "startParticleSize");
    config.startSizeVariance = number(map, "startParticleSizeVariance");
    config.endSize = number(map, "finishParticleSize");
    config.endSizeVariance = number(map, "finishParticleSizeVariance");
    config.sourcePosition = Vec2(number(map, "sourcePositionx"), number(map, "sourcePositiony"));
    config.positionVariance =
        Vec2(number(map, "sourcePositionVariancex"), number(map, "sourcePositionVariancey"));
    config.startSpin = number(map, "rotationStart");
    config.startSpinVariance = number(map, "rotationStartVariance");
    config.endSpin = number(map, "rotationEnd");
    config.endSpinVariance = number(map, "rotationEndVariance");
    config.positionType = static_cast<int>(number(map, "positionType")) == 2 ? PositionType::Grouped
                                                                             : PositionType::Free;

    config.mode = static_cast<int>(number(map, "emitterType")) == 1 ? Mode::Radius : Mode::Gravity;
    config.gravity = Vec2(number(map, "gravityx"), number(map, "gravityy"));
    config.speed = number(map, "speed");
    config.speedVariance = number(map, "speedVariance");
    config.radialAcceleration = number(map, "radialAcceleration");
    config.radialAccelerationVariance = number(map, "radialAccelVariance");
    config.tangentialAcceleration = number(map, "tangentialAcceleration");
    config.tangentialAccelerationVariance = number(map, "tangentialAccelVariance");
    auto rotationIsDir = map.find("rotationIsDir");
    config.rotationIsDirection = rotationIsDir != map.end() && rotationIsDir->second.asBool();
    // The file's "maxRadius" is where a particle starts and "minRadius" where it ends.
    config.startRadius = number(map, "maxRadius");
    config.startRadiusVariance = number(map, "maxRadiusVariance");
    config.endRadius = number(map, "minRadius");
    config.endRadiusVariance = number(map, "minRadiusVariance");
    config.rotatePerSecond = number(map, "rotatePerSecond");
    config.rotatePerSecondVariance = number(map, "rotatePerSecondVariance");

    config.life = std::max(0.0f, number(map, "particleLifespan"));
    config.lifeVariance = number(map, "particleLifespanVariance");
    // Without an explicit rate the emitter keeps the pool full: one life's worth of particles.
    const float rate = number(map, "emissionRate", -1);
    if (rate >= 0) {
        config.emissionRate = rate;
    } else if (config.life > 0) {
        config.emissionRate = config.totalParticles / config.life;
    } else {
        config.emissionRate = 0;
    }
    config.textureFileName = text(map, "textureFileName");
    config.textureImageData = text(map, "textureImageData");
    out = std::move(config);
    return true;
}

}  // namespace engine
