#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/PixelFormat.h"

namespace engine::raster {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (isEmpty()) {
        return o;
    }
    if (o.isEmpty()) {
        return *this;
    }
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

namespace {

enum class Sampling { Solid, Nearest, Bilinear, Aligned };
enum class Mode { Normal, Additive, Mask };

constexpr float kFixedOne = 65536.0f;

// Texture coordinates are 16.16 texels; colours are 16.16 premultiplied channels.
struct Span {
    std::int32_t u = 0, v = 0, du = 0, dv = 0;
    std::int32_t c[4] = {}, dc[4] = {};
    std::uint32_t color = 0;
    bool tinted = false;
};

std::int32_t toFixed(float value) {
    return static_cast<std::int32_t>(
        std::lround(std::clamp(value, -30000.0f, 30000.0f) * kFixedOne));
}

// First pixel whose centre is at or right of (below) `edge`, kept inside `lo ... hi`.
int firstPixel(float edge, int lo, int hi) {
    float first = std::ceil(edge - 0.5f);
    return static_cast<int>(std::clamp(first, static_cast<float>(lo), static_cast<float>(hi)));
}

std::uint32_t packGouraud(const std::int32_t (&c)[4]) {
    auto channel = [](std::int32_t v) {
        return static_cast<std::uint32_t>(std::clamp(v >> 16, 0, 255));
    };
    std::uint32_t a = channel(c[3]);
    return pixel::pack(std::min(channel(c[0]), a), std::min(channel(c[1]), a),
                       std::min(channel(c[2]), a), a);
}

template <Sampling S>
std::uint32_t sample(const Source& src, std::int32_t u, std::int32_t v) {
    const PixelRect& k = src.clamp;
    if constexpr (S == Sampling::Nearest) {
        int x = std::clamp(u >> 16, k.x0, k.x1 - 1);
        int y = std::clamp(v >> 16, k.y0, k.y1 - 1);
        return src.texels[static_cast<std::size_t>(y) * src.width + x];
    } else {
        int x = u >> 16;
        int y = v >> 16;
        std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
        std::uint32_t fy = static_cast<std::uint32_t>(v >> 8) & 0xFFu;
        int xa = std::clamp(x, k.x0, k.x1 - 1);
        int xb = std::clamp(x + 1, k.x0, k.x1 - 1);
        const std::uint32_t* rowA =
            src.texels + static_cast<std::size_t>(std::clamp(y, k.y0, k.y1 - 1)) * src.width;
        const std::uint32_t* rowB =
            src.texels + static_cast<std::size_t>(std::clamp(y + 1, k.y0, k.y1 - 1)) * src.width;
        std::uint32_t top = pixel::lerp(rowA[xa], rowA[xb], fx);
        std::uint32_t bottom = pixel::lerp(rowB[xa], rowB[xb], fx);
        return pixel::lerp(top, bottom, fy);
    }
}

template <Mode M>
void put(std::uint32_t& dst, std::uint16_t* mask, std::uint32_t p) {
    std::uint32_t a = pixel::alphaOf(p);
    if constexpr (M == Mode::Mask) {
        *mask = std::max<std::uint16_t>(*mask, static_cast<std::uint16_t>(a + 1));
    } else if constexpr (M == Mode::Additive) {
        if (a != 0) {
            dst = pixel::blendAdditive(dst, p);
        }
    } else if (a == 255) {
        dst = p;
    } else if (a != 0) {
        dst = pixel::blendNormal(dst, p);
    }
}

template <Sampling S, bool Gouraud, Mode M>
void shadeSpan(const Target& t, const Source* src, int y, int x0, int x1, Span s) {
    std::size_t row = static_cast<std::size_t>(y) * t.width;
    std::uint32_t* dst = t.pixels + row;
    const std::uint8_t* stencil = t.stencil ? t.stencil + row : nullptr;
    std::uint16_t* mask = t.mask ? t.mask + row : nullptr;
    const std::uint32_t* texelRow = nullptr;
    if constexpr (S == Sampling::Aligned) {
        texelRow = src->texels + static_cast<std::size_t>(s.v >> 16) * src->width + (s.u >> 16);
    }
    for (int x = x0; x < x1; ++x) {
        if (stencil == nullptr || stencil[x] != 0) {
            std::uint32_t color = Gouraud ? packGouraud(s.c) : s.color;
            std::uint32_t p;
            if constexpr (S == Sampling::Solid) {
                p = color;
            } else {
                std::uint32_t texel;
                if constexpr (S == Sampling::Aligned) {
                    texel = texelRow[x - x0];
                } else {
                    texel = sample<S>(*src, s.u, s.v);
                }
                p = (Gouraud || s.tinted) ? pixel::modulate(texel, color) : texel;
            }
            put<M>(dst[x], mask ? mask + x : nullptr, p);
        }
        if constexpr (S == Sampling::Nearest || S == Sampling::Bilinear) {
            s.u += s.du;
            s.v += s.dv;
        }
        if constexpr (Gouraud) {
            for (int i = 0; i < 4; ++i) {
                s.c[i] += s.dc[i];
            }
        }
    }
    if (t.maskBounds) {
        *t.maskBounds = t.maskBounds->unite({x0, y, x1, y + 1});
    }
}

using SpanFunction = void (*)(const Target&, const Source*, int, int, int, Span);

template <Sampling S, bool Gouraud>
SpanFunction pickMode(Mode mode) {
    switch (mode) {
        case Mode::Mask:
            return shadeSpan<S, Gouraud, Mode::Mask>;
        case Mode::Additive:
            return shadeSpan<S, Gouraud, Mode::Additive>;
        case Mode::Normal:
            break;
    }
    return shadeSpan<S, Gouraud, Mode::Normal>;
}

template <bool Gouraud>
SpanFunction pickSpan(Sampling sampling, Mode mode) {
    switch (sampling) {
        case Sampling::Solid:
            return pickMode<Sampling::Solid, Gouraud>(mode);
        case Sampling::Nearest:
            return pickMode<Sampling::Nearest, Gouraud>(mode);
        case Sampling::Aligned:
            return pickMode<Sampling::Aligned, Gouraud>(mode);
        case Sampling::Bilinear:
            break;
    }
    return pickMode<Sampling::Bilinear, Gouraud>(mode);
}

Mode modeFor(const Target& target, BlendMode blend) {
    if (target.mask) {
        return Mode::Mask;
    }
    return blend == BlendMode::Additive ? Mode::Additive : Mode::Normal;
}

Sampling samplingFor(const Source* source) {
    if (source == nullptr) {
        return Sampling::Solid;
    }
    return source->smooth ? Sampling::Bilinear : Sampling::Nearest;
}

float channelOf(std::uint32_t color, int i) {
    return static_cast<float>((color >> (8 * i)) & 0xFFu);
}

// x where the edge from `a` to `b` (a above b) crosses the row centre `yc`. Both triangles that
// share an edge see its ends in the same order, so they compute the same x to the last bit.
float edgeX(const Vertex& a, const Vertex& b, float yc) {
    return a.x + (yc - a.y) * ((b.x - a.x) / (b.y - a.y));
}

}  // namespace

void drawTriangle(const Target& target, const Source* source, const Vertex (&in)[3],
                  BlendMode blend) {
    const Vertex* v[3] = {&in[0], &in[1], &in[2]};
    auto above = [](const Vertex* p, const Vertex* q) {
        return p->y < q->y || (p->y == q->y && p->x < q->x);
    };
    std::sort(v, v + 3, above);
    const Vertex& v0 = *v[0];
    const Vertex& v1 = *v[1];
    const Vertex& v2 = *v[2];

    float ex1 = v1.x - v0.x, ey1 = v1.y - v0.y;
    float ex2 = v2.x - v0.x, ey2 = v2.y - v0.y;
    float area = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(area) > 1e-6f)) {
        return;
    }
    const PixelRect& clip = target.clip;
    int yStart = firstPixel(v0.y, clip.y0, clip.y1);
    int yEnd = firstPixel(v2.y, clip.y0, clip.y1);
    if (yStart >= yEnd) {
        return;
    }

    // Plane gradients of an attribute f over the triangle.
    auto gradient = [&](float f0, float f1, float f2, float& dx, float& dy) {
        float d1 = f1 - f0, d2 = f2 - f0;
        dx = (d1 * ey2 - d2 * ey1) / area;
        dy = (d2 * ex1 - d1 * ex2) / area;
    };
    Sampling sampling = samplingFor(source);
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    float uBias = sampling == Sampling::Bilinear ? 0.5f : 0.0f;
    if (source) {
        gradient(v0.u, v1.u, v2.u, dudx, dudy);
        gradient(v0.v, v1.v, v2.v, dvdx, dvdy);
    }
    bool gouraud = v0.color != v1.color || v0.color != v2.color;
    float dcdx[4] = {}, dcdy[4] = {};
    if (gouraud) {
        for (int i = 0; i < 4; ++i) {
            gradient(channelOf(v0.color, i), channelOf(v1.color, i), channelOf(v2.color, i),
                     dcdx[i], dcdy[i]);
        }
    }
    Mode mode = modeFor(target, blend);
    SpanFunction shade = gouraud ? pickSpan<true>(sampling, mode) : pickSpan<false>(sampling, mode);

    Span span;
    span.color = v0.color;
    span.tinted = v0.color != 0xFFFFFFFFu;
    span.du = toFixed(dudx);
    span.dv = toFixed(dvdx);
    for (int i = 0; i < 4; ++i) {
        span.dc[i] = toFixed(dcdx[i]);
    }
    for (int y = yStart; y < yEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float xLong = edgeX(v0, v2, yc);
        float xShort = yc < v1.y ? edgeX(v0, v1, yc) : edgeX(v1, v2, yc);
        int x0 = firstPixel(std::min(xLong, xShort), clip.x0, clip.x1);
        int x1 = firstPixel(std::max(xLong, xShort), clip.x0, clip.x1);
        if (x0 >= x1) {
            continue;
        }
        float dx = static_cast<float>(x0) + 0.5f - v0.x;
        float dy = yc - v0.y;
        span.u = toFixed(v0.u + dudx * dx + dudy * dy - uBias);
        span.v = toFixed(v0.v + dvdx * dx + dvdy * dy - uBias);
        for (int i = 0; i < 4; ++i) {
            span.c[i] = toFixed(channelOf(v0.color, i) + dcdx[i] * dx + dcdy[i] * dy);
        }
        shade(target, source, y, x0, x1, span);
    }
}

