/*
 * Draws frames with OpenGL into an offscreen frame buffer. Each drawTriangles call is converted to
 * pixel coordinates, cut into shapes and gathered in batches, which reach GL only at a flush.
 * beginFrame clears the buffer and sets the mapping, endFrame flushes what is left, and present or
 * toImage then takes the finished picture. Masks nest as levels in the stencil buffer; batches are
 * drawn under whatever stencil state is set at that moment, so they have to be flushed before the
 * level changes. Without a successful start nothing is drawn.
 */
#include "engine/render/GpuRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/TriangleList.h"
#include "engine/render/gpu/GlDevice.h"
#include "engine/render/gpu/GlTexture.h"

namespace engine {

namespace {

// Whether six corners are two triangles sharing a diagonal (a quad, as sprites and particles
// are): the software renderer then clamps sampling to the quad's texels, not each triangle's.
bool sharesDiagonal(const raster::Vertex* v) {
    // Counts corners of the first triangle that have an exact twin in the second, in position and
    // texel. Corners A B C and B D C share B and C, which makes a quad; three shared corners are
    // the same triangle twice and do not count as one.
    int shared = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 3; j < 6; ++j) {
            if (v[i].x == v[j].x && v[i].y == v[j].y && v[i].u == v[j].u && v[i].v == v[j].v) {
                ++shared;
                break;
            }
        }
    }
    return shared == 2;
}

// Byte i of the word, counted from the lowest, scaled to 0 … 1: 0x80FF0000 with i = 3 gives 128 /
// 255.
float channel(std::uint32_t word, int i) {
    return static_cast<float>((word >> (8 * i)) & 0xFFu) / 255.0f;
}

}  // namespace

GpuRenderer::GpuRenderer() = default;

// GL names are deleted only while there is a device; after contextLost there is nothing left to
// delete. The GL context has to be current here.
GpuRenderer::~GpuRenderer() {
    if (device) {
        const gpu::GlFunctions& gl = device->gl;
        device->deleteUnusedTextures();
        drawProgram.release(gl);
        maskProgram.release(gl);
        frame.release(gl);
        gl.DeleteBuffers(1, &vertexBuffer);
        gl.DeleteTextures(1, &white);
    }
}

// The device is stored last, once programs, buffer and texture exist, so a failed start leaves it
// null and beginFrame opens no frame. It can be called again after a lost context.
bool GpuRenderer::start(const gpu::GlLoader& loader, std::string& why) {
    contextLost();
    std::shared_ptr<gpu::GlDevice> opened = gpu::GlDevice::open(loader, why);
    if (!opened) {
        return false;
    }
    const gpu::GlFunctions& gl = opened->gl;
    if (!drawProgram.build(gl, false, why) || !maskProgram.build(gl, true, why)) {
        drawProgram.release(gl);
        return false;
    }
    gl.GenBuffers(1, &vertexBuffer);
    // A single white texel stands in where there is no texture, so plain triangles go through the
    // same programs and batches as textured ones.
    gl.GenTextures(1, &white);
    gl.BindTexture(GL_TEXTURE_2D, white);
    const std::uint32_t opaqueWhite = 0xFFFFFFFFu;
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &opaqueWhite);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and not sample as white.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    device = std::move(opened);
    return true;
}

void GpuRenderer::contextLost() {
    // The textures watch the device: with it gone they neither delete nor reuse their names.
    device.reset();
    // The names are overwritten, not deleted: they belonged to the lost context, and in a new one
    // the same numbers can name other objects.
    drawProgram = {};
    maskProgram = {};
    frame.forget();
    vertexBuffer = 0;
    white = 0;
    dropFrameState();
}

// Runs at both ends of a frame, so a clip or stencil left pushed cannot carry over into the next
// one.
void GpuRenderer::dropFrameState() {
    batches.clear();
    clips.clear();
    maskOpen = false;
    stencilDepth = 0;
}

