#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

// One corner as the shaders take it: frame pixels, texture coordinates (0 … 1), the rectangle
// of texture coordinates sampling is kept within, premultiplied RGBA bytes.
struct GpuVertex {
    float x, y;
    float u, v;
    float clamp[4];
    std::uint32_t color;
};

// What triangles must share to go out in one draw call.
struct BatchKey {
    GLuint texture = 0;
    BlendMode blend = BlendMode::Normal;
    raster::PixelRect clip;

    bool operator==(const BatchKey& o) const;
};

// The triangles of one stretch of drawing (until a stencil step or the frame's end), gathered
// into as few draw calls as the picture allows. Shapes join the latest batch with their key
// unless a batch opened after it overlaps them: the pixels they cover are then drawn by nothing
// in between, so drawing them earlier changes no pixel. So the board's tiles of three pictures
// taking turns row by row go out in three calls, not one a row.
class GlBatches {
public:
    struct Batch {
        RefPtr<Texture2D> texture;  // held until drawn
        BatchKey key;
        std::size_t first = 0, count = 0;
    };

    void add(const Texture2D* texture, const BatchKey& key, const std::vector<GpuVertex>& shapes);
    bool isEmpty() const { return open.empty(); }
    void clear();

    // The batches in drawing order, their vertices laid out one after another.
    const std::vector<Batch>& arrange();
    const std::vector<GpuVertex>& getVertices() const { return arranged; }

private:
    // A run of `collected` that belongs to one batch; a batch's runs are chained through `next`
    // in one list for the whole stretch, which keeps its memory from frame to frame.
    struct Run {
        std::size_t first, count, next;
    };
    static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
    struct Open {
        Batch batch;
        float x0, y0, x1, y1;  // the bounds of its shapes, in frame pixels
        std::size_t firstRun = kNoRun, lastRun = kNoRun;
    };
    // How far back a shape may look for its batch; farther ones rarely pay for the looking.
    static constexpr std::size_t kLookBack = 32;

    std::vector<Open> open;
    std::vector<Run> runs;
    std::vector<GpuVertex> collected;
    std::vector<GpuVertex> arranged;
    std::vector<Batch> batches;
};

}  // namespace engine::gpu
