#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

int roundToPixel(float value, int limit) {
    return static_cast<int>(std::clamp(std::round(value), 0.0f, static_cast<float>(limit)));
}

// Pixels whose centres fall inside a rectangle given in framebuffer pixels.
raster::PixelRect coveredPixels(const Rect& r) {
    auto edge = [](float v) {
        return static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1.0e8f, 1.0e8f));
    };
    return {edge(r.getMinX()), edge(r.getMinY()), edge(r.getMaxX()), edge(r.getMaxY())};
}

// The texels a shape's texture coordinates reach, so filtering stays inside its frame.
raster::PixelRect texelsReached(const raster::Vertex* v, int count, int texelsWide,
                                int texelsHigh) {
    float minU = v[0].u, maxU = v[0].u, minV = v[0].v, maxV = v[0].v;
    for (int i = 1; i < count; ++i) {
        minU = std::min(minU, v[i].u);
        maxU = std::max(maxU, v[i].u);
        minV = std::min(minV, v[i].v);
        maxV = std::max(maxV, v[i].v);
    }
    // A hair of slack so a coordinate that is an integer up to float error does not reach a
    // neighbour.
    constexpr float slack = 1.0f / 256;
    auto clampTo = [](float value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
    };
    raster::PixelRect r{clampTo(std::floor(minU + slack), texelsWide - 1),
                        clampTo(std::floor(minV + slack), texelsHigh - 1),
                        clampTo(std::ceil(maxU - slack), texelsWide),
                        clampTo(std::ceil(maxV - slack), texelsHigh)};
    r.x1 = std::max(r.x1, r.x0 + 1);
    r.y1 = std::max(r.y1, r.y0 + 1);
    return r;
}

}  // namespace

void SoftwareRenderer::setFrameSize(int newWidth, int newHeight) {
    followsDirector = false;
    resize(newWidth, newHeight);
    applyViewport(viewport, worldToPixel.a, -worldToPixel.d);
}

void SoftwareRenderer::setViewport(const Rect& viewportInPixels, float scaleX, float scaleY) {
    followsDirector = false;
    applyViewport(viewportInPixels, scaleX, scaleY);
}

void SoftwareRenderer::resize(int newWidth, int newHeight) {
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
    worldToPixel = {scaleX, 0, 0, -scaleY, viewport.getMinX(), viewport.getMaxY()};
    viewportPixels = {
        roundToPixel(viewport.getMinX(), width), roundToPixel(viewport.getMinY(), height),
        roundToPixel(viewport.getMaxX(), width), roundToPixel(viewport.getMaxY(), height)};
}

void SoftwareRenderer::beginFrame() {
    if (followsDirector) {
        const Director& director = Director::getInstance();
        resize(static_cast<int>(std::lround(director.getFrameSize().width)),
               static_cast<int>(std::lround(director.getFrameSize().height)));
        float scale = director.getDesignScale();
        applyViewport(director.getViewport(), scale, scale);
    }
    std::uint32_t bar = pixel::pack(0, 0, 0, 255);
    std::uint32_t clear =
        pixel::premultiply(pixel::pack(clearColor.r, clearColor.g, clearColor.b, clearColor.a));
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = pixels.get() + static_cast<std::size_t>(y) * width;
        if (y < viewportPixels.y0 || y >= viewportPixels.y1) {
            pixel::fill(row, static_cast<std::size_t>(width), bar);
            continue;
        }
        pixel::fill(row, static_cast<std::size_t>(viewportPixels.x0), bar);
        pixel::fill(row + viewportPixels.x0,
                    static_cast<std::size_t>(viewportPixels.x1 - viewportPixels.x0), clear);
        pixel::fill(row + viewportPixels.x1, static_cast<std::size_t>(width - viewportPixels.x1),
                    bar);
    }
    clips.clear();
    stencils.clear();
    writingMask = false;
    trianglesDrawn = 0;
}

void SoftwareRenderer::endFrame() {
    ++framesDrawn;
    if (!clips.empty() || !stencils.empty() || writingMask) {
        logError("SoftwareRenderer: frame ended with %zu clip rects and %zu stencils still pushed",
                 clips.size(), stencils.size() + (writingMask ? 1 : 0));
    }
    clips.clear();
    for (auto& level : stencils) {
        spareStencils.push_back(std::move(level));
    }
    stencils.clear();
    writingMask = false;
}

raster::Target SoftwareRenderer::target() {
    raster::Target t;
    t.pixels = pixels.get();
    t.width = width;
    t.height = height;
    t.clip = clips.empty() ? viewportPixels : clips.back();
    t.stencil = stencils.empty() ? nullptr : stencils.back().data();
    if (writingMask) {
        t.mask = mask.data();
        t.maskBounds = &maskBounds;
    }
    return t;
}

