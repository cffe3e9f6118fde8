#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/render/PixelBlock.h"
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

// Rounded half away from zero, as lround would, without a library call per row.
std::int32_t toFixed(float value) {
    double scaled = static_cast<double>(std::clamp(value, -30000.0f, 30000.0f) * kFixedOne);
    return scaled >= 0 ? static_cast<std::int32_t>(scaled + 0.5)
                       : -static_cast<std::int32_t>(0.5 - scaled);
}

// The fixed-point value `count` steps on from `value`, as stepping one by one reaches it.
std::int32_t stepped(std::int32_t value, std::int32_t step, int count) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value + std::int64_t{step} * count, INT32_MIN, INT32_MAX));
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

// Filters the texel square whose top-left corner is (x, y); the clamped form keeps every read
// inside the source's clamp rectangle, the plain one trusts the caller.
template <bool Clamp>
[[gnu::always_inline]] inline std::uint32_t filter(const Source& src, std::int32_t u,
                                                   std::int32_t v) {
    int x = u >> 16, y = v >> 16;
    int xa = x, xb = x + 1, ya = y, yb = y + 1;
    if constexpr (Clamp) {
        const PixelRect& k = src.clamp;
        xa = std::clamp(xa, k.x0, k.x1 - 1);
        xb = std::clamp(xb, k.x0, k.x1 - 1);
        ya = std::clamp(ya, k.y0, k.y1 - 1);
        yb = std::clamp(yb, k.y0, k.y1 - 1);
    }
    const std::uint32_t* rowA = src.texels + static_cast<std::size_t>(ya) * src.width;
    const std::uint32_t* rowB = src.texels + static_cast<std::size_t>(yb) * src.width;
    std::uint32_t t00 = rowA[xa], t10 = rowA[xb], t01 = rowB[xa], t11 = rowB[xb];
    // Most of a picture is flat colour or empty: four equal texels need no filtering.
    if (t00 == t10 && t00 == t01 && t00 == t11) {
        return t00;
    }
    std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
    std::uint32_t fy = static_cast<std::uint32_t>(v >> 8) & 0xFFu;
    std::uint32_t w00 = ((256 - fx) * (256 - fy)) >> 8;
    std::uint32_t w10 = (fx * (256 - fy)) >> 8;
    std::uint32_t w01 = ((256 - fx) * fy) >> 8;
    return pixel::mix(t00, t10, t01, t11, w00, w10, w01, 256 - w00 - w10 - w01);
}

template <Sampling S, bool Clamp>
[[gnu::always_inline]] inline std::uint32_t sample(const Source& src, std::int32_t u,
                                                   std::int32_t v) {
    if constexpr (S == Sampling::Nearest) {
        int x = u >> 16, y = v >> 16;
        if constexpr (Clamp) {
            x = std::clamp(x, src.clamp.x0, src.clamp.x1 - 1);
            y = std::clamp(y, src.clamp.y0, src.clamp.y1 - 1);
        }
        return src.texels[static_cast<std::size_t>(y) * src.width + x];
    } else {
        return filter<Clamp>(src, u, v);
    }
}

