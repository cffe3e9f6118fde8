#include "engine/render/TriangleList.h"

#include <algorithm>
#include <cmath>

namespace engine::raster {

PixelRect texelsReached(const Vertex* v, int count, int texelsWide, int texelsHigh) {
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
    PixelRect r{clampTo(std::floor(minU + slack), texelsWide - 1),
                clampTo(std::floor(minV + slack), texelsHigh - 1),
                clampTo(std::ceil(maxU - slack), texelsWide),
                clampTo(std::ceil(maxV - slack), texelsHigh)};
    r.x1 = std::max(r.x1, r.x0 + 1);
    r.y1 = std::max(r.y1, r.y0 + 1);
    return r;
}

namespace {

// Two triangles that make an upright rectangle with texture axes along the screen's (a sprite
// that is neither rotated nor skewed) are drawn in one pass without edge walking.
bool drawAsRect(const Target& target, const Source* source, const Vertex* v, BlendMode blend) {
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
    const Vertex* corner[4] = {};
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
    drawRect(target, source, *corner[0], *corner[3], blend);
    return true;
}

// Two triangles that share a diagonal and make a convex quad with one colour and one texture
// mapping (a turned or skewed sprite, a particle) are walked as one shape, one span per row.
bool drawAsQuad(const Target& target, const Source* source, const Vertex* v, BlendMode blend) {
    auto same = [](const Vertex& a, const Vertex& b) {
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
    Vertex q[4] = {v[lone], v[(lone + 1) % 3], v[otherLone], v[(lone + 2) % 3]};
    float turn = 0;
    for (int k = 0; k < 4; ++k) {
        const Vertex& a = q[k];
        const Vertex& b = q[(k + 1) % 4];
        const Vertex& c = q[(k + 2) % 4];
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
    drawQuad(target, source, q, blend);
    return true;
}

// Whether shapes whose corners these are cannot reach the clip: most of a particle system or a
// label lies outside one part of the frame being redrawn.
bool outside(const Vertex* v, std::size_t count, const PixelRect& clip) {
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    return maxX < static_cast<float>(clip.x0) || minX > static_cast<float>(clip.x1) ||
           maxY < static_cast<float>(clip.y0) || minY > static_cast<float>(clip.y1);
}

}  // namespace

void drawTriangleList(const Target& target, const Source* source, const Vertex* vertices,
                      std::size_t count, BlendMode blend) {
    Source shape;
    if (source) {
        shape = *source;
    }
    const Source* shapeSource = source ? &shape : nullptr;
    std::size_t i = 0;
    while (i < count) {
        const Vertex* v = vertices + i;
        std::size_t group = count - i >= 6 ? 6 : 3;
        if (outside(v, group, target.clip)) {
            i += group;
            continue;
        }
        if (group == 6) {
            if (source) {
                shape.clamp = texelsReached(v, 6, shape.width, shape.height);
            }
            if (drawAsRect(target, shapeSource, v, blend) ||
                drawAsQuad(target, shapeSource, v, blend)) {
                i += 6;
                continue;
            }
        }
        for (std::size_t first = 0; first < group; first += 3) {
            const Vertex triangle[3] = {v[first], v[first + 1], v[first + 2]};
            if (source) {
                shape.clamp = texelsReached(triangle, 3, shape.width, shape.height);
            }
            drawTriangle(target, shapeSource, triangle, blend);
        }
        i += group;
    }
}

}  // namespace engine::raster
