#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One frame's drawing kept as a list, for partial redraws: the software renderer records a frame
// into one, draws it when the frame ends, and compares it with the frame before to find the
// parts of the picture that can have changed. A list holds its textures until `releaseTextures`.
// Internal to SoftwareRenderer.
class DrawList {
public:
    struct Command {
        enum class Kind : std::uint8_t { Triangles, BeginMask, EndMask, PopStencil };
        Kind kind = Kind::Triangles;
        RefPtr<Texture2D> texture;
        std::uint64_t textureContent = 0;
        bool smooth = true;
        BlendMode blend = BlendMode::Normal;
        raster::PixelRect clip;
        std::size_t first = 0, count = 0;  // of the list's vertices
        raster::PixelRect bounds;          // every pixel the command can touch
        bool inverted = false;
        float threshold = 0;
    };

    void clear();
    // Vertices in framebuffer pixels and texels, `count` a multiple of 3.
    void addTriangles(const Texture2D* texture, BlendMode blend, const raster::PixelRect& clip,
                      const raster::Vertex* vertices, std::size_t count);
    void addBeginMask();
    void addEndMask(bool inverted, float threshold);
    void addPopStencil();
    void releaseTextures();

    const std::vector<Command>& getCommands() const { return commands; }
    const raster::Vertex* getVertices(const Command& command) const {
        return vertices.data() + command.first;
    }

    // The parts of `frame` where this list's picture and `earlier`'s can differ, as a few
    // rectangles of whole 32-pixel tiles (not overlapping); the whole frame when a stencil step
    // changed.
    std::vector<raster::PixelRect> changedSince(const DrawList& earlier,
                                                const raster::PixelRect& frame) const;

private:
    static bool sameLook(const Command& a, const Command& b);
    bool same(const Command& mine, const DrawList& other, const Command& theirs) const;
    void addChangedShapes(const DrawList& earlier, const Command& before, const Command& now,
                          std::vector<raster::PixelRect>& rects) const;

    std::vector<Command> commands;
    std::vector<raster::Vertex> vertices;
};

}  // namespace engine