// Without a device, a non-empty size or a frame buffer, inFrame stays false: drawing is then
// skipped, but clips and stencil depth are still counted, so pushes and pops keep matching.
void GpuRenderer::beginFrame(const FrameView& view) {
    dropFrameState();
    callsThisFrame = 0;
    inFrame = false;
    if (!device) {
        return;
    }
    const gpu::GlFunctions& gl = device->gl;
    device->deleteUnusedTextures();
    int width = std::max(0, static_cast<int>(std::lround(view.frameSize.width)));
    int height = std::max(0, static_cast<int>(std::lround(view.frameSize.height)));
    if (width == 0 || height == 0 || !frame.resize(gl, width, height)) {
        if (width > 0 && height > 0) {
            logError("GpuRenderer: no %d x %d frame buffer", width, height);
        }
        return;
    }
    mapping = raster::FrameMapping::of(view.viewport, view.scale, view.scale, width, height);
    inFrame = true;
    frame.bind(gl);
    // glClear obeys the scissor and the write masks, and the last frame can have left any of them
    // set. They are reset first so that the clear reaches every pixel and every stencil bit.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.StencilMask(0xFF);
    gl.ClearStencil(0);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const raster::PixelRect& v = mapping.viewportPixels;
    if (!v.isEmpty()) {
        std::uint32_t clear =
            pixel::premultiply(pixel::pack(clearColor.r, clearColor.g, clearColor.b, clearColor.a));
        // The whole buffer is opaque black by now; the scissor limits the second clear to the
        // viewport, so the bars around it stay black. Row 0 is the frame's top in memory, so y0
        // needs no flip.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0);
        gl.ClearColor(channel(clear, 0), channel(clear, 1), channel(clear, 2), channel(clear, 3));
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl.Enable(GL_BLEND);
}

void GpuRenderer::endFrame() {
    if (!clips.empty() || stencilDepth > 0 || maskOpen) {
        logError("GpuRenderer: frame ended with %zu clip rects and %d stencils still pushed",
                 clips.size(), stencilDepth + (maskOpen ? 1 : 0));
    }
    if (inFrame) {
        // Shapes of a mask left open were meant to cut, not to be seen, so they are dropped.
        if (maskOpen) {
            batches.clear();
        }
        flush();
        ++framesDrawn;
    }
    // drawCalls holds the finished frame's total while callsThisFrame counts the next.
    drawCalls = callsThisFrame;
    dropFrameState();
    inFrame = false;
}

// With no clip pushed the viewport is the limit, so drawing stays off the bars around it.
raster::PixelRect GpuRenderer::currentClip() const {
    return clips.empty() ? mapping.viewportPixels : clips.back();
}

void GpuRenderer::drawTriangles(const Texture2D* texture, const Vertex* input, std::size_t count,
                                BlendMode blend) {
    if (input == nullptr || count % 3 != 0) {
        logError("GpuRenderer: drawTriangles needs a multiple of 3 vertices, got %zu", count);
        return;
    }
    if (!inFrame || count == 0) {
        return;
    }
    float texelsWide = texture ? static_cast<float>(texture->getPixelsWide()) : 1;
    float texelsHigh = texture ? static_cast<float>(texture->getPixelsHigh()) : 1;
    // The buffer is a member so that its memory is reused from call to call.
    converted.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        converted[i] = mapping.toPixels(input[i], texelsWide, texelsHigh);
        if (texture == nullptr) {
            // With both texture sizes taken as 1, this is the centre of the white texel.
            converted[i].u = converted[i].v = 0.5f;
        }
    }
    gpu::BatchKey key;
    key.texture = texture ? gpu::GlTexture::prepare(device, *texture) : white;
    key.blend = blend;
    // The clip goes into the key because the batch is drawn later, when the stack may have
    // changed. This is also why pushing or popping a clip needs no flush.
    key.clip = currentClip();
    makeShapes(converted.data(), count, texelsWide, texelsHigh);
    batches.add(texture, key, shapes);
}

