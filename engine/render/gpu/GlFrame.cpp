/*
 * Builds an offscreen framebuffer with colour and stencil storage, and rebuilds it only when its
 * size changes. A zero framebuffer name means there is nothing to draw into, so resize has to
 * succeed before bind is useful.
 */
#include "engine/render/gpu/GlFrame.h"

namespace engine::gpu {

bool GlFrame::resize(const GlFunctions& gl, int newWidth, int newHeight) {
    if (framebuffer != 0 && newWidth == width && newHeight == height) {
        return true;
    }
    // Storage is never resized in place: the old objects go first, so their names are not lost
    // when the new ones overwrite them.
    release(gl);
    width = newWidth;
    height = newHeight;
    gl.GenTextures(1, &colour);
    gl.BindTexture(GL_TEXTURE_2D, colour);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Filtered when shown in a window of another size.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.GenRenderbuffers(1, &stencil);
    gl.BindRenderbuffer(GL_RENDERBUFFER, stencil);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Also zeroes the size and the names, so the next resize tries again instead of taking the
        // early return.
        release(gl);
        return false;
    }
    return true;
}

void GlFrame::release(const GlFunctions& gl) {
    if (framebuffer != 0) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.DeleteFramebuffers(1, &framebuffer);
    }
    if (stencil != 0) {
        gl.DeleteRenderbuffers(1, &stencil);
    }
    if (colour != 0) {
        gl.DeleteTextures(1, &colour);
    }
    forget();
}

// Makes no GL call, since the names mean nothing once their context is gone.
void GlFrame::forget() {
    framebuffer = colour = stencil = 0;
    width = height = 0;
}

void GlFrame::bind(const GlFunctions& gl) const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport is not part of a framebuffer object, so it is set with each bind.
    gl.Viewport(0, 0, width, height);
}

}  // namespace engine::gpu