raster::Vertex SoftwareRenderer::toPixels(const Vertex& vertex, float texelsWide,
                                          float texelsHigh) const {
    Vec2 p = worldToPixel.apply(vertex.position);
    const Color4B& c = vertex.color;
    return {p.x, p.y, vertex.texCoord.x * texelsWide, vertex.texCoord.y * texelsHigh,
            pixel::premultiply(pixel::pack(c.r, c.g, c.b, c.a))};
}

// Two triangles that make an upright rectangle with texture axes along the screen's (a sprite
// that is neither rotated nor skewed) are drawn in one pass without edge walking.
bool SoftwareRenderer::drawAsRect(const raster::Source* source, const raster::Vertex* v,
                                  BlendMode blend) {
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < 6; ++i) {
        if (v[i].color != v[0].color) {
            return false;
        }
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    const raster::Vertex* corner[4] = {};
    unsigned masks[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        bool right = v[i].x == maxX, bottom = v[i].y == maxY;
        if ((!right && v[i].x != minX) || (!bottom && v[i].y != minY)) {
            return false;
        }
        int index = (right ? 1 : 0) | (bottom ? 2 : 0);
        if (corner[index] && (corner[index]->u != v[i].u || corner[index]->v != v[i].v)) {
            return false;
        }
        corner[index] = &v[i];
        masks[i / 3] |= 1u << index;
    }
    // Each triangle takes three corners and they share a diagonal.
    unsigned shared = masks[0] & masks[1];
    if ((masks[0] | masks[1]) != 0xFu || (shared != 0x6u && shared != 0x9u)) {
        return false;
    }
    if (source && (corner[0]->u != corner[2]->u || corner[1]->u != corner[3]->u ||
                   corner[0]->v != corner[1]->v || corner[2]->v != corner[3]->v)) {
        return false;
    }
    raster::drawRect(target(), source, *corner[0], *corner[3], blend);
    return true;
}

// Two triangles that share a diagonal and make a convex quad with one colour and one texture
// mapping (a turned or skewed sprite, a particle) are walked as one shape, one span per row.
bool SoftwareRenderer::drawAsQuad(const raster::Source* source, const raster::Vertex* v,
                                  BlendMode blend) {
    auto same = [](const raster::Vertex& a, const raster::Vertex& b) {
        return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v;
    };
    for (int i = 1; i < 6; ++i) {
        if (v[i].color != v[0].color) {
            return false;
        }
    }
    // Which corners of the second triangle repeat corners of the first.
    int repeatedBy[3] = {-1, -1, -1};
    int repeats = 0;
    unsigned usedInSecond = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 3; j < 6; ++j) {
            if (!(usedInSecond & (1u << j)) && same(v[i], v[j])) {
                repeatedBy[i] = j;
                usedInSecond |= 1u << j;
                ++repeats;
                break;
            }
        }
    }
    if (repeats != 2) {
        return false;
    }
    int lone = repeatedBy[0] < 0 ? 0 : repeatedBy[1] < 0 ? 1 : 2;
    int otherLone = 3;
    while (usedInSecond & (1u << otherLone)) {
        ++otherLone;
    }
    // Around the outline the two lone corners sit opposite each other across the diagonal.
    raster::Vertex q[4] = {v[lone], v[(lone + 1) % 3], v[otherLone], v[(lone + 2) % 3]};
    float turn = 0;
    for (int k = 0; k < 4; ++k) {
        const raster::Vertex& a = q[k];
        const raster::Vertex& b = q[(k + 1) % 4];
        const raster::Vertex& c = q[(k + 2) % 4];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (!(cross * turn >= 0 && cross != 0)) {
            return false;
        }
        turn = cross;
    }
    if (source) {
        // The fourth corner's texture coordinates must be where the plane of the other three
        // puts them, to well under a hundredth of a texel.
        float ex1 = q[1].x - q[0].x, ey1 = q[1].y - q[0].y;
        float ex2 = q[2].x - q[0].x, ey2 = q[2].y - q[0].y;
        float area = ex1 * ey2 - ex2 * ey1;
        float dx = q[3].x - q[0].x, dy = q[3].y - q[0].y;
        auto predicted = [&](float f0, float f1, float f2) {
            float d1 = f1 - f0, d2 = f2 - f0;
            return f0 + ((d1 * ey2 - d2 * ey1) * dx + (d2 * ex1 - d1 * ex2) * dy) / area;
        };
        constexpr float tolerance = 1.0f / 128;
        if (!(std::fabs(predicted(q[0].u, q[1].u, q[2].u) - q[3].u) <= tolerance &&
              std::fabs(predicted(q[0].v, q[1].v, q[2].v) - q[3].v) <= tolerance)) {
            return false;
        }
    }
    raster::drawQuad(target(), source, q, blend);
    return true;
}

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                     std::size_t count, BlendMode blend) {
    if (vertices == nullptr || count % 3 != 0) {
        logError("SoftwareRenderer: drawTriangles needs a multiple of 3 vertices, got %zu", count);
        return;
    }
    if (width == 0 || height == 0 || count == 0) {
        return;
    }
    float texelsWide = texture ? static_cast<float>(texture->getPixelsWide()) : 0;
    float texelsHigh = texture ? static_cast<float>(texture->getPixelsHigh()) : 0;
    raster::Source source;
    if (texture) {
        source.texels = texture->getTexels();
        source.width = texture->getPixelsWide();
        source.height = texture->getPixelsHigh();
        source.smooth = texture->isAntiAliased();
    }
    raster::Source* sourcePointer = texture ? &source : nullptr;
    std::size_t i = 0;
    while (i < count) {
        raster::Vertex v[6];
        std::size_t group = count - i >= 6 ? 6 : 3;
        for (std::size_t k = 0; k < group; ++k) {
            v[k] = toPixels(vertices[i + k], texelsWide, texelsHigh);
        }
        if (group == 6) {
            if (texture) {
                source.clamp = texelsReached(v, 6, source.width, source.height);
            }
            if (drawAsRect(sourcePointer, v, blend) || drawAsQuad(sourcePointer, v, blend)) {
                trianglesDrawn += 2;
                i += 6;
                continue;
            }
        }
        for (std::size_t first = 0; first < group; first += 3) {
            raster::Vertex triangle[3] = {v[first], v[first + 1], v[first + 2]};
            if (texture) {
                source.clamp = texelsReached(triangle, 3, source.width, source.height);
            }
            raster::drawTriangle(target(), sourcePointer, triangle, blend);
        }
        trianglesDrawn += group / 3;
        i += group;
    }
}