void drawRect(const Target& target, const Source* source, const Vertex& topLeft,
              const Vertex& bottomRight, BlendMode blend) {
    const PixelRect& clip = target.clip;
    float width = bottomRight.x - topLeft.x;
    float height = bottomRight.y - topLeft.y;
    if (!(width > 0 && height > 0)) {
        return;
    }
    PixelRect area{firstPixel(topLeft.x, clip.x0, clip.x1), firstPixel(topLeft.y, clip.y0, clip.y1),
                   firstPixel(bottomRight.x, clip.x0, clip.x1),
                   firstPixel(bottomRight.y, clip.y0, clip.y1)};
    if (area.isEmpty()) {
        return;
    }
    Sampling sampling = samplingFor(source);
    float dudx = (bottomRight.u - topLeft.u) / width;
    float dvdy = (bottomRight.v - topLeft.v) / height;
    float bias = sampling == Sampling::Bilinear ? 0.5f : 0.0f;
    float u0 = topLeft.u + dudx * (static_cast<float>(area.x0) + 0.5f - topLeft.x) - bias;
    float v0 = topLeft.v + dvdy * (static_cast<float>(area.y0) + 0.5f - topLeft.y) - bias;
    Span span;
    span.color = topLeft.color;
    span.tinted = topLeft.color != 0xFFFFFFFFu;
    span.u = toFixed(u0);
    span.du = toFixed(dudx);
    std::int32_t dv = toFixed(dvdy);
    std::int32_t v = toFixed(v0);

    // One texel per pixel (on texel centres when filtering): every sample is a plain read.
    bool onCentres = sampling == Sampling::Nearest || ((span.u & 0xFFFF) == 0 && (v & 0xFFFF) == 0);
    if (source && span.du == 0x10000 && dv == 0x10000 && onCentres) {
        int tx = span.u >> 16, ty = v >> 16;
        const PixelRect& k = source->clamp;
        if (tx >= k.x0 && ty >= k.y0 && tx + (area.x1 - area.x0) <= k.x1 &&
            ty + (area.y1 - area.y0) <= k.y1) {
            sampling = Sampling::Aligned;
        }
    }
    SpanFunction shade = pickSpan<false>(sampling, modeFor(target, blend));
    for (int y = area.y0; y < area.y1; ++y) {
        span.v = v;
        shade(target, source, y, area.x0, area.x1, span);
        v += dv;
    }
}

}  // namespace engine::raster
