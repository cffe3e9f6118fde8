/*
 * Paints signed-distance shapes onto a canvas. The fills and shadows visit the pixel centres near
 * a shape, turn the distance there (negative inside) into a coverage from 0 to 1 and blend a
 * colour at that strength. The colour is either fixed or comes from a Paint, which the gradients
 * build on sampleStops. drawGloss stacks these passes from back to front, so their order decides
 * what stays visible.
 */
#include "tools/assetgen/Draw.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {

// Runs `visit` for every pixel centre inside `bounds` and the canvas.
template <typename Visit>
void forPixels(Canvas& canvas, const Bounds& bounds, Visit visit) {
    // The extra pixel on each side keeps edge pixels whose centres lie just outside the bounds. A
    // shape far off the canvas gives an empty range, so nothing is visited.
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.left)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.top)) - 1);
    int x1 = std::min(canvas.getWidth() - 1, static_cast<int>(std::ceil(bounds.right)) + 1);
    int y1 = std::min(canvas.getHeight() - 1, static_cast<int>(std::ceil(bounds.bottom)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            visit(x, y, Vec{x + 0.5f, y + 0.5f});
        }
    }
}

}  // namespace

// Needs at least one stop. Outside the list the end colours hold; with stops at 0, 0.45 and 1, t =
// 0.725 mixes the last two evenly. Two stops at the same t make a hard step.
Rgba sampleStops(const std::vector<GradientStop>& stops, float t) {
    if (t <= stops.front().t) {
        return stops.front().colour;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const GradientStop& a = stops[i - 1];
            const GradientStop& b = stops[i];
            float span = b.t - a.t;
            return mix(a.colour, b.colour, span > 0 ? (t - a.t) / span : 1);
        }
    }
    return stops.back().colour;
}

Paint linearGradient(Vec from, Vec to, std::vector<GradientStop> stops) {
    Vec axis = to - from;
    // The floor avoids dividing by zero when both ends coincide; t is then 0 everywhere.
    float lengthSquared = std::max(axis.dot(axis), 1e-6f);
    return [from, axis, lengthSquared, stops = std::move(stops)](Vec p, float) {
        return sampleStops(stops, (p - from).dot(axis) / lengthSquared);
    };
}

Paint radialGradient(Vec centre, float radius, std::vector<GradientStop> stops) {
    return [centre, radius, stops = std::move(stops)](Vec p, float) {
        return sampleStops(stops, (p - centre).length() / radius);
    };
}

Paint solid(Rgba colour) {
    return [colour](Vec, float) { return colour; };
}

void fill(Canvas& canvas, const Shape& shape, const Paint& paint) {
    forPixels(canvas, shape.getBounds(), [&](int x, int y, Vec p) {
        float d = shape(p);
        // A ramp one pixel wide, centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5
        // gives 0.
        float coverage = clamp01(0.5f - d);
        if (coverage > 0) {
            canvas.blend(x, y, paint(p, d), coverage);
        }
    });
}

void fill(Canvas& canvas, const Shape& shape, const Rgba& colour) {
    fill(canvas, shape, solid(colour));
}

void shadow(Canvas& canvas, const Shape& shape, Vec offset, float blur, const Rgba& colour) {
    Shape moved = shape.moved(offset);
    // The fade runs this far to both sides of the edge, so the bounds below grow by the same
    // amount. The floor keeps its range from being empty when blur is 0.
    float width = std::max(blur, 0.5f);
    forPixels(canvas, moved.getBounds().grown(width), [&](int x, int y, Vec p) {
        float coverage = 1 - smoothstep(-width, width, moved(p));
        if (coverage > 0) {
            canvas.blend(x, y, colour, coverage);
        }
    });
}

void innerShade(Canvas& canvas, const Shape& shape, float depth, const Rgba& colour) {
    forPixels(canvas, shape.getBounds(), [&](int x, int y, Vec p) {
        float d = shape(p);
        // The second factor rises from 0 at `depth` inside to 1 at the edge: with depth 4,
        // distance -2 gives 0.5.
        float coverage = clamp01(0.5f - d) * smoothstep(-depth, 0, d);
        if (coverage > 0) {
            canvas.blend(x, y, colour, coverage);
        }
    });
}

void drawGloss(Canvas& canvas, const Shape& shape, const GlossStyle& style) {
    const Bounds& b = shape.getBounds();
    float height = b.bottom - b.top;
    float width = b.right - b.left;
    if (style.shadowBlur > 0) {
        shadow(canvas, shape, style.shadowOffset, style.shadowBlur,
               Rgba(0, 0, 0, style.shadowAlpha));
    }
    // Covers the whole silhouette; the inset body painted next leaves only a band `rim` pixels
    // wide showing.
    fill(canvas, shape, style.base.shaded(-0.45f));
    Shape body = shape.offset(-style.rim);
    fill(canvas, body,
         linearGradient(
             Vec{0, b.top}, Vec{0, b.bottom},
             {{0, style.base.shaded(0.35f)}, {0.45f, style.base}, {1, style.base.shaded(-0.22f)}}));
    innerShade(canvas, body, std::max(2.0f, std::min(width, height) * 0.12f),
               style.base.shaded(-0.3f).withAlpha(0.55f));
    // A soft bounce of light near the bottom edge.
    Shape bounce = Shape::ellipse(Vec{(b.left + b.right) / 2, b.bottom - height * 0.2f},
                                  width * 0.3f, height * 0.12f)
                       .intersect(body.offset(-style.rim));
    shadow(canvas, bounce, Vec{0, 0}, std::max(1.5f, height * 0.05f),
           style.base.shaded(0.5f).withAlpha(0.45f));
    if (style.shine > 0) {
        // The ellipse spans 11% to 43% of the height (0.27 ± 0.16), within the gradient's 10% to
        // 45%. Clipping it to the inset body keeps it off the rim.
        Shape highlight =
            Shape::ellipse(Vec{(b.left + b.right) / 2 - width * 0.06f, b.top + height * 0.27f},
                           width * 0.33f, height * 0.16f)
                .intersect(body.offset(-style.rim * 0.8f));
        fill(canvas, highlight,
             linearGradient(Vec{0, b.top + height * 0.1f}, Vec{0, b.top + height * 0.45f},
                            {{0, Rgba(1, 1, 1, 0.85f * style.shine)},
                             {1, Rgba(1, 1, 1, 0.1f * style.shine)}}));
    }
}

}  // namespace assetgen