template <Mode M>
[[gnu::always_inline]] inline void put(std::uint32_t& dst, std::uint16_t* mask, std::uint32_t p) {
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

// Blocks of four pixels (see PixelBlock.h) serve the common spans: no stencil to test per pixel,
// no colour ramp, and for sampled textures no clamping. The one-pixel loop does the rest.
template <Sampling S, bool Gouraud, Mode M, bool Stencil, bool Clamp>
constexpr bool kInBlocks = !Gouraud && !Stencil && !Clamp && M != Mode::Mask;

template <Mode M>
[[gnu::always_inline]] inline void putBlock(std::uint32_t* dst, pixel::Block p) {
    // A premultiplied word with alpha 0 is all zero, and changes nothing in either mode.
    if (pixel::isZero(p)) {
        return;
    }
    if constexpr (M == Mode::Additive) {
        pixel::storeBlock(dst, pixel::blendAdditive(pixel::loadBlock(dst), p));
    } else if (pixel::isOpaque(p)) {
        pixel::storeBlock(dst, p);
    } else {
        pixel::storeBlock(dst, pixel::blendNormal(pixel::loadBlock(dst), p));
    }
}

// How far each pixel of a block lies along the span from the first one, in 16.16 texels.
struct BlockSteps {
    pixel::Block u, v;

    explicit BlockSteps(const Span& s) {
        auto du = static_cast<std::uint32_t>(s.du), dv = static_cast<std::uint32_t>(s.dv);
        u = pixel::Block{0, du, 2 * du, 3 * du};
        v = pixel::Block{0, dv, 2 * dv, 3 * dv};
    }
};

// The texels of the next four pixels, with the span's coordinates stepping along. Texels are
// gathered straight into vectors: going through a small array would stall each vector load
// until the four word stores before it have landed.
template <Sampling S>
[[gnu::always_inline]] inline pixel::Block sampleBlock(const Source& src,
                                                       const std::uint32_t* texelRow, int x,
                                                       const BlockSteps& steps, Span& s) {
    if constexpr (S == Sampling::Aligned) {
        return pixel::loadBlock(texelRow + x);
    } else {
        auto texel = [&src](std::int32_t u, std::int32_t v) {
            return src.texels + static_cast<std::size_t>(v >> 16) * src.width + (u >> 16);
        };
        const std::uint32_t* p0 = texel(s.u, s.v);
        const std::uint32_t* p1 = texel(s.u + s.du, s.v + s.dv);
        const std::uint32_t* p2 = texel(s.u + 2 * s.du, s.v + 2 * s.dv);
        const std::uint32_t* p3 = texel(s.u + 3 * s.du, s.v + 3 * s.dv);
        pixel::Block u = pixel::splat(static_cast<std::uint32_t>(s.u)) + steps.u;
        pixel::Block v = pixel::splat(static_cast<std::uint32_t>(s.v)) + steps.v;
        s.u += pixel::kBlockSize * s.du;
        s.v += pixel::kBlockSize * s.dv;
        if constexpr (S == Sampling::Nearest) {
            return pixel::Block{*p0, *p1, *p2, *p3};
        } else {
            std::ptrdiff_t below = src.width;
            pixel::Block a{p0[0], p1[0], p2[0], p3[0]};
            pixel::Block b{p0[1], p1[1], p2[1], p3[1]};
            pixel::Block c{p0[below], p1[below], p2[below], p3[below]};
            pixel::Block d{p0[below + 1], p1[below + 1], p2[below + 1], p3[below + 1]};
            // Around most pictures lies empty space: nothing to mix there.
            if (pixel::isZero(a | b | c | d)) {
                return pixel::Block{};
            }
            return pixel::mix(a, b, c, d, (u >> 8) & 0xFFu, (v >> 8) & 0xFFu);
        }
    }
}

// Pixels `from` to `to` of a row one at a time, with the span's state stepping along.
template <Sampling S, bool Gouraud, Mode M, bool Stencil, bool Clamp>
[[gnu::always_inline]] inline void pixelByPixel(std::uint32_t* dst, const std::uint8_t* stencil,
                                                std::uint16_t* mask, const Source& source,
                                                const std::uint32_t* texelRow, int from, int to,
                                                Span& s) {
    for (int x = from; x < to; ++x) {
        if (!Stencil || stencil[x] != 0) {
            std::uint32_t color = Gouraud ? packGouraud(s.c) : s.color;
            std::uint32_t p;
            if constexpr (S == Sampling::Solid) {
                p = color;
            } else {
                std::uint32_t texel;
                if constexpr (S == Sampling::Aligned) {
                    texel = texelRow[x];
                } else {
                    texel = sample<S, Clamp>(source, s.u, s.v);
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
}

// Pixels `from` to `to`, in blocks where the kind of span allows it.
template <Sampling S, bool Gouraud, Mode M, bool Stencil, bool Clamp>
[[gnu::always_inline]] inline void run(std::uint32_t* dst, const std::uint8_t* stencil,
                                       std::uint16_t* mask, const Source& source,
                                       const std::uint32_t* texelRow, int from, int to, Span& s) {
    int x = from;
    if constexpr (kInBlocks<S, Gouraud, M, Stencil, Clamp>) {
        pixel::Block tint = pixel::splat(s.color);
        BlockSteps steps(s);
        for (; x + pixel::kBlockSize <= to; x += pixel::kBlockSize) {
            pixel::Block p = tint;
            if constexpr (S != Sampling::Solid) {
                p = sampleBlock<S>(source, texelRow, x, steps, s);
                if (s.tinted) {
                    p = pixel::modulate(p, tint);
                }
            }
            putBlock<M>(dst + x, p);
        }
    }
    pixelByPixel<S, Gouraud, M, Stencil, Clamp>(dst, stencil, mask, source, texelRow, x, to, s);
}

// Narrows [first, last) to the steps i with lo <= start + step·i < hi. A division in floating
// point gives each bound to within a step (an integer division per bound and row costs more than
// the row's edge pixels); a step or two of integer checks makes it exact.
void keepInside(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi,
                std::int64_t& first, std::int64_t& last) {
    if (step == 0) {
        if (start < lo || start >= hi) {
            last = first;
        }
        return;
    }
    auto at = [&](std::int64_t i) { return start + step * i; };
    auto estimate = [&](std::int64_t bound) {
        double steps = std::ceil(static_cast<double>(bound - start) / static_cast<double>(step));
        return static_cast<std::int64_t>(
            std::clamp(steps, static_cast<double>(first), static_cast<double>(last)));
    };
    // The first step at or past a bound the steps move towards.
    auto firstReaching = [&](std::int64_t bound, auto reached) {
        std::int64_t i = estimate(bound);
        while (i > first && reached(at(i - 1))) {
            --i;
        }
        while (i < last && !reached(at(i))) {
            ++i;
        }
        return i;
    };
    if (step > 0) {
        first = firstReaching(lo, [lo](std::int64_t p) { return p >= lo; });
        last = std::max(first, firstReaching(hi, [hi](std::int64_t p) { return p >= hi; }));
    } else {
        std::int64_t low = firstReaching(hi, [hi](std::int64_t p) { return p < hi; });
        std::int64_t high = firstReaching(lo, [lo](std::int64_t p) { return p < lo; });
        first = low;
        last = std::max(low, high);
    }
}

// One row of a shape. The span arrives by value and the source is copied: pixel stores could
// alias integers reached through a reference, which would make the compiler reload them after
// every pixel.
template <Sampling S, bool Gouraud, Mode M, bool Stencil>
void shadeRow(const Target& t, const Source* src, int y, int x0, int x1, Span s) {
    std::size_t row = static_cast<std::size_t>(y) * t.width;
    std::uint32_t* dst = t.pixels + row;
    const std::uint8_t* stencil = Stencil ? t.stencil + row : nullptr;
    std::uint16_t* mask = t.mask ? t.mask + row : nullptr;
    if (t.maskBounds) {
        *t.maskBounds = t.maskBounds->unite({x0, y, x1, y + 1});
    }
    Source source = src ? *src : Source();
    if constexpr (S == Sampling::Solid && !Gouraud && M == Mode::Normal && !Stencil) {
        if (pixel::alphaOf(s.color) == 255) {
            pixel::fill(dst + x0, static_cast<std::size_t>(x1 - x0), s.color);
            return;
        }
    }
    if constexpr (S == Sampling::Aligned) {
        const std::uint32_t* texelRow =
            source.texels + static_cast<std::size_t>(s.v >> 16) * source.width + (s.u >> 16);
        run<S, Gouraud, M, Stencil, false>(dst + x0, Stencil ? stencil + x0 : nullptr,
                                           mask ? mask + x0 : nullptr, source, texelRow, 0, x1 - x0,
                                           s);
    } else if constexpr (S == Sampling::Nearest || S == Sampling::Bilinear) {
        // Only the pixels whose samples reach past the clamp rectangle pay for clamping.
        const PixelRect& k = source.clamp;
        std::int64_t reach = S == Sampling::Bilinear ? 1 : 0;
        std::int64_t first = 0, last = x1 - x0;
        keepInside(s.u, s.du, std::int64_t{k.x0} << 16, (k.x1 - reach) * std::int64_t{65536}, first,
                   last);
        keepInside(s.v, s.dv, std::int64_t{k.y0} << 16, (k.y1 - reach) * std::int64_t{65536}, first,
                   last);
        int a = x1, b = x1;
        if (first < last) {
            a = x0 + static_cast<int>(first);
            b = x0 + static_cast<int>(last);
        }
        pixelByPixel<S, Gouraud, M, Stencil, true>(dst, stencil, mask, source, nullptr, x0, a, s);
        run<S, Gouraud, M, Stencil, false>(dst, stencil, mask, source, nullptr, a, b, s);
        pixelByPixel<S, Gouraud, M, Stencil, true>(dst, stencil, mask, source, nullptr, b, x1, s);
    } else {
        run<S, Gouraud, M, Stencil, false>(dst, stencil, mask, source, nullptr, x0, x1, s);
    }
}

using SpanFunction = void (*)(const Target&, const Source*, int, int, int, Span);

template <Sampling S, bool Gouraud, Mode M>
SpanFunction pickStencil(bool stencil) {
    return stencil ? shadeRow<S, Gouraud, M, true> : shadeRow<S, Gouraud, M, false>;
}

template <Sampling S, bool Gouraud>
SpanFunction pickMode(Mode mode, bool stencil) {
    switch (mode) {
        case Mode::Mask:
            return pickStencil<S, Gouraud, Mode::Mask>(stencil);
        case Mode::Additive:
            return pickStencil<S, Gouraud, Mode::Additive>(stencil);
        case Mode::Normal:
            break;
    }
    return pickStencil<S, Gouraud, Mode::Normal>(stencil);
}

template <bool Gouraud>
SpanFunction pickSpan(Sampling sampling, Mode mode, bool stencil) {
    switch (sampling) {
        case Sampling::Solid:
            return pickMode<Sampling::Solid, Gouraud>(mode, stencil);
        case Sampling::Nearest:
            return pickMode<Sampling::Nearest, Gouraud>(mode, stencil);
        case Sampling::Aligned:
            return pickMode<Sampling::Aligned, Gouraud>(mode, stencil);
        case Sampling::Bilinear:
            break;
    }
    return pickMode<Sampling::Bilinear, Gouraud>(mode, stencil);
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

// One side of a shape, from its upper to its lower end: it crosses the row centres yc with
// top ≤ yc < bottom. Shapes that share a side see its ends in the same order, so they compute the
// same crossings to the last bit and neither overlap nor leave a gap along it.
struct Edge {
    float topX = 0, topY = 0, bottomY = 0, slope = 0;

    Edge() = default;
    Edge(const Vertex& a, const Vertex& b) {
        bool aAbove = a.y < b.y || (a.y == b.y && a.x < b.x);
        const Vertex& top = aAbove ? a : b;
        const Vertex& bottom = aAbove ? b : a;
        topX = top.x;
        topY = top.y;
        bottomY = bottom.y;
        slope = (bottom.x - top.x) / (bottom.y - top.y);
    }
    bool crosses(float yc) const { return topY <= yc && yc < bottomY; }
    float x(float yc) const { return topX + (yc - topY) * slope; }
};

// An upright filtered rectangle steps through the same texel columns on every row: the columns
// and their weights are worked out once, and each row first mixes its two texel rows into one.
template <Mode M, bool Stencil>
void filteredRect(const Target& t, const Source& src, const PixelRect& area, const Span& span,
                  std::int32_t v, std::int32_t dv) {
    const PixelRect& k = src.clamp;
    int count = area.x1 - area.x0;
    // Per pixel: the mixed column left of its sample, the one right of it and the weight of the
    // right one.
    std::vector<std::uint32_t> left(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> right(static_cast<std::size_t>(count));
    std::vector<std::uint32_t> weight(static_cast<std::size_t>(count));
    int first = k.x1, last = k.x0;
    std::int32_t u = span.u;
    for (int i = 0; i < count; ++i, u += span.du) {
        int x = u >> 16;
        int a = std::clamp(x, k.x0, k.x1 - 1), b = std::clamp(x + 1, k.x0, k.x1 - 1);
        left[i] = static_cast<std::uint32_t>(a);
        right[i] = static_cast<std::uint32_t>(b);
        weight[i] = static_cast<std::uint32_t>(u >> 8) & 0xFFu;
        first = std::min(first, a);
        last = std::max(last, b);
    }
    for (int i = 0; i < count; ++i) {
        left[i] -= static_cast<std::uint32_t>(first);
        right[i] -= static_cast<std::uint32_t>(first);
    }
    int columns = last - first + 1;
    std::vector<std::uint32_t> mixed(static_cast<std::size_t>(columns));
    pixel::Block tint = pixel::splat(span.color);
    for (int y = area.y0; y < area.y1; ++y, v += dv) {
        int ty = v >> 16;
        std::uint32_t fy = static_cast<std::uint32_t>(v >> 8) & 0xFFu;
        const std::uint32_t* rowA =
            src.texels + static_cast<std::size_t>(std::clamp(ty, k.y0, k.y1 - 1)) * src.width +
            first;
        const std::uint32_t* rowB =
            src.texels + static_cast<std::size_t>(std::clamp(ty + 1, k.y0, k.y1 - 1)) * src.width +
            first;
        int c = 0;
        pixel::Lanes down = pixel::perWord(pixel::splat(fy));
        for (; c + pixel::kBlockSize <= columns; c += pixel::kBlockSize) {
            pixel::storeBlock(mixed.data() + c, pixel::lerp(pixel::loadBlock(rowA + c),
                                                            pixel::loadBlock(rowB + c), down));
        }
        for (; c < columns; ++c) {
            std::uint32_t ta = rowA[c], tb = rowB[c];
            mixed[c] = ta == tb ? ta : pixel::lerp(ta, tb, fy);
        }
        std::size_t row = static_cast<std::size_t>(y) * t.width + area.x0;
        std::uint32_t* dst = t.pixels + row;
        const std::uint8_t* stencil = Stencil ? t.stencil + row : nullptr;
        std::uint16_t* mask = t.mask ? t.mask + row : nullptr;
        int i = 0;
        if constexpr (!Stencil && M != Mode::Mask) {
            const std::uint32_t* m = mixed.data();
            for (; i + pixel::kBlockSize <= count; i += pixel::kBlockSize) {
                // Gathered straight into vectors (see sampleBlock).
                const std::uint32_t* l = left.data() + i;
                const std::uint32_t* r = right.data() + i;
                pixel::Block ta{m[l[0]], m[l[1]], m[l[2]], m[l[3]]};
                pixel::Block tb{m[r[0]], m[r[1]], m[r[2]], m[r[3]]};
                pixel::Block texel =
                    pixel::lerp(ta, tb, pixel::perWord(pixel::loadBlock(weight.data() + i)));
                putBlock<M>(dst + i, span.tinted ? pixel::modulate(texel, tint) : texel);
            }
        }
        for (; i < count; ++i) {
            if (Stencil && stencil[i] == 0) {
                continue;
            }
            std::uint32_t ta = mixed[left[i]], tb = mixed[right[i]];
            std::uint32_t texel = ta == tb ? ta : pixel::lerp(ta, tb, weight[i]);
            put<M>(dst[i], mask ? mask + i : nullptr,
                   span.tinted ? pixel::modulate(texel, span.color) : texel);
        }
        if (t.maskBounds) {
            *t.maskBounds = t.maskBounds->unite({area.x0, y, area.x1, y + 1});
        }
    }
}

template <Mode M>
void filteredRect(const Target& t, const Source& src, const PixelRect& area, const Span& span,
                  std::int32_t v, std::int32_t dv) {
    if (t.stencil) {
        filteredRect<M, true>(t, src, area, span, v, dv);
    } else {
        filteredRect<M, false>(t, src, area, span, v, dv);
    }
}

}  // namespace

namespace {

// A convex outline of 3 or 4 corners whose texture coordinates and colours lie on one plane over
// it, walked row by row: each row's span runs between the two sides it crosses.
void drawConvex(const Target& target, const Source* source, const Vertex* v, int count,
                BlendMode blend) {
    const Vertex& v0 = v[0];
    float ex1 = v[1].x - v0.x, ey1 = v[1].y - v0.y;
    float ex2 = v[2].x - v0.x, ey2 = v[2].y - v0.y;
    float area = ex1 * ey2 - ex2 * ey1;
    if (!(std::fabs(area) > 1e-6f)) {
        return;
    }
    float top = v0.y, bottom = v0.y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, v[i].y);
        bottom = std::max(bottom, v[i].y);
    }
    const PixelRect& clip = target.clip;
    int yStart = firstPixel(top, clip.y0, clip.y1);
    int yEnd = firstPixel(bottom, clip.y0, clip.y1);
    if (yStart >= yEnd) {
        return;
    }

    // Plane gradients of an attribute f given at the first three corners.
    auto gradient = [&](float f0, float f1, float f2, float& dx, float& dy) {
        float d1 = f1 - f0, d2 = f2 - f0;
        dx = (d1 * ey2 - d2 * ey1) / area;
        dy = (d2 * ex1 - d1 * ex2) / area;
    };
    Sampling sampling = samplingFor(source);
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    float uBias = sampling == Sampling::Bilinear ? 0.5f : 0.0f;
    if (source) {
        gradient(v0.u, v[1].u, v[2].u, dudx, dudy);
        gradient(v0.v, v[1].v, v[2].v, dvdx, dvdy);
    }
    bool gouraud = v0.color != v[1].color || v0.color != v[2].color;
    float dcdx[4] = {}, dcdy[4] = {};
    if (gouraud) {
        for (int i = 0; i < 4; ++i) {
            gradient(channelOf(v0.color, i), channelOf(v[1].color, i), channelOf(v[2].color, i),
                     dcdx[i], dcdy[i]);
        }
    }
    Mode mode = modeFor(target, blend);
    bool stencil = target.stencil != nullptr;
    SpanFunction shade = gouraud ? pickSpan<true>(sampling, mode, stencil)
                                 : pickSpan<false>(sampling, mode, stencil);

    Edge edges[4];
    for (int i = 0; i < count; ++i) {
        edges[i] = Edge(v[i], v[(i + 1) % count]);
    }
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
        float left = 0, right = 0;
        bool crossed = false;
        for (int i = 0; i < count; ++i) {
            if (edges[i].crosses(yc)) {
                float x = edges[i].x(yc);
                left = crossed ? std::min(left, x) : x;
                right = crossed ? std::max(right, x) : x;
                crossed = true;
            }
        }
        int x0 = firstPixel(left, clip.x0, clip.x1);
        int x1 = firstPixel(right, clip.x0, clip.x1);
        if (!crossed || x0 >= x1) {
            continue;
        }
        // Worked out where the row enters the frame and stepped on to where the clip lets it
        // start, so a pixel comes out the same whatever clip it is drawn under (a redraw of part
        // of the frame matches the whole frame's pixels).
        int entry = firstPixel(left, 0, target.width);
        int skipped = x0 - entry;
        float dx = static_cast<float>(entry) + 0.5f - v0.x;
        float dy = yc - v0.y;
        span.u = stepped(toFixed(v0.u + dudx * dx + dudy * dy - uBias), span.du, skipped);
        span.v = stepped(toFixed(v0.v + dvdx * dx + dvdy * dy - uBias), span.dv, skipped);
        if (gouraud) {
            for (int i = 0; i < 4; ++i) {
                span.c[i] = stepped(toFixed(channelOf(v0.color, i) + dcdx[i] * dx + dcdy[i] * dy),
                                    span.dc[i], skipped);
            }
        }
        shade(target, source, y, x0, x1, span);
    }
}

}  // namespace

void drawTriangle(const Target& target, const Source* source, const Vertex (&v)[3],
                  BlendMode blend) {
    drawConvex(target, source, v, 3, blend);
}

void drawQuad(const Target& target, const Source* source, const Vertex (&v)[4], BlendMode blend) {
    drawConvex(target, source, v, 4, blend);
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
    // From where the rectangle enters the frame, stepped on to the clipped corner: the same
    // pixels whatever the clip (see drawConvex).
    int entryX = firstPixel(topLeft.x, 0, target.width);
    int entryY = firstPixel(topLeft.y, 0, target.height);
    float u0 = topLeft.u + dudx * (static_cast<float>(entryX) + 0.5f - topLeft.x) - bias;
    float v0 = topLeft.v + dvdy * (static_cast<float>(entryY) + 0.5f - topLeft.y) - bias;
    Span span;
    span.color = topLeft.color;
    span.tinted = topLeft.color != 0xFFFFFFFFu;
    span.du = toFixed(dudx);
    span.u = stepped(toFixed(u0), span.du, area.x0 - entryX);
    std::int32_t dv = toFixed(dvdy);
    std::int32_t v = stepped(toFixed(v0), dv, area.y0 - entryY);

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
    Mode mode = modeFor(target, blend);
    if (sampling == Sampling::Bilinear) {
        switch (mode) {
            case Mode::Normal:
                return filteredRect<Mode::Normal>(target, *source, area, span, v, dv);
            case Mode::Additive:
                return filteredRect<Mode::Additive>(target, *source, area, span, v, dv);
            case Mode::Mask:
                return filteredRect<Mode::Mask>(target, *source, area, span, v, dv);
        }
    }
    SpanFunction shade = pickSpan<false>(sampling, mode, target.stencil != nullptr);
    for (int y = area.y0; y < area.y1; ++y) {
        span.v = v;
        shade(target, source, y, area.x0, area.x1, span);
        v += dv;
    }
}

}  // namespace engine::raster