void SoftwareRenderer::pushClipRect(const Rect& worldRect) {
    raster::PixelRect current = clips.empty() ? viewportPixels : clips.back();
    raster::PixelRect next = current.intersect(coveredPixels(worldToPixel.applyToRect(worldRect)));
    if (next.isEmpty()) {
        next = {current.x0, current.y0, current.x0, current.y0};
    }
    clips.push_back(next);
}

void SoftwareRenderer::popClipRect() {
    if (clips.empty()) {
        logError("SoftwareRenderer: popClipRect without a pushed clip rect");
        return;
    }
    clips.pop_back();
}

void SoftwareRenderer::beginStencilMask() {
    if (writingMask) {
        logError("SoftwareRenderer: beginStencilMask while a mask is being drawn; ignored");
        return;
    }
    std::size_t size = static_cast<std::size_t>(width) * height;
    if (mask.size() != size) {
        mask.assign(size, 0);
    } else {
        for (int y = maskBounds.y0; y < maskBounds.y1; ++y) {
            std::uint16_t* row = mask.data() + static_cast<std::size_t>(y) * width;
            std::fill(row + maskBounds.x0, row + maskBounds.x1, 0);
        }
    }
    maskBounds = {};
    writingMask = true;
}

void SoftwareRenderer::endStencilMask(bool inverted, float alphaThreshold) {
    if (!writingMask) {
        logError("SoftwareRenderer: endStencilMask without beginStencilMask");
        return;
    }
    writingMask = false;
    // Mask cells hold alpha + 1, so 1 means "drawn, fully transparent".
    std::uint16_t least = 1;
    if (alphaThreshold >= 0 && alphaThreshold < 1) {
        least = static_cast<std::uint16_t>(std::floor(alphaThreshold * 255) + 2);
    }
    std::size_t size = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> level;
    if (!spareStencils.empty()) {
        level = std::move(spareStencils.back());
        spareStencils.pop_back();
    }
    // Outside the drawn mask nothing passes: an inverted stencil keeps what was allowed before.
    std::uint8_t outside = inverted ? 1 : 0;
    if (stencils.empty()) {
        level.assign(size, outside);
    } else if (inverted) {
        level = stencils.back();
    } else {
        level.assign(size, 0);
    }
    const std::uint8_t* previous = stencils.empty() ? nullptr : stencils.back().data();
    for (int y = maskBounds.y0; y < maskBounds.y1; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = maskBounds.x0; x < maskBounds.x1; ++x) {
            bool pass = (mask[row + x] >= least) != inverted;
            bool allowed = previous == nullptr || previous[row + x] != 0;
            level[row + x] = pass && allowed ? 1 : 0;
        }
    }
    stencils.push_back(std::move(level));
}

void SoftwareRenderer::popStencil() {
    if (writingMask) {
        writingMask = false;
        return;
    }
    if (stencils.empty()) {
        logError("SoftwareRenderer: popStencil without a pushed stencil");
        return;
    }
    spareStencils.push_back(std::move(stencils.back()));
    stencils.pop_back();
}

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
