#include "engine/render/gpu/GlTexture.h"

namespace engine::gpu {

std::size_t GlTexture::uploads = 0;

GLuint GlTexture::prepare(const std::shared_ptr<GlDevice>& device, const Texture2D& texture) {
    const GlFunctions& gl = device->gl;
    auto* copy = dynamic_cast<GlTexture*>(texture.getUpload());
    if (copy == nullptr || copy->device.lock() != device) {
        GLuint name = 0;
        gl.GenTextures(1, &name);
        gl.BindTexture(GL_TEXTURE_2D, name);
        // Texels are premultiplied words with red in the lowest byte: RGBA bytes as they lie.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.getPixelsWide(), texture.getPixelsHigh(),
                      0, GL_RGBA, GL_UNSIGNED_BYTE, texture.getTexels());
        // Pictures of any size: no mipmaps, edges clamped (the shader clamps to the frame).
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::unique_ptr<GlTexture> made(new GlTexture(device, name));
        made->smooth = !texture.isAntiAliased();  // so the filter is set below
        copy = made.get();
        texture.setUpload(std::move(made));
        ++uploads;
    }
    if (copy->smooth != texture.isAntiAliased()) {
        gl.BindTexture(GL_TEXTURE_2D, copy->name);
        copy->smooth = texture.isAntiAliased();
        GLint filter = copy->smooth ? GL_LINEAR : GL_NEAREST;
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    return copy->name;
}

GlTexture::~GlTexture() {
    if (std::shared_ptr<GlDevice> live = device.lock()) {
        live->unusedTextures.push_back(name);
    }
}

}  // namespace engine::gpu
