/*
 * Draws the gem pictures and packs them into one sprite sheet. A colour index picks both the
 * silhouette and the body colour, and drawGem layers glow, gloss, details and outline over them.
 * Measures are in units of 1/64 of the cell, so one design serves every size; at 32 points the
 * cell is 64 pixels and a unit is one pixel.
 */
#include "tools/assetgen/Gems.h"

#include <cmath>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/SpriteSheet.h"

namespace assetgen {

Rgba gemColour(int colour) {
    static constexpr Rgba kColours[kCandyColours] = {Rgba::hex(0x8fcc12), Rgba::hex(0xfbd21a),
                                                     Rgba::hex(0xf2481f), Rgba::hex(0xf7559f),
                                                     Rgba::hex(0x17b8f2), Rgba::hex(0x9b5de5)};
    // Indexes wrap, so 6 gives colour 0 again; gemShape wraps the same way, which keeps colour and
    // shape paired. The index must not be negative.
    return kColours[colour % kCandyColours];
}

Shape gemShape(int colour, float size) {
    float u = size / 64.0f;
    // Sits one unit above the middle, leaving more room below, where drawGem's drop shadow falls.
    Vec centre{size / 2, size / 2 - u};
    switch (colour % kCandyColours) {
        case 0: {
            // A leaf: two circle arcs meeting in tips at the upper right and lower left.
            Vec across = Vec{1, 1} * (15 * u / std::sqrt(2.0f));
            // The circle centres lie 15 units either side of the middle, so with radius 30 the
            // overlap is 30 units wide and its tips are about 26 units out, before the offset.
            return Shape::circle(centre + across, 30 * u)
                .intersect(Shape::circle(centre - across, 30 * u))
                .offset(2.5f * u);
        }
        case 1:
            return Shape::star(centre + Vec{0, 1.5f * u}, 25 * u, 13 * u, 5).offset(3.2f * u);
        case 2:
            return Shape::heart(centre + Vec{0, 1 * u}, 48 * u).offset(1.5f * u);
        case 3:
            return Shape::regularPolygon(centre, 24 * u, 6).offset(3.5f * u);
        case 4:
            return Shape::drop(centre + Vec{0, -0.5f * u}, 52 * u).offset(1 * u);
        default: {
            Shape flower = Shape::circle(centre, 13 * u);
            for (int petal = 0; petal < 5; ++petal) {
                // Petals start straight up and follow every 72 degrees; each reaches 13 + 11 = 24
                // units from the centre.
                Vec at = centre + Vec{0, -13 * u}.rotated(2 * kPi * petal / 5);
                flower = flower.uniteSmooth(Shape::circle(at, 11 * u), 4 * u);
            }
            return flower;
        }
    }
}

Canvas drawGem(int colour, bool selected, int size) {
    float u = size / 64.0f;
    Canvas canvas(size, size);
    Shape shape = gemShape(colour, static_cast<float>(size));
    Rgba base = gemColour(colour);
    if (selected) {
        // The glow goes down before the body, and the drop shadow is switched off below because it
        // would darken the glow.
        shadow(canvas, shape.offset(2 * u), Vec{0, 0}, 3 * u, Rgba(1, 1, 0.85f, 1));
        base = base.shaded(0.15f);
    }
    GlossStyle style;
    style.base = base;
    style.rim = 2.5f * u;
    style.shadowBlur = selected ? 0 : 2.5f * u;
    style.shadowOffset = Vec{0, 2 * u};
    drawGloss(canvas, shape, style);
    if (colour % kCandyColours == 0) {
        // Repeats the centre used in gemShape; move both together or the leaf's vein slips off its
        // axis.
        Vec c{size / 2.0f, size / 2.0f - u};
        fill(canvas, Shape::segment(c + Vec{-13, 13} * u, c + Vec{13, -13} * u, 1.1f * u),
             base.shaded(-0.35f).withAlpha(0.55f));
    }
    // A small twinkle on the upper left, as if the light caught a facet.
    const Bounds& b = shape.getBounds();
    Vec sparkle{b.left + (b.right - b.left) * 0.28f, b.top + (b.bottom - b.top) * 0.3f};
    // Clipping to the inset shape keeps the twinkle away from the edge on every silhouette.
    fill(canvas, Shape::circle(sparkle, 2.6f * u).intersect(shape.offset(-3 * u)),
         Rgba(1, 1, 1, 0.95f));
    if (selected) {
        fill(canvas, shape.offset(-0.5f * u).outline(2.5f * u), Rgba(1, 1, 1, 1));
    }
    return canvas;
}

bool writeGemSheet(OutputTree& out) {
    SpriteSheet sheet;
    int size = points(32);
    for (int c = 0; c < kGemColours; ++c) {
        sheet.addFrame("syms/s" + std::to_string(c) + ".png", drawGem(c, false, size));
    }
    for (int c = 0; c < kGemColours; ++c) {
        sheet.addFrame("syms/" + std::to_string(c) + "s.png", drawGem(c, true, size));
    }
    for (int c = 0; c < kCandyColours; ++c) {
        sheet.addFrame("syms/" + std::to_string(c) + ".png", drawGem(c, false, points(35)));
    }
    return sheet.write(out, "syms.plist", "syms.png");
}

}  // namespace assetgen
