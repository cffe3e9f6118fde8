#pragma once

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/render/gpu/GlDevice.h"

namespace engine::gpu {

// A texture's texels in video memory, attached to its engine texture (Texture2D::setUpload):
// uploaded the first time the texture is drawn and let go of with it (deleted as the next frame
// starts, see GlDevice), unless the context it lives in is gone by then.
class GlTexture : public TextureUpload {
public:
    // The GL texture of `texture` in `device`, uploading it first if it has none there yet,
    // with its filtering as the texture asks now. May change the texture bound to unit 0.
    static GLuint prepare(const std::shared_ptr<GlDevice>& device, const Texture2D& texture);

    ~GlTexture() override;

    GLuint getName() const { return name; }
    // How many uploads this process has made, to see that a texture goes up once.
    static std::size_t getUploads() { return uploads; }

private:
    GlTexture(const std::shared_ptr<GlDevice>& device, GLuint name) : device(device), name(name) {}

    std::weak_ptr<GlDevice> device;
    GLuint name = 0;
    bool smooth = true;
    static std::size_t uploads;
};

}  // namespace engine::gpu
