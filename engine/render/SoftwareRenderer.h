#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameMapping.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"

namespace engine {

class Image;

// Draws into an RGBA framebuffer in memory, the frame size in pixels; the same pixels become a
// headless screenshot or are shown in the desktop window, so both look alike to the pixel.
// By default each frame takes the frame size and viewport of the view it is begun with (the
// director's; show-all bars stay black); setting a frame size or viewport by hand stops that
// (for tests of the renderer alone).
// The director brackets each frame's drawing with `beginFrame` / `endFrame`. Main thread only.
//
// With partial redraws on (the desktop window) a frame is recorded and drawn when it ends, and
// only where it can differ from the frame before; the other pixels stay as they are, which gives
// the very picture a whole redraw would, since no pixel depends on how much of the frame is
// drawn. Textures must then live until `endFrame` (the nodes drawing them keep them).
class SoftwareRenderer : public Renderer {
public:
    void setPartialRedraws(bool on);
    // The parts of the framebuffer the last frame changed (the whole frame without partial
    // redraws, or when the size, viewport or clear colour changed), for a window that copies
    // only those.
    const std::vector<raster::PixelRect>& getChangedRects() const { return changed; }

    // Reallocates (and blackens) the framebuffer when the size changes.
    void setFrameSize(int width, int height);
    // Design point (x, y) lands on the frame pixel (origin.x + x·scaleX, maxY − y·scaleY), with
    // the viewport in frame pixels (origin at the top left, y down). Nothing is drawn outside it.
    void setViewport(const Rect& viewportInPixels, float scaleX, float scaleY);
    const Rect& getViewport() const { return viewport; }
    void setClearColor(Color4B color) { clearColor = color; }

    // Bars black, the viewport the clear colour; clip and stencil stacks empty.
    void beginFrame(const FrameView& view) override;
    // Logs pushes left without their pop and drops them.
    void endFrame() override;

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t count,
                       BlendMode blend) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    // A threshold of 1 or more keeps every pixel the mask draws, whatever its alpha.
    void beginStencilMask() override;
    void endStencilMask(bool inverted, float alphaThreshold) override;
    void popStencil() override;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // Premultiplied words (see PixelFormat.h), rows from the top.
    const std::uint32_t* getPixels() const { return pixels.get(); }
    // Straight-alpha colour of the pixel x from the left, y from the top.
    Color4B getPixel(int x, int y) const;
    // The frame as a straight-alpha picture.
    Image toImage() const;
    std::size_t getTrianglesDrawn() const { return trianglesDrawn; }
    // Frames completed so far, so a window can tell whether there is something new to show.
    std::uint64_t getFramesDrawn() const { return framesDrawn; }

private:
    // What the whole picture depends on besides the drawing.
    struct Look {
        int width = 0, height = 0;
        raster::PixelRect viewport;
        std::uint32_t clear = 0;
        bool operator==(const Look& o) const;
    };

    raster::Target target(const raster::PixelRect& clip);
    raster::PixelRect currentClip() const;
    void resize(int newWidth, int newHeight);
    void applyViewport(const Rect& viewportInPixels, float scaleX, float scaleY);
    // The pixel work, the same for a frame drawn at once and a recorded one; `region` bounds
    // what may be touched.
    void clearRegion(const raster::PixelRect& region);
    void drawNow(const Texture2D* texture, const raster::Vertex* v, std::size_t count,
                 BlendMode blend, const raster::PixelRect& clip);
    void beginMaskNow();
    void endMaskNow(bool inverted, float alphaThreshold, const raster::PixelRect& region);
    void popStencilNow();
    void dropStencils();
    void drawRecorded(const raster::PixelRect& region);

    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
    bool followsView = true;
    Color4B clearColor{0, 0, 0, 255};
    Rect viewport;
    raster::FrameMapping mapping;
    std::vector<raster::PixelRect> clips;
    // What the calls of this frame have opened, to refuse unmatched ones.
    bool maskOpen = false;
    std::size_t stencilDepth = 0;
    // Each level holds the combined mask of every stencil pushed so far (1 = may draw).
    std::vector<std::vector<std::uint8_t>> stencils;
    std::vector<std::vector<std::uint8_t>> spareStencils;
    bool writingMask = false;
    std::vector<std::uint16_t> mask;
    raster::PixelRect maskBounds;
    std::size_t trianglesDrawn = 0;
    std::uint64_t framesDrawn = 0;

    bool partialRedraws = false;
    DrawList recording;
    DrawList previous;
    Look previousLook;
    bool previousValid = false;
    std::vector<raster::Vertex> converted;
    std::vector<raster::PixelRect> changed;
};

}  // namespace engine
