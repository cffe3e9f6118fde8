/*
 * Paints the board pieces as vector shapes, each function returning a fresh square canvas.
 * Measures are given for a 70-pixel cell and multiplied by u, the ratio of the wanted size to 70,
 * so a piece keeps its proportions at other sizes. Offsets are taken from the centre, with y
 * growing downwards. Painting runs from back to front: most pieces lay down a glossy body, then
 * details, then a small highlight, so moving a call changes what covers what.
 */
#include "tools/assetgen/Candies.h"

#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Gems.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// Rim, blur and shadow offset scale with u like the shapes do; fixed pixel values would look heavy
// on small pieces and thin on large ones.
GlossStyle glossOf(Rgba base, float u) {
    GlossStyle style;
    style.base = base;
    style.rim = 2.5f * u;
    style.shadowBlur = 2.5f * u;
    style.shadowOffset = Vec{0, 2 * u};
    return style;
}

void twinkle(Canvas& canvas, const Shape& body, float u) {
    const Bounds& b = body.getBounds();
    // The spot is placed by fractions of the body's bounds, up and to the left, so it suits shapes
    // of different proportions. On a box 52 wide it lies 15.6 from the left edge. Clipping to the
    // body shrunk by 3 units keeps it clear of the 2.5-unit rim that glossOf sets.
    Vec at{b.left + (b.right - b.left) * 0.3f, b.top + (b.bottom - b.top) * 0.28f};
    fill(canvas, Shape::circle(at, 2.8f * u).intersect(body.offset(-3 * u)), Rgba(1, 1, 1, 0.95f));
}

// A zigzag bolt from top to bottom of a box, as a polygon.
Shape boltShape(Vec centre, float width, float height) {
    // Points are fractions of the half sizes, so the bolt stretches with its box. For a box of 30
    // by 42 the halves are 15 and 21, which puts the lower tip at (-4.5, 21) from the centre.
    float w = width / 2;
    float h = height / 2;
    return Shape::polygon({centre + Vec{0.15f * w, -h}, centre + Vec{-0.75f * w, 0.12f * h},
                           centre + Vec{-0.05f * w, 0.12f * h}, centre + Vec{-0.3f * w, h},
                           centre + Vec{0.8f * w, -0.2f * h}, centre + Vec{0.08f * w, -0.2f * h},
                           centre + Vec{0.45f * w, -h}});
}

Shape bombBody(Vec centre, float u) {
    return Shape::circle(centre + Vec{0, 3 * u}, 23 * u);
}

}  // namespace

Canvas drawThunderPiece(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape body = Shape::roundedBox(c, Vec{26, 26} * u, 12 * u);
    drawGloss(canvas, body, glossOf(Rgba::hex(0x5a49d6), u));
    Shape bolt = boltShape(c + Vec{0, 1 * u}, 30 * u, 42 * u).offset(1 * u);
    // With no offset and a bright colour the shadow becomes a glow around the bolt. It must
    // precede the fill, or it would tint the bolt itself.
    shadow(canvas, bolt, Vec{0, 0}, 4 * u, Rgba::hex(0xfff38a, 0.9f));
    fill(canvas, bolt,
         linearGradient(c - Vec{0, 20 * u}, c + Vec{0, 20 * u},
                        {{0, Rgba::hex(0xfffbd0)}, {1, Rgba::hex(0xffc21a)}}));
    fill(canvas, bolt.outline(1.6f * u), Rgba::hex(0xb86b00));
    twinkle(canvas, body, u);
    return canvas;
}

Canvas drawBombPiece(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape body = bombBody(c, u);
    Shape cap = Shape::roundedBox(c + Vec{9 * u, -18 * u}, Vec{7, 5} * u, 2 * u);
    // The cap is painted before the body, so that the ball covers its lower part and the cap seems
    // to grow out of it.
    drawGloss(canvas, cap, glossOf(Rgba::hex(0x6b6f7a), u));
    drawGloss(canvas, body, glossOf(Rgba::hex(0x34374a), u));
    fill(canvas, Shape::segment(c + Vec{11 * u, -22 * u}, c + Vec{19 * u, -29 * u}, 1.8f * u),
         Rgba::hex(0xc99b5a));
    // The spark sits just past the end of the fuse, at (19, -29), so the two read as joined. Move
    // them together.
    Vec spark = c + Vec{21 * u, -30 * u};
    shadow(canvas, Shape::circle(spark, 3 * u), Vec{0, 0}, 4 * u, Rgba::hex(0xffd23a, 0.9f));
    fill(canvas, Shape::star(spark, 6 * u, 2.5f * u, 5), Rgba::hex(0xfff2a0));
    // A red band tells it from the dark obstacles at a glance.
    fill(canvas, Shape::roundedBox(c + Vec{0, 5 * u}, Vec{23, 4} * u, 3 * u).intersect(body),
         Rgba::hex(0xf2481f, 0.9f));
    twinkle(canvas, body, u);
    return canvas;
}

