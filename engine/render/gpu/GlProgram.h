#pragma once

#include <string>

#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

// Where the vertex attributes of every program go.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kClamp = 2, kColor = 3 };

// The one shader pair the renderer draws with: positions in frame pixels, a premultiplied
// texel (sampling clamped to the rectangle the shape may read) times the premultiplied vertex
// colour. The mask variant writes no colour and discards fragments at or below the threshold.
class GlProgram {
public:
    // False with `why` set when the shaders do not build.
    bool build(const GlFunctions& gl, bool mask, std::string& why);
    void release(const GlFunctions& gl);

    // Makes it current for a target of that many pixels.
    void use(const GlFunctions& gl, float frameWidth, float frameHeight) const;
    // Fragments whose alpha is at or below this are discarded (mask variant only).
    void setThreshold(const GlFunctions& gl, float alpha) const;

private:
    GLuint program = 0;
    GLint frameSize = -1;
    GLint threshold = -1;
    GLint sampler = -1;
};

}  // namespace engine::gpu