// Fills shapes with the corners in 0 … 1 texture coordinates, each carrying the clamp rectangle of
// its whole quad or triangle. The caller must hand them on before the next call clears them.
void GpuRenderer::makeShapes(const raster::Vertex* v, std::size_t count, float texelsWide,
                             float texelsHigh) {
    shapes.clear();
    auto add = [&](const raster::Vertex* shape, int corners) {
        // x1 and y1 lie one past the last texel: in a texture 64 wide, a shape reaching texels 8
        // to 15 has x0 = 8 and x1 = 16, and u is clamped to 8.5 / 64 … 15.5 / 64.
        raster::PixelRect k = raster::texelsReached(shape, corners, static_cast<int>(texelsWide),
                                                    static_cast<int>(texelsHigh));
        // Texel centres of the rectangle's edges: filtering there reads nothing outside it.
        float clamp[4] = {(static_cast<float>(k.x0) + 0.5f) / texelsWide,
                          (static_cast<float>(k.y0) + 0.5f) / texelsHigh,
                          (static_cast<float>(k.x1) - 0.5f) / texelsWide,
                          (static_cast<float>(k.y1) - 0.5f) / texelsHigh};
        for (int i = 0; i < corners; ++i) {
            const raster::Vertex& c = shape[i];
            shapes.push_back({c.x,
                              c.y,
                              c.u / texelsWide,
                              c.v / texelsHigh,
                              {clamp[0], clamp[1], clamp[2], clamp[3]},
                              c.color});
        }
    };
    // Grouped as the software renderer groups them, so both clamp to the same rectangles.
    std::size_t i = 0;
    // Corners are taken six at a time from the start, and six that form no quad become two
    // triangles. Nine corners give one group of six and one triangle; a quad beginning at corner 3
    // is not recognised as one.
    while (i < count) {
        std::size_t group = count - i >= 6 ? 6 : 3;
        if (group == 6 && sharesDiagonal(v + i)) {
            add(v + i, 6);
        } else {
            for (std::size_t first = 0; first < group; first += 3) {
                add(v + i + first, 3);
            }
        }
        i += group;
    }
}

void GpuRenderer::bindVertices(const void* data, std::size_t bytes) {
    const gpu::GlFunctions& gl = device->gl;
    // The buffer must be bound before the pointers are set, as each attribute remembers the buffer
    // bound at that time. BufferData replaces the earlier contents, so one buffer serves every
    // draw.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    using gpu::GpuVertex;
    auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    // GL takes offsets into the bound buffer as pointers.
    auto at = [](std::size_t offset) {
        return reinterpret_cast<const void*>(offset);  // NOLINT(performance-no-int-to-ptr)
    };
    gl.EnableVertexAttribArray(gpu::kPosition);
    gl.EnableVertexAttribArray(gpu::kTexCoord);
    gl.EnableVertexAttribArray(gpu::kClamp);
    gl.EnableVertexAttribArray(gpu::kColor);
    gl.VertexAttribPointer(gpu::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(GpuVertex, x)));
    gl.VertexAttribPointer(gpu::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(GpuVertex, u)));
    gl.VertexAttribPointer(gpu::kClamp, 4, GL_FLOAT, GL_FALSE, stride,
                           at(offsetof(GpuVertex, clamp)));
    // GL_TRUE scales the colour bytes to 0 … 1, so 255 arrives as 1.
    gl.VertexAttribPointer(gpu::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           at(offsetof(GpuVertex, color)));
}

// Draws and then empties the batches under the stencil state and colour mask the caller has set;
// only program, vertices, scissor, texture and blending are chosen here.
void GpuRenderer::drawBatches(const gpu::GlProgram& program) {
    if (batches.isEmpty()) {
        return;
    }
    const gpu::GlFunctions& gl = device->gl;
    const std::vector<gpu::GlBatches::Batch>& arranged = batches.arrange();
    const std::vector<gpu::GpuVertex>& corners = batches.getVertices();
    program.use(gl, static_cast<float>(frame.getWidth()), static_cast<float>(frame.getHeight()));
    // All corners go up in one upload, and each batch draws its own range of them.
    bindVertices(corners.data(), corners.size() * sizeof(gpu::GpuVertex));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_SCISSOR_TEST);
    for (const gpu::GlBatches::Batch& batch : arranged) {
        const raster::PixelRect& c = batch.key.clip;
        if (batch.count == 0 || c.isEmpty()) {
            continue;
        }
        gl.Scissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        gl.BindTexture(GL_TEXTURE_2D, batch.key.texture);
        // Colours are premultiplied, so the source factor is GL_ONE in both modes.
        // Half-transparent red (0.5, 0, 0, 0.5) over blue 1 gives red 0.5 and blue 1 · (1 − 0.5) =
        // 0.5.
        if (batch.key.blend == BlendMode::Additive) {
            gl.BlendFunc(GL_ONE, GL_ONE);
        } else {
            gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first),
                      static_cast<GLsizei>(batch.count));
        ++callsThisFrame;
    }
    batches.clear();
}

