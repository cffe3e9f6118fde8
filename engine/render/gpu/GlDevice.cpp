/*
 * Loads a context's entry points and deletes, in one batch, the GL textures queued by destroyed
 * GlTexture objects.
 */
#include "engine/render/gpu/GlDevice.h"

namespace engine::gpu {

std::shared_ptr<GlDevice> GlDevice::open(const GlLoader& loader, std::string& why) {
    auto device = std::make_shared<GlDevice>();
    std::string missing;
    if (!device->gl.load(loader, missing)) {
        why = "the GL context has no " + missing;
        return nullptr;
    }
    return device;
}

void GlDevice::deleteUnusedTextures() {
    if (!unusedTextures.empty()) {
        gl.DeleteTextures(static_cast<GLsizei>(unusedTextures.size()), unusedTextures.data());
        // Emptied because GL may reuse these names for new textures.
        unusedTextures.clear();
    }
}

}  // namespace engine::gpu