Canvas drawColourPiece(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape body = Shape::circle(c, 27 * u);
    drawGloss(canvas, body, glossOf(Rgba::hex(0xf4f0ff), u));
    for (int colour = 0; colour < kCandyColours; ++colour) {
        float angle = 2 * kPi * colour / kCandyColours;
        // The dots start at the top and are spread evenly round the circle. With six colours their
        // centres are 15 units apart, the same as the ring's radius, and each dot is 14 across,
        // which leaves a gap of 1 unit. A seventh colour would make them overlap.
        Vec at = c + Vec{0, -15 * u}.rotated(angle);
        fill(canvas, Shape::circle(at, 7 * u), gemColour(colour));
        fill(canvas, Shape::circle(at - Vec{2, 2} * u, 2 * u), Rgba(1, 1, 1, 0.8f));
    }
    // The star's tips reach 9 units while the dots begin at 8, so painting it last lets it lap
    // over them slightly.
    fill(canvas, Shape::star(c, 9 * u, 4 * u, 5), Rgba::hex(0xffd23a));
    twinkle(canvas, body, u);
    return canvas;
}

Canvas drawLayeredBlock(int layers, int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    const Rgba shades[3] = {Rgba::hex(0x7fd3f5), Rgba::hex(0x3f9fe0), Rgba::hex(0x2a62c4)};
    // Layers count from 1: 1 gives the lightest shade and 3 the darkest, and 4 would wrap round to
    // the lightest. Zero is not allowed, as it would index before the array.
    Rgba base = shades[(layers - 1) % 3];
    Shape body = Shape::roundedBox(c, Vec{30, 30} * u, 8 * u);
    drawGloss(canvas, body, glossOf(base, u));
    // One frosted band per layer, so the count reads without colour.
    for (int layer = 0; layer < layers; ++layer) {
        // Each band lies 6.5 units further in than the one before: the half sizes are 23.5, 17 and
        // 10.5 for three layers.
        float inset = 6.5f * u + layer * 6.5f * u;
        fill(canvas,
             Shape::roundedBox(c, Vec{30, 30} * u - Vec{inset, inset}, 5 * u).outline(2 * u),
             Rgba(1, 1, 1, 0.55f));
    }
    twinkle(canvas, body, u);
    return canvas;
}

Canvas drawBread(int layers, int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    // Slices stacked from the back; the front one is whole.
    for (int layer = layers - 1; layer >= 0; --layer) {
        // Slices further back sit 5 units higher, so their tops show above the front one. For
        // three layers the offsets are -6, -1 and 4, and the loop runs from the highest to the
        // lowest so that nearer slices cover those behind.
        Vec at = c + Vec{0, 4 * u - layer * 5 * u};
        Shape slice = Shape::roundedBox(at + Vec{0, 6 * u}, Vec{24, 17} * u, 4 * u)
                          .unite(Shape::circle(at + Vec{-12 * u, -7 * u}, 13 * u))
                          .unite(Shape::circle(at + Vec{12 * u, -7 * u}, 13 * u));
        drawGloss(canvas, slice, glossOf(Rgba::hex(0xc9823a), u));
        // Shrinking the slice before filling it leaves a 4.5-unit edge of the darker gloss colour,
        // which serves as the crust.
        fill(canvas, slice.offset(-4.5f * u), Rgba::hex(0xffe3a8));
        innerShade(canvas, slice.offset(-4.5f * u), 3 * u, Rgba::hex(0xe8b86a, 0.7f));
    }
    return canvas;
}