// While a mask is open the batches hold its shapes, which endStencilMask draws with the mask
// program; drawing them here would paint them into the picture.
void GpuRenderer::flush() {
    if (inFrame && !maskOpen) {
        drawBatches(drawProgram);
    }
}

void GpuRenderer::pushClipRect(const Rect& worldRect) {
    clips.push_back(mapping.nestedClip(currentClip(), worldRect));
}

void GpuRenderer::popClipRect() {
    if (clips.empty()) {
        logError("GpuRenderer: popClipRect without a pushed clip rect");
        return;
    }
    clips.pop_back();
}

// Returns to normal drawing after a stencil step: colours are written again, the stencil is left
// alone, and only pixels whose value equals the depth pass. At depth 0 nothing is masked, so the
// test is off.
void GpuRenderer::useStencilLevel() {
    const gpu::GlFunctions& gl = device->gl;
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (stencilDepth == 0) {
        gl.Disable(GL_STENCIL_TEST);
    } else {
        gl.Enable(GL_STENCIL_TEST);
        gl.StencilFunc(GL_EQUAL, stencilDepth, 0xFF);
    }
}

// Applies op to every pixel of the frame whose stencil value is level, without touching colours.
// It leaves colour writes off and the stencil test set, so the caller has to set its own state
// afterwards.
void GpuRenderer::coverStencil(GLenum op, int level) {
    const gpu::GlFunctions& gl = device->gl;
    auto w = static_cast<float>(frame.getWidth()), h = static_cast<float>(frame.getHeight());
    gpu::GpuVertex corners[6] = {{0, 0, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu},
                                 {w, 0, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu},
                                 {0, h, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu},
                                 {w, 0, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu},
                                 {w, h, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu},
                                 {0, h, 0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f}, 0xFFFFFFFFu}};
    drawProgram.use(gl, w, h);
    bindVertices(corners, sizeof corners);
    // The last batch's scissor would otherwise limit the change to that clip, leaving wrong levels
    // outside it.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.Enable(GL_STENCIL_TEST);
    gl.StencilFunc(GL_EQUAL, level, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, op);
    gl.BindTexture(GL_TEXTURE_2D, white);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    ++callsThisFrame;
}

void GpuRenderer::beginStencilMask() {
    if (maskOpen) {
        logError("GpuRenderer: beginStencilMask while a mask is being drawn; ignored");
        return;
    }
    // Shapes gathered so far belong to the picture at the present level; left waiting, they would
    // become part of the mask.
    flush();
    // The mask's shapes wait for endStencilMask, which brings the threshold they are cut at.
    maskOpen = true;
}

