/*
 * Turns a particle file's key-value map into an emitter configuration. The whole map is first
 * checked for non-finite numbers, then tables that pair file keys with member pointers fill the
 * plain numbers, colours and points, and the fields with their own defaults, limits or choices
 * follow one by one. The work is done on a local object that replaces the caller's only at the
 * end, so a rejected file leaves the caller's configuration as it was.
 */
#include "engine/particles/ParticleEmitterConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr int kBlendOne = 1;  // the destination factor that makes a blend additive
// A file may ask for any count; more than this would only exhaust memory.
constexpr int kMaxParticles = 10000;

using Config = ParticleEmitterConfig;

// The plain numbers of a file and the fields they fill; a missing one reads as 0.
struct NumberKey {
    const char* key;
    // A pointer to member: it names a field without an object, and the loop in fromValueMap()
    // applies it to the configuration being filled.
    float Config::*field;
};
// A new plain number needs only a row here. Duration, lifespan and emission rate are absent
// because their values are adjusted after reading.
constexpr NumberKey kNumberKeys[] = {
    {"angle", &Config::angle},
    {"angleVariance", &Config::angleVariance},
    {"startParticleSize", &Config::startSize},
    {"startParticleSizeVariance", &Config::startSizeVariance},
    {"finishParticleSize", &Config::endSize},
    {"finishParticleSizeVariance", &Config::endSizeVariance},
    {"rotationStart", &Config::startSpin},
    {"rotationStartVariance", &Config::startSpinVariance},
    {"rotationEnd", &Config::endSpin},
    {"rotationEndVariance", &Config::endSpinVariance},
    {"speed", &Config::speed},
    {"speedVariance", &Config::speedVariance},
    {"radialAcceleration", &Config::radialAcceleration},
    {"radialAccelVariance", &Config::radialAccelerationVariance},
    {"tangentialAcceleration", &Config::tangentialAcceleration},
    {"tangentialAccelVariance", &Config::tangentialAccelerationVariance},
    // The file's "maxRadius" is where a particle starts and "minRadius" where it ends.
    {"maxRadius", &Config::startRadius},
    {"maxRadiusVariance", &Config::startRadiusVariance},
    {"minRadius", &Config::endRadius},
    {"minRadiusVariance", &Config::endRadiusVariance},
    {"rotatePerSecond", &Config::rotatePerSecond},
    {"rotatePerSecondVariance", &Config::rotatePerSecondVariance},
    {"particleLifespanVariance", &Config::lifeVariance},
};

// Colours are four numbers "<prefix>Red", "<prefix>Green", "<prefix>Blue", "<prefix>Alpha".
struct ColorKey {
    const char* prefix;
    Color4F Config::*field;
};
constexpr ColorKey kColorKeys[] = {
    {"startColor", &Config::startColor},
    {"startColorVariance", &Config::startColorVariance},
    {"finishColor", &Config::endColor},
    {"finishColorVariance", &Config::endColorVariance},
};

// Points are two numbers "<prefix>x" and "<prefix>y".
struct PointKey {
    // The suffix is lower case and joined directly, so the x coordinate is read from
    // "sourcePositionx".
    const char* prefix;
    Vec2 Config::*field;
};
constexpr PointKey kPointKeys[] = {
    {"sourcePosition", &Config::sourcePosition},
    {"sourcePositionVariance", &Config::positionVariance},
    {"gravity", &Config::gravity},
};

// The fallback covers a missing key and is also passed to asFloat() for a key that is present.
float number(const ValueMap& map, const std::string& key, float fallback = 0) {
    auto found = map.find(key);
    return found == map.end() ? fallback : found->second.asFloat(fallback);
}

// A missing key reads as an empty string.
std::string text(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

}  // namespace

// `name` serves only the error lines. Returns false after logging one of them.
bool ParticleEmitterConfig::fromValueMap(const ValueMap& map, const std::string& name,
                                         ParticleEmitterConfig& out) {
    // An infinite or undefined number would poison every particle it touches.
    for (const auto& [key, value] : map) {
        // Strings are included because number() reads them as numbers too; the two texture keys
        // are exempt since they are read as text.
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
    // A missing key reads as 0 and is refused here, as is 0.5. Written as a negation so that NaN
    // would fail as well.
    if (!(total >= 1)) {
        logError("ParticleSystem: '%s' has no \"maxParticles\" above 0", name.c_str());
        return false;
    }
    // The limit is applied as a float, so a huge count never reaches the int conversion: 1e9
    // becomes 10000, and 2.9 becomes 2.
    config.totalParticles = static_cast<int>(std::min<float>(total, kMaxParticles));
    for (const NumberKey& entry : kNumberKeys) {
        config.*entry.field = number(map, entry.key);
    }
    for (const ColorKey& entry : kColorKeys) {
        const std::string prefix = entry.prefix;
        // In the order red, green, blue, alpha. A missing channel becomes 0, not the 1 that
        // Color4F starts with.
        config.*entry.field = {number(map, prefix + "Red"), number(map, prefix + "Green"),
                               number(map, prefix + "Blue"), number(map, prefix + "Alpha")};
    }
    for (const PointKey& entry : kPointKeys) {
        const std::string prefix = entry.prefix;
        config.*entry.field = Vec2(number(map, prefix + "x"), number(map, prefix + "y"));
    }
    config.duration = number(map, "duration", kDurationInfinity);
    // Any negative duration is folded into the one constant, which a missing key gets too; an
    // explicit 0 stays 0.
    if (config.duration < 0) {
        config.duration = kDurationInfinity;
    }
    // The cast drops fractions, and a missing key reads as 0, so anything but the additive factor
    // gives normal blending.
    config.blend = static_cast<int>(number(map, "blendFuncDestination")) == kBlendOne
                       ? BlendMode::Additive
                       : BlendMode::Normal;
    // Only 2 selects grouped particles; every other number, and a missing key, means free ones.
    // The emitter type below likewise falls back to gravity unless it is 1.
    config.positionType = static_cast<int>(number(map, "positionType")) == 2 ? PositionType::Grouped
                                                                             : PositionType::Free;
    config.mode = static_cast<int>(number(map, "emitterType")) == 1 ? Mode::Radius : Mode::Gravity;
    auto rotationIsDir = map.find("rotationIsDir");
    config.rotationIsDirection = rotationIsDir != map.end() && rotationIsDir->second.asBool();
    // Set before the emission rate, which divides by it; a negative lifespan counts as 0.
    config.life = std::max(0.0f, number(map, "particleLifespan"));
    // Without an explicit rate the emitter keeps the pool full: one life's worth of particles.
    const float rate = number(map, "emissionRate", -1);
    // An explicit 0 is kept, while a negative rate is treated like a missing one.
    if (rate >= 0) {
        config.emissionRate = rate;
    } else if (config.life > 0) {
        // Uses the count after the limit: 500 particles living 2 seconds give 250 per second, and
        // a file asking for 20000 with a life of 4 gives 10000 / 4 = 2500.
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