Canvas drawQklBlocker(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape body = Shape::roundedBox(c, Vec{30, 30} * u, 7 * u);
    drawGloss(canvas, body, glossOf(Rgba::hex(0x6b3a1f), u));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // Row and column 0 and 1 become -14 and +14 units. As the squares reach 11 units from
            // their centres, 6 units of the base remain between them and 5 around the outside.
            Vec at = c + Vec{(column - 0.5f) * 28 * u, (row - 0.5f) * 28 * u};
            Shape square = Shape::roundedBox(at, Vec{11, 11} * u, 3 * u);
            fill(canvas, square, Rgba::hex(0x8a5030));
            innerShade(canvas, square, 3 * u, Rgba::hex(0x3d1d0c, 0.8f));
            fill(canvas, Shape::segment(at + Vec{-7, -7} * u, at + Vec{5, -7} * u, 1.2f * u),
                 Rgba::hex(0xc08a60, 0.8f));
        }
    }
    return canvas;
}

Canvas drawFruit(int fruit, int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    // The centre is lowered by 3 units to make room for the stem and leaf above the fruit.
    Vec c{size / 2.0f, size / 2.0f + 3 * u};
    // Fruits count from 1 and colours from 0.
    Rgba colour = gemColour(fruit - 1);
    Shape leaf = Shape::ellipse(c + Vec{8 * u, -24 * u}, 8 * u, 4 * u);
    Shape body = Shape::circle(c, 22 * u);
    // Fruits 1 and 5 keep the plain circle set above; the cases replace it where the outline
    // differs. Anything a fruit needs behind its body has to be painted here, before the gloss.
    switch (fruit) {
        case 2:
            body = Shape::ellipse(c, 26 * u, 19 * u);
            break;
        case 3:
            body = Shape::circle(c + Vec{-10 * u, 6 * u}, 14 * u)
                       .unite(Shape::circle(c + Vec{11 * u, 4 * u}, 14 * u));
            // The stalks go down first so that the cherries cover their lower ends. Both meet at
            // (2, -26).
            fill(canvas, Shape::segment(c + Vec{-8 * u, -6 * u}, c + Vec{2 * u, -26 * u}, 1.6f * u),
                 Rgba::hex(0x5b8a1e));
            fill(canvas, Shape::segment(c + Vec{10 * u, -8 * u}, c + Vec{2 * u, -26 * u}, 1.6f * u),
                 Rgba::hex(0x5b8a1e));
            break;
        case 4:
            // The smooth union rounds off the notch where the two circles cross, giving one soft
            // outline rather than two discs.
            body = Shape::circle(c + Vec{-5 * u, 0}, 20 * u)
                       .uniteSmooth(Shape::circle(c + Vec{6 * u, 0}, 20 * u), 4 * u);
            break;
        case 6: {
            Shape grapes = Shape::circle(c + Vec{0, 16 * u}, 9 * u);
            // Five grapes join the one already placed at (0, 16). The list used for the outlines
            // further down holds all six, so a grape moved here must be moved there too.
            const Vec spots[] = {{-10, -12}, {10, -12}, {0, -12}, {-5, 2}, {5, 2}};
            for (Vec spot : spots) {
                grapes = grapes.unite(Shape::circle(c + spot * u, 9 * u));
            }
            body = grapes;
            break;
        }
        default:
            break;
    }
    drawGloss(canvas, body, glossOf(colour, u));
    // The cluster is glossed as a single body, which hides the separate grapes. These rings bring
    // them back, and they have to follow the gloss or it would cover them.
    if (fruit == 6) {
        const Vec spots[] = {{-10, -12}, {10, -12}, {0, -12}, {-5, 2}, {5, 2}, {0, 16}};
        for (Vec spot : spots) {
            fill(canvas, Shape::circle(c + spot * u, 9 * u).outline(1.2f * u),
                 colour.shaded(-0.4f).withAlpha(0.6f));
        }
    }
    if (fruit == 5) {
        fill(canvas, Shape::star(c + Vec{0, -14 * u}, 6 * u, 3 * u, 5), colour.shaded(-0.45f));
    }
    // Cherries already have their stalks, so they get neither the leaf nor the brown stem.
    if (fruit != 3) {
        fill(canvas, leaf, Rgba::hex(0x4caf2a));
        fill(canvas, Shape::segment(c + Vec{0, -20 * u}, c + Vec{1 * u, -27 * u}, 1.5f * u),
             Rgba::hex(0x7a4b1e));
    }
    twinkle(canvas, body, u);
    return canvas;
}