void GpuRenderer::endStencilMask(bool inverted, float alphaThreshold) {
    if (!maskOpen) {
        logError("GpuRenderer: endStencilMask without beginStencilMask");
        return;
    }
    maskOpen = false;
    if (!inFrame) {
        // The level is counted even though nothing is drawn, so the matching popStencil finds it.
        ++stencilDepth;
        return;
    }
    const gpu::GlFunctions& gl = device->gl;
    int below = stencilDepth;
    int level = stencilDepth + 1;
    // Level n holds where every stencil up to the n-th lets drawing through. A plain mask lifts
    // what it covers from the level below; an inverted one lifts the whole level below and
    // lowers what it covers back.
    if (inverted) {
        coverStencil(GL_INCR, below);
    }
    float least = -1;  // keeps every fragment drawn
    // At 0.5 the floor is 127 and the cut 127.5 / 255: byte 128 passes and 127 does not. Lying
    // halfway between two byte values, the cut is not upset by float rounding. A threshold of 1 or
    // more, or below 0, cuts nothing.
    if (alphaThreshold >= 0 && alphaThreshold < 1) {
        // As the software renderer's mask: alpha bytes above ⌊threshold · 255⌋ count.
        least = (std::floor(alphaThreshold * 255) + 0.5f) / 255;
    }
    maskProgram.use(gl, static_cast<float>(frame.getWidth()),
                    static_cast<float>(frame.getHeight()));
    maskProgram.setThreshold(gl, least);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.Enable(GL_STENCIL_TEST);
    // Testing for equality changes a pixel once even where mask shapes overlap: at depth 0 a plain
    // mask lifts it from 0 to 1, and the next shape no longer finds 0. Pixels hidden by an outer
    // mask hold a lower value and are left as they are.
    gl.StencilFunc(GL_EQUAL, inverted ? level : below, 0xFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, inverted ? GL_DECR : GL_INCR);
    drawBatches(maskProgram);
    // The depth rises even if the mask had no shapes: a plain mask then hides everything until it
    // is popped, an inverted one hides nothing more.
    stencilDepth = level;
    useStencilLevel();
}

void GpuRenderer::popStencil() {
    // An open mask has not raised the depth yet, so popping it only discards its shapes.
    if (maskOpen) {
        maskOpen = false;
        batches.clear();
        return;
    }
    if (stencilDepth == 0) {
        logError("GpuRenderer: popStencil without a pushed stencil");
        return;
    }
    if (inFrame) {
        // The waiting shapes must be drawn while their level still stands. Then pixels at the top
        // level drop by one, at depth 2 from 2 to 1, and lower ones stay, which restores the outer
        // mask.
        flush();
        coverStencil(GL_DECR, stencilDepth);
    }
    --stencilDepth;
    if (inFrame) {
        useStencilLevel();
    }
}

// Stretches the finished frame over a window of the given size. It leaves the window's framebuffer
// bound; beginFrame and toImage bind the frame again.
void GpuRenderer::present(int width, int height) {
    if (!device || frame.getTexture() == 0 || width <= 0 || height <= 0) {
        return;
    }
    const gpu::GlFunctions& gl = device->gl;
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    auto fw = static_cast<float>(frame.getWidth()), fh = static_cast<float>(frame.getHeight());
    // The frame's top row (the first in its memory) goes to the window's top, which in the
    // window's own framebuffer is the last row.
    float clamp[4] = {0.5f / fw, 0.5f / fh, 1 - 0.5f / fw, 1 - 0.5f / fh};
    auto corner = [&](float x, float y, float u, float v) {
        return gpu::GpuVertex{x, y, u, v, {clamp[0], clamp[1], clamp[2], clamp[3]}, 0xFFFFFFFFu};
    };
    gpu::GpuVertex corners[6] = {corner(0, 0, 0, 1), corner(w, 0, 1, 1), corner(0, h, 0, 0),
                                 corner(w, 0, 1, 1), corner(w, h, 1, 0), corner(0, h, 0, 0)};
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, width, height);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_STENCIL_TEST);
    // The frame replaces what the window shows; blending would let old window pixels through where
    // its alpha is below 1.
    gl.Disable(GL_BLEND);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    drawProgram.use(gl, w, h);
    bindVertices(corners, sizeof corners);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, frame.getTexture());
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

void GpuRenderer::finish() {
    if (device) {
        device->gl.Finish();
    }
}

// Returns the frame with straight alpha, top row first, or an empty image when there is no device
// or frame. It waits for the drawing sent so far, as the pixels are copied to memory.
Image GpuRenderer::toImage() {
    int width = frame.getWidth(), height = frame.getHeight();
    if (!device || width == 0 || height == 0) {
        return {};
    }
    const gpu::GlFunctions& gl = device->gl;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4);
    // After present the window's framebuffer is bound, and ReadPixels would read from that.
    frame.bind(gl);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        Color4B c =
            pixel::unpremultiply(pixel::pack(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]));
        bytes[i] = c.r;
        bytes[i + 1] = c.g;
        bytes[i + 2] = c.b;
        bytes[i + 3] = c.a;
    }
    return Image(width, height, std::move(bytes));
}

}  // namespace engine
