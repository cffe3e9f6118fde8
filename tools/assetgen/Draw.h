#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Colour.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

// The colour of a filled pixel, from its centre and its signed distance to the shape's edge.
using Paint = std::function<Rgba(Vec p, float distance)>;

// Gradients as paints; a stop list runs from t = 0 to t = 1 in order.
struct GradientStop {
    float t;
    Rgba colour;
};
Rgba sampleStops(const std::vector<GradientStop>& stops, float t);
Paint linearGradient(Vec from, Vec to, std::vector<GradientStop> stops);
Paint radialGradient(Vec centre, float radius, std::vector<GradientStop> stops);
Paint solid(Rgba colour);

// Fills `shape` with one-pixel anti-aliased edges.
void fill(Canvas& canvas, const Shape& shape, const Paint& paint);
void fill(Canvas& canvas, const Shape& shape, const Rgba& colour);
// A soft shadow or glow of `shape`, moved by `offset` and blurred over `blur` pixels.
void shadow(Canvas& canvas, const Shape& shape, Vec offset, float blur, const Rgba& colour);
// Light that falls off inward from the edge over `depth` pixels, inside the shape only: the rim
// shading that makes a flat fill look rounded.
void innerShade(Canvas& canvas, const Shape& shape, float depth, const Rgba& colour);

// A rounded, glossy body: dark rim, vertical gradient, inner rim shade, a bright reflection near
// the bottom and a highlight near the top. Used by gems, buttons and icons alike.
struct GlossStyle {
    Rgba base;
    float rim = 2.5f;      // width of the darker rim, pixels
    float shine = 0.8f;    // strength of the top highlight, 0 … 1
    float shadowBlur = 3;  // 0: no drop shadow
    Vec shadowOffset{0, 2};
    float shadowAlpha = 0.35f;
};
void drawGloss(Canvas& canvas, const Shape& shape, const GlossStyle& style);

}  // namespace assetgen
