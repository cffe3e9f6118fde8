#pragma once

#include <string>

#include "engine/files/Value.h"
#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// What an emitter makes: every parameter of a particle effect, with the variances that spread
// each particle's start values (a value v with variance w gives v + w·r, r uniform in −1 … 1).
// Angles are in degrees, counter-clockwise from the x axis; times in seconds; sizes, positions,
// speeds and accelerations in points (per second, per second squared).
struct ParticleEmitterConfig {
    enum class Mode { Gravity, Radius };
    // Free: particles stay where they were born in the world when the emitter moves;
    // Grouped: they move with it.
    enum class PositionType { Free, Grouped };

    // A finish size of this value keeps each particle at its start size.
    static constexpr float kStartSizeEqualToEndSize = -1;
    // A duration of this value emits until stopped.
    static constexpr float kDurationInfinity = -1;

    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    int totalParticles = 0;
    float duration = kDurationInfinity;
    float emissionRate = 0;  // particles per second
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float endSize = kStartSizeEqualToEndSize, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0;  // degrees, clockwise on screen
    float endSpin = 0, endSpinVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition;  // where the emitter node is placed when made from a file
    Vec2 positionVariance;
    BlendMode blend = BlendMode::Normal;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    bool rotationIsDirection = false;

    // Radius mode: particles circle the emitter while their radius goes from start to end.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    std::string textureFileName;
    std::string textureImageData;  // base64 text (or raw bytes) of a PNG, gzip'd or not

    // Reads the dictionary of a particle-designer property list ("maxParticles", "angle",
    // "emitterType", "startColorRed", ...). A missing number reads as 0 (a missing colour as
    // transparent black), except that a missing "duration" emits until stopped and a missing
    // "emissionRate" keeps the pool full; `name` only labels the error. False (one error line)
    // when the dictionary has no particles to make or a number that is not finite. Pure: any
    // thread may call it.
    static bool fromValueMap(const ValueMap& map, const std::string& name,
                             ParticleEmitterConfig& out);
};

}  // namespace engine
