#pragma once

#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

// The GPU renderer's frame: an RGBA colour texture with an 8-bit stencil, as one framebuffer
// object, the director's frame size.
class GlFrame {
public:
    // Remakes the buffers when the size changes; false when the driver refuses them.
    bool resize(const GlFunctions& gl, int width, int height);
    void release(const GlFunctions& gl);
    // Forgets the buffers of a lost context.
    void forget();

    void bind(const GlFunctions& gl) const;
    GLuint getTexture() const { return colour; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint stencil = 0;
    int width = 0;
    int height = 0;
};

}  // namespace engine::gpu
