#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FrameMapping.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gpu/GlBatches.h"
#include "engine/render/gpu/GlFrame.h"
#include "engine/render/gpu/GlFunctions.h"
#include "engine/render/gpu/GlProgram.h"

namespace engine {

class Image;

namespace gpu {
struct GlDevice;
}

// Draws on the GPU through OpenGL ES 2.0, into a frame of its own in video memory (the
// director's frame size, premultiplied alpha, show-all bars black) that `present` then shows in
// the context's window, filtered to the window's size. It covers the very pixels the software
// renderer covers (both map points to pixels through raster::FrameMapping, and sampling is
// clamped to the same texel rectangles), so pictures agree to a level or two per channel.
//
// Triangles with the same texture, blend mode and clip go out in one draw call (gpu::GlBatches);
// clip rectangles are scissor boxes, stencils count their nesting level in the stencil buffer.
// Textures are uploaded the first time they are drawn and freed with their engine texture.
// When the context is lost (a phone in the background) `contextLost` forgets every GL object
// and `start` on the new context builds them again, textures included, as they are drawn.
// Main thread only, with the context current.
class GpuRenderer : public Renderer {
public:
    GpuRenderer();
    ~GpuRenderer() override;
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Starts drawing in the context current on this thread; false with `why` set when it
    // cannot (missing entry points, shaders that do not build).
    bool start(const gpu::GlLoader& loader, std::string& why);
    // The context is gone: every GL object of it is forgotten without a GL call.
    void contextLost();
    bool isStarted() const { return device != nullptr; }

    void setClearColor(Color4B color) { clearColor = color; }

    // Bars black, the viewport the clear colour; clip and stencil stacks empty.
    void beginFrame(const FrameView& view) override;
    // Logs pushes left without their pop and drops them.
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t count,
                       BlendMode blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void beginStencilMask() override;
    // A threshold of 1 or more keeps every pixel the mask draws, whatever its alpha.
    void endStencilMask(bool inverted, float alphaThreshold) override;
    void popStencil() override;

    // Draws the last frame into the context's own framebuffer at `width` × `height` pixels
    // (the caller swaps it onto the screen).
    void present(int width, int height);
    // The last frame read back as a straight-alpha picture, rows from the top.
    Image toImage();
    // Waits until the GPU has drawn everything asked of it (for timing a frame).
    void finish();

    int getWidth() const { return frame.getWidth(); }
    int getHeight() const { return frame.getHeight(); }
    std::uint64_t getFramesDrawn() const { return framesDrawn; }
    // Draw calls the last frame made (stencil steps included).
    std::size_t getDrawCalls() const { return drawCalls; }

private:
    // The corners of `count` converted vertices, with the rectangle each shape samples within.
    void makeShapes(const raster::Vertex* v, std::size_t count, float texelsWide, float texelsHigh);
    // Draws the batches collected so far with `program` and empties them.
    void drawBatches(const gpu::GlProgram& program);
    void flush();
    void bindVertices(const void* data, std::size_t bytes);
    // One quad over the whole frame through the stencil only, changing it by `op` where the
    // stencil equals `level`.
    void coverStencil(GLenum op, int level);
    void useStencilLevel();
    raster::PixelRect currentClip() const;
    void dropFrameState();

    std::shared_ptr<gpu::GlDevice> device;
    gpu::GlProgram drawProgram;
    gpu::GlProgram maskProgram;
    gpu::GlFrame frame;
    GLuint vertexBuffer = 0;
    GLuint white = 0;  // the texture of solid shapes
    Color4B clearColor{0, 0, 0, 255};
    raster::FrameMapping mapping;

    gpu::GlBatches batches;
    std::vector<gpu::GpuVertex> shapes;
    std::vector<raster::PixelRect> clips;
    bool maskOpen = false;
    int stencilDepth = 0;
    std::vector<raster::Vertex> converted;
    std::size_t drawCalls = 0;
    std::size_t callsThisFrame = 0;
    std::uint64_t framesDrawn = 0;
    bool inFrame = false;
};

}  // namespace engine