Canvas drawCake(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape slice = Shape::polygon({c + Vec{-27, 22} * u, c + Vec{27, 22} * u, c + Vec{27, -6} * u,
                                  c + Vec{-20, -22} * u})
                      .offset(2 * u);
    drawGloss(canvas, slice, glossOf(Rgba::hex(0xffd9a8), u));
    // The filling is cut to the slice, so changing the band's size cannot push it past the cake's
    // sides.
    fill(canvas,
         Shape::roundedBox(c + Vec{2 * u, 6 * u}, Vec{27, 2.5f} * u, 2 * u).intersect(slice),
         Rgba::hex(0xf2481f));
    // The icing is not clipped: after its growth of 3 units it reaches 32 on the right, where the
    // slice ends at 29, and so hangs over the edge.
    Shape icing = Shape::polygon({c + Vec{-22, -20} * u, c + Vec{29, -4} * u, c + Vec{29, -1} * u,
                                  c + Vec{-22, -15} * u})
                      .offset(3 * u);
    fill(canvas, icing, Rgba::hex(0xf7559f));
    Shape cherry = Shape::circle(c + Vec{6 * u, -19 * u}, 6 * u);
    drawGloss(canvas, cherry, glossOf(Rgba::hex(0xe0202a), u));
    return canvas;
}

Canvas drawDonut(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape ring = Shape::circle(c, 27 * u).subtract(Shape::circle(c, 9 * u));
    drawGloss(canvas, ring, glossOf(Rgba::hex(0xd89a55), u));
    // The outer edge is raised by 1 unit, which bares slightly more dough below, while the inner
    // edge stays centred on the hole.
    Shape icing = Shape::circle(c + Vec{0, -1 * u}, 23 * u).subtract(Shape::circle(c, 12 * u));
    fill(canvas, icing, Rgba::hex(0xf7559f));
    innerShade(canvas, icing, 3 * u, Rgba::hex(0xb8306a, 0.6f));
    for (int sprinkle = 0; sprinkle < 8; ++sprinkle) {
        // Eight sprinkles stand 45 degrees apart, and the extra 0.3 radians keeps the first from
        // sitting exactly at the top.
        float angle = 2 * kPi * sprinkle / 8 + 0.3f;
        Vec at = c + Vec{0, -17 * u}.rotated(angle);
        // Turning the stroke by twice the angle varies its tilt from one sprinkle to the next. At
        // 3 units plus the stroke's thickness, it still fits within the icing whichever way it
        // points.
        Vec along = Vec{3 * u, 0}.rotated(angle * 2);
        fill(canvas, Shape::segment(at - along, at + along, 1.3f * u), gemColour(sprinkle % 6));
    }
    return canvas;
}

Canvas drawLockOverlay(int size) {
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape frame = Shape::roundedBox(c, Vec{31, 31} * u, 9 * u);
    // The low alpha lets the candy beneath show through; the outline and bars are nearly opaque so
    // the lock still stands out.
    fill(canvas, frame, Rgba::hex(0xc8f0ff, 0.28f));
    fill(canvas, frame.outline(3.5f * u), Rgba::hex(0x9fe2ff, 0.95f));
    for (int bar = -1; bar <= 1; ++bar) {
        float x = c.x + bar * 15 * u;
        fill(canvas, Shape::segment(Vec{x, c.y - 28 * u}, Vec{x, c.y + 28 * u}, 1.6f * u),
             Rgba::hex(0xe6f8ff, 0.85f));
    }
    Vec lock = c + Vec{0, 18 * u};
    // The shackle is a ring cut off 3 units above the lock's centre. The lock body reaches 7 units
    // up and is painted afterwards, so it hides the cut ends.
    fill(canvas,
         Shape::circle(lock - Vec{0, 6 * u}, 6 * u)
             .outline(2.2f * u)
             .intersect(Shape::roundedBox(lock - Vec{0, 9 * u}, Vec{9, 6} * u, 0)),
         Rgba::hex(0x8a94a8));
    Shape body = Shape::roundedBox(lock, Vec{9, 7} * u, 2.5f * u);
    drawGloss(canvas, body, glossOf(kGold, u));
    fill(canvas, Shape::circle(lock + Vec{0, -1 * u}, 1.8f * u), Rgba::hex(0x6b4a00));
    return canvas;
}

}  // namespace assetgen
