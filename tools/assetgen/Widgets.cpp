/*
 * Paints the button and panel backgrounds that other pictures build on. Each is layered from back
 * to front: a soft shadow, a darker base, a light or dark edge, then the face. The two button
 * functions work out the same geometry for a circle and a rounded box, and return where the face
 * ended up so that callers can draw on it.
 */
#include "tools/assetgen/Widgets.h"

#include <algorithm>

#include "tools/assetgen/Draw.h"

namespace assetgen {

namespace {

// The depth of a button's base below its face, in pixels, for a face of the given height.
float depthFor(float height) {
    // The minimum keeps small buttons visibly raised: a height of 100 gives 8, but 30 gives 3
    // instead of 2.4.
    return std::max(3.0f, height * 0.08f);
}

}  // namespace

ButtonFace drawRoundButton(Canvas& canvas, Rgba colour, bool pressed) {
    float size = static_cast<float>(std::min(canvas.getWidth(), canvas.getHeight()));
    float depth = depthFor(size);
    // Face and base together leave 5% of the size free above and below. For 100 pixels the depth
    // is 8 and the radius 41; the face is centred at 46 and the base at 54, so they span 5 to 95.
    float radius = size / 2 - depth / 2 - size * 0.05f;
    Vec top{canvas.getWidth() / 2.0f, canvas.getHeight() / 2.0f - depth / 2};
    Vec base = top + Vec{0, depth};
    // A pressed face sinks by 70% of the depth, and a thin edge of the base still shows. The base
    // itself stays put.
    Vec face = pressed ? top + Vec{0, depth * 0.7f} : top;
    Rgba tone = pressed ? colour.shaded(-0.1f) : colour;
    shadow(canvas, Shape::circle(base, radius), Vec{0, size * 0.02f}, size * 0.04f,
           Rgba(0, 0, 0, 0.3f));
    fill(canvas, Shape::circle(base, radius), tone.shaded(-0.4f));
    GlossStyle style;
    style.base = tone;
    style.rim = std::max(1.5f, size * 0.025f);
    style.shadowBlur = 0;
    // Half a pixel larger than the radius, while the face is half a pixel smaller: a light edge
    // one pixel wide remains.
    fill(canvas, Shape::circle(face, radius + 0.5f), Rgba(1, 1, 1, 0.6f));
    drawGloss(canvas, Shape::circle(face, radius - 0.5f), style);
    return {face, radius * 2, radius * 2};
}

ButtonFace drawPillButton(Canvas& canvas, Rgba colour, bool pressed, float cornerRadius) {
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    float depth = depthFor(h);
    float margin = std::max(2.0f, h * 0.05f);
    // The height is shared by the face and the depth below it: at 100 pixels, with depth 8 and
    // margin 5, half.y is 41 and the base ends at 95.
    Vec half{w / 2 - margin, (h - depth) / 2 - margin};
    Vec top{w / 2, margin + half.y};
    Vec base = top + Vec{0, depth};
    Vec face = pressed ? top + Vec{0, depth * 0.7f} : top;
    Rgba tone = pressed ? colour.shaded(-0.1f) : colour;
    shadow(canvas, Shape::roundedBox(base, half, cornerRadius), Vec{0, margin * 0.4f},
           margin * 0.8f, Rgba(0, 0, 0, 0.3f));
    fill(canvas, Shape::roundedBox(base, half, cornerRadius), tone.shaded(-0.4f));
    GlossStyle style;
    style.base = tone;
    style.rim = std::max(1.5f, h * 0.03f);
    style.shadowBlur = 0;
    fill(canvas, Shape::roundedBox(face, half + Vec{0.5f, 0.5f}, cornerRadius + 0.5f),
         Rgba(1, 1, 1, 0.55f));
    drawGloss(canvas, Shape::roundedBox(face, half - Vec{0.5f, 0.5f}, cornerRadius - 0.5f), style);
    return {face, half.x * 2, half.y * 2};
}

void drawPanel(Canvas& canvas, Rgba border, Rgba face, float cornerRadius) {
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    float margin = 8;
    // Raised 2 pixels to make room below: the panel ends at h - 10, and the shadow's offset of 4
    // and blur of 5 bring that to h - 1.
    Vec centre{w / 2, h / 2 - 2};
    Vec half{w / 2 - margin, h / 2 - margin};
    Shape outer = Shape::roundedBox(centre, half, cornerRadius);
    shadow(canvas, outer, Vec{0, 4}, 5, Rgba(0, 0, 0, 0.35f));
    fill(canvas, outer.moved(Vec{0, 3}), border.shaded(-0.4f));
    fill(canvas, outer,
         linearGradient(Vec{0, centre.y - half.y}, Vec{0, centre.y + half.y},
                        {{0, border.shaded(0.25f)}, {1, border.shaded(-0.1f)}}));
    // Reducing the radius by the same 8 pixels as the size keeps the border equally wide around
    // the corners.
    Shape inner = Shape::roundedBox(centre, half - Vec{8, 8}, std::max(2.0f, cornerRadius - 8));
    fill(canvas, inner.offset(1.5f), border.shaded(-0.35f));
    fill(canvas, inner,
         linearGradient(Vec{0, centre.y - half.y}, Vec{0, centre.y + half.y},
                        {{0, face.shaded(0.4f)}, {1, face}}));
    innerShade(canvas, inner, 6, face.shaded(-0.2f).withAlpha(0.5f));
}

}  // namespace assetgen
