#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

// One live GL context as the GPU renderer sees it: its entry points. Shared by the renderer
// and watched (weakly) by the textures uploaded into it, so that a texture freed after its
// context was lost or replaced touches no GL at all.
struct GlDevice {
    GlFunctions gl;
    // Textures whose engine texture has gone: deleted when the renderer next starts a frame,
    // with this context current (another context may be current when a texture goes).
    std::vector<GLuint> unusedTextures;

    void deleteUnusedTextures();

    // Null with `why` set when an entry point is missing.
    static std::shared_ptr<GlDevice> open(const GlLoader& loader, std::string& why);
};

}  // namespace engine::gpu
