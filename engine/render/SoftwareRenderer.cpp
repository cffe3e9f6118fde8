/*
 * Turns world-space triangles into framebuffer pixels, either at once or from a recording. Without
 * partial redraws, `beginFrame` clears the whole buffer and each draw, mask or pop call acts on
 * the pixels immediately. With them, the same calls only append to `recording`; `endFrame`
 * compares it with `previous` and replays it inside each changed rectangle, so pixels stay as the
 * last frame left them until then. Both paths meet in `drawNow` and the `...Now` stencil methods.
 * `maskOpen` and `stencilDepth` check the caller's nesting as calls arrive, while `writingMask`
 * and `stencils` follow what is being rasterised.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FrameMapping.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TriangleList.h"

namespace engine {

// Stops following the director's view, then maps the old viewport and scales onto the new size.
// `worldToPixel.d` is the vertical scale with its sign flipped, hence the minus.
void SoftwareRenderer::setFrameSize(int newWidth, int newHeight) {
    followsView = false;
    resize(newWidth, newHeight);
    applyViewport(viewport, mapping.worldToPixel.a, -mapping.worldToPixel.d);
}

void SoftwareRenderer::setViewport(const Rect& viewportInPixels, float scaleX, float scaleY) {
    followsView = false;
    applyViewport(viewportInPixels, scaleX, scaleY);
}

// Leaves `mapping` untouched, so callers must run `applyViewport` afterwards. An unchanged size
// keeps the pixels; a new one starts opaque black and drops the mask and stencil buffers, whose
// cells are laid out by the old width.
void SoftwareRenderer::resize(int newWidth, int newHeight) {
    // A negative size would become a huge `count` once converted to `size_t`.
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth != width || newHeight != height) {
        width = newWidth;
        height = newHeight;
        // Allocated uninitialised and blackened in blocks: a vector fills a word at a time,
        // which shows in the time to the first frame.
        std::size_t count = static_cast<std::size_t>(width) * height;
        pixels.reset(new std::uint32_t[count]);
        pixel::fill(pixels.get(), count, pixel::pack(0, 0, 0, 255));
        mask.clear();
        maskBounds = {};
        stencils.clear();
        spareStencils.clear();
    }
}

void SoftwareRenderer::applyViewport(const Rect& viewportInPixels, float scaleX, float scaleY) {
    viewport = viewportInPixels;
    mapping = raster::FrameMapping::of(viewport, scaleX, scaleY, width, height);
}

// Forgetting the previous frame makes the next `endFrame` in partial mode repaint everything.
void SoftwareRenderer::setPartialRedraws(bool on) {
    partialRedraws = on;
    previousValid = false;
    previous.clear();
}

// Covers what a frame's pixels depend on besides its recorded commands; a difference in any of it
// forces a full repaint.
bool SoftwareRenderer::Look::operator==(const Look& o) const {
    return width == o.width && height == o.height && viewport.x0 == o.viewport.x0 &&
           viewport.y0 == o.viewport.y0 && viewport.x1 == o.viewport.x1 &&
           viewport.y1 == o.viewport.y1 && clear == o.clear;
}

void SoftwareRenderer::beginFrame(const FrameView& view) {
    // Holds until `setFrameSize` or `setViewport` is called; after that the view passed in is
    // ignored.
    if (followsView) {
        resize(static_cast<int>(std::lround(view.frameSize.width)),
               static_cast<int>(std::lround(view.frameSize.height)));
        applyViewport(view.viewport, view.scale, view.scale);
    }
    clips.clear();
    maskOpen = false;
    stencilDepth = 0;
    dropStencils();
    trianglesDrawn = 0;
    recording.clear();
    if (!partialRedraws) {
        clearRegion({0, 0, width, height});
    }
}

// Overwrites rather than blends: black bars outside the viewport, the clear colour inside. The
// clear colour is premultiplied because the framebuffer holds premultiplied words.
void SoftwareRenderer::clearRegion(const raster::PixelRect& region) {
    std::uint32_t bar = pixel::pack(0, 0, 0, 255);
    std::uint32_t clear =
        pixel::premultiply(pixel::pack(clearColor.r, clearColor.g, clearColor.b, clearColor.a));
    auto fill = [](std::uint32_t* row, int from, int to, std::uint32_t word) {
        // Spans may come out reversed, and `to - from` would then wrap to an enormous count.
        if (from < to) {
            pixel::fill(row + from, static_cast<std::size_t>(to - from), word);
        }
    };
    const raster::PixelRect& v = mapping.viewportPixels;
    for (int y = region.y0; y < region.y1; ++y) {
        std::uint32_t* row = pixels.get() + static_cast<std::size_t>(y) * width;
        if (y < v.y0 || y >= v.y1) {
            fill(row, region.x0, region.x1, bar);
            continue;
        }
        // Three spans cover the row. With region 0 to 100 and viewport 10 to 90 they are 0–10,
        // 10–90 and 90–100; with region 0 to 5 the first is 0–5 and the others (10–5, 90–5) are
        // skipped.
        fill(row, region.x0, std::min(region.x1, v.x0), bar);
        fill(row, std::max(region.x0, v.x0), std::min(region.x1, v.x1), clear);
        fill(row, std::max(region.x0, v.x1), region.x1, bar);
    }
}

void SoftwareRenderer::endFrame() {
    ++framesDrawn;
    // Unbalanced pushes are reported, then discarded so they can't limit the next frame. A mask
    // still being drawn counts as one stencil.
    if (!clips.empty() || stencilDepth > 0 || maskOpen) {
        logError("SoftwareRenderer: frame ended with %zu clip rects and %zu stencils still pushed",
                 clips.size(), stencilDepth + (maskOpen ? 1 : 0));
    }
    clips.clear();
    maskOpen = false;
    stencilDepth = 0;
    raster::PixelRect whole{0, 0, width, height};
    if (!partialRedraws) {
        dropStencils();
        changed.assign(1, whole);
        return;
    }
    Look look{width, height, mapping.viewportPixels,
              pixel::pack(clearColor.r, clearColor.g, clearColor.b, clearColor.a)};
    // The command comparison can't see a new size, viewport or clear colour, so it is trusted only
    // when the looks match and a previous frame exists.
    if (previousValid && look == previousLook) {
        changed = recording.changedSince(previous, whole);
    } else {
        changed.assign(1, whole);
    }
    for (const raster::PixelRect& region : changed) {
        drawRecorded(region);
    }
    // Must follow the replay loop, which still reads each command's texture.
    recording.releaseTextures();
    // The frame just drawn becomes the one to compare with next time, and the older list is
    // emptied for reuse.
    std::swap(recording, previous);
    recording.clear();
    previousLook = look;
    previousValid = true;
}

// Replays the recorded frame inside `region` from a cleared start, exactly as drawing it whole
// would have left those pixels.
void SoftwareRenderer::drawRecorded(const raster::PixelRect& region) {
    clearRegion(region);
    // Mask and pop commands run for every region, even when the triangles between them are
    // skipped, so the stencil stack is right for each later draw.
    for (const DrawList::Command& command : recording.getCommands()) {
        switch (command.kind) {
            case DrawList::Command::Kind::Triangles: {
                raster::PixelRect clip = command.clip.intersect(region);
                // Skips triangles whose bounds miss both their own clip and the region.
                if (!command.bounds.intersect(clip).isEmpty()) {
                    drawNow(command.texture.get(), recording.getVertices(command), command.count,
                            command.blend, clip);
                }
                break;
            }
            case DrawList::Command::Kind::BeginMask:
                beginMaskNow();
                break;
            case DrawList::Command::Kind::EndMask:
                endMaskNow(command.inverted, command.threshold, region);
                break;
            case DrawList::Command::Kind::PopStencil:
                popStencilNow();
                break;
        }
    }
    // The next region must start without stencils, since the levels built here were filled in for
    // this region alone.
    dropStencils();
}

// With nothing pushed the viewport is the limit, which keeps draws off the bars around it.
raster::PixelRect SoftwareRenderer::currentClip() const {
    return clips.empty() ? mapping.viewportPixels : clips.back();
}

raster::Target SoftwareRenderer::target(const raster::PixelRect& clip) {
    raster::Target t;
    t.pixels = pixels.get();
    t.width = width;
    t.height = height;
    t.clip = clip;
    // The top level is enough: `endMaskNow` has already combined it with the level beneath.
    t.stencil = stencils.empty() ? nullptr : stencils.back().data();
    if (writingMask) {
        t.mask = mask.data();
        t.maskBounds = &maskBounds;
    }
    return t;
}

void SoftwareRenderer::drawNow(const Texture2D* texture, const raster::Vertex* v, std::size_t count,
                               BlendMode blend, const raster::PixelRect& clip) {
    raster::Source source;
    if (texture) {
        source.texels = texture->getTexels();
        source.width = texture->getPixelsWide();
        source.height = texture->getPixelsHigh();
        source.smooth = texture->isAntiAliased();
    }
    raster::drawTriangleList(target(clip), texture ? &source : nullptr, v, count, blend);
}

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                     std::size_t count, BlendMode blend) {
    // A null `vertices` is refused even when `count` is 0; an empty draw with a valid pointer
    // returns silently below.
    if (vertices == nullptr || count % 3 != 0) {
        logError("SoftwareRenderer: drawTriangles needs a multiple of 3 vertices, got %zu", count);
        return;
    }
    if (width == 0 || height == 0 || count == 0) {
        return;
    }
    float texelsWide = texture ? static_cast<float>(texture->getPixelsWide()) : 0;
    float texelsHigh = texture ? static_cast<float>(texture->getPixelsHigh()) : 0;
    converted.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        converted[i] = mapping.toPixels(vertices[i], texelsWide, texelsHigh);
    }
    // Counts triangles submitted, not those that reach a pixel: 6 vertices add 2, even if they are
    // clipped away or never replayed.
    trianglesDrawn += count / 3;
    if (partialRedraws) {
        recording.addTriangles(texture, blend, currentClip(), converted.data(), count);
    } else {
        drawNow(texture, converted.data(), count, blend, currentClip());
    }
}

void SoftwareRenderer::pushClipRect(const Rect& worldRect) {
    // The current clip is passed in as the parent because only the last entry is consulted when
    // drawing, so each entry has to carry the limits of those around it.
    clips.push_back(mapping.nestedClip(currentClip(), worldRect));
}

void SoftwareRenderer::popClipRect() {
    if (clips.empty()) {
        logError("SoftwareRenderer: popClipRect without a pushed clip rect");
        return;
    }
    clips.pop_back();
}

void SoftwareRenderer::beginStencilMask() {
    if (maskOpen) {
        logError("SoftwareRenderer: beginStencilMask while a mask is being drawn; ignored");
        return;
    }
    maskOpen = true;
    if (partialRedraws) {
        recording.addBeginMask();
    } else {
        beginMaskNow();
    }
}

void SoftwareRenderer::endStencilMask(bool inverted, float alphaThreshold) {
    if (!maskOpen) {
        logError("SoftwareRenderer: endStencilMask without beginStencilMask");
        return;
    }
    maskOpen = false;
    ++stencilDepth;
    if (partialRedraws) {
        recording.addEndMask(inverted, alphaThreshold);
    } else {
        endMaskNow(inverted, alphaThreshold, {0, 0, width, height});
    }
}

void SoftwareRenderer::popStencil() {
    // Popping while the mask is still being drawn abandons it: no level was pushed yet, so
    // `stencilDepth` stays as it is. `popStencilNow` makes the same choice through `writingMask`.
    if (maskOpen) {
        maskOpen = false;
    } else if (stencilDepth > 0) {
        --stencilDepth;
    } else {
        logError("SoftwareRenderer: popStencil without a pushed stencil");
        return;
    }
    if (partialRedraws) {
        recording.addPopStencil();
    } else {
        popStencilNow();
    }
}

void SoftwareRenderer::beginMaskNow() {
    std::size_t size = static_cast<std::size_t>(width) * height;
    // `resize` empties the mask, so a new frame size always lands here, even one with the same
    // number of pixels, such as 200×100 after 100×200.
    if (mask.size() != size) {
        mask.assign(size, 0);
    } else {
        // Draws record every cell they touch in `maskBounds`, so zeroing that rectangle clears the
        // whole mask without visiting the rest.
        for (int y = maskBounds.y0; y < maskBounds.y1; ++y) {
            std::uint16_t* row = mask.data() + static_cast<std::size_t>(y) * width;
            std::fill(row + maskBounds.x0, row + maskBounds.x1, 0);
        }
    }
    maskBounds = {};
    writingMask = true;
}

// Turns the drawn mask into a new top stencil level of 0 and 1 bytes, limited by the level below
// it.
void SoftwareRenderer::endMaskNow(bool inverted, float alphaThreshold,
                                  const raster::PixelRect& region) {
    writingMask = false;
    // Mask cells hold alpha + 1, so 1 means "drawn, fully transparent".
    std::uint16_t least = 1;
    if (alphaThreshold >= 0 && alphaThreshold < 1) {
        // The alpha must exceed the threshold: 0.5 gives floor(127.5) + 2 = 129, so alpha 128
        // (cell 129) passes and 127 doesn't. Threshold 0 gives 2, which drops fully transparent
        // texels. Outside 0 to 1, or at 1, `least` stays 1 and anything drawn counts.
        least = static_cast<std::uint16_t>(std::floor(alphaThreshold * 255) + 2);
    }
    std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> level;
    if (!spareStencils.empty()) {
        level = std::move(spareStencils.back());
        spareStencils.pop_back();
    }
    // A reused buffer keeps its old bytes, so cells outside `region` may be stale and must not be
    // read.
    level.resize(size);
    // Only `region` is ever drawn through this level, so only it is filled in. Outside the drawn
    // mask nothing passes: an inverted stencil keeps what was allowed before.
    const std::uint8_t* previousLevel = stencils.empty() ? nullptr : stencils.back().data();
    for (int y = region.y0; y < region.y1; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        if (!inverted) {
            std::fill(level.begin() + row + region.x0, level.begin() + row + region.x1, 0);
        } else if (previousLevel) {
            std::copy(previousLevel + row + region.x0, previousLevel + row + region.x1,
                      level.begin() + row + region.x0);
        } else {
            std::fill(level.begin() + row + region.x0, level.begin() + row + region.x1, 1);
        }
    }
    raster::PixelRect drawn = maskBounds.intersect(region);
    for (int y = drawn.y0; y < drawn.y1; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = drawn.x0; x < drawn.x1; ++x) {
            // An undrawn cell holds 0, below any `least`, so it fails a normal stencil and passes
            // an inverted one. With `least` 129, a cell of 200 gives 1 normally and 0 inverted,
            // provided the level below allows the pixel.
            bool pass = (mask[row + x] >= least) != inverted;
            bool allowed = previousLevel == nullptr || previousLevel[row + x] != 0;
            level[row + x] = pass && allowed ? 1 : 0;
        }
    }
    stencils.push_back(std::move(level));
}

void SoftwareRenderer::popStencilNow() {
    if (writingMask) {
        writingMask = false;
        return;
    }
    if (!stencils.empty()) {
        spareStencils.push_back(std::move(stencils.back()));
        stencils.pop_back();
    }
}

// Buffers go to the spare list instead of being freed, so later masks can take them without
// allocating.
void SoftwareRenderer::dropStencils() {
    for (auto& level : stencils) {
        spareStencils.push_back(std::move(level));
    }
    stencils.clear();
    writingMask = false;
}

// Gives straight alpha, and transparent black outside the frame. In partial mode, a call between
// `beginFrame` and `endFrame` still sees the previous picture.
Color4B SoftwareRenderer::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    return pixel::unpremultiply(pixels[static_cast<std::size_t>(y) * width + x]);
}

Image SoftwareRenderer::toImage() const {
    std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> bytes(count * 4);
    std::uint8_t* out = bytes.data();
    for (std::size_t i = 0; i < count; ++i) {
        // Written channel by channel, so the bytes run r, g, b, a whatever the layout of the
        // packed word.
        Color4B c = pixel::unpremultiply(pixels[i]);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        out += 4;
    }
    return Image(width, height, std::move(bytes));
}

}  // namespace engine
