/*
 * Builds icon silhouettes as signed-distance shapes and draws them with a soft shadow. The symbol
 * builders only combine primitives around a centre, with lengths as fractions of `size` (often as
 * `u`, a hundredth of it) and y pointing down, so an icon scales as a whole. Painting is separate:
 * drawSymbol fills such a shape, while drawGlyphSymbol gets its silhouette from a font character
 * instead.
 */
#include "tools/assetgen/Icons.h"

#include <cmath>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Lettering.h"

namespace assetgen {

Shape pauseSymbol(Vec centre, float size) {
    // Half extents: at size 100 the bars are 22 wide and 64 tall, with centres 34 apart, which
    // leaves a gap of 12.
    Vec half{size * 0.11f, size * 0.32f};
    float gap = size * 0.17f;
    return Shape::roundedBox(centre - Vec{gap, 0}, half, size * 0.06f)
        .unite(Shape::roundedBox(centre + Vec{gap, 0}, half, size * 0.06f));
}

Shape crossSymbol(Vec centre, float size) {
    float r = size * 0.3f;
    float w = size * 0.09f;
    return Shape::segment(centre + Vec{-r, -r}, centre + Vec{r, r}, w)
        .unite(Shape::segment(centre + Vec{-r, r}, centre + Vec{r, -r}, w));
}

Shape speakerSymbol(Vec centre, float size) {
    float u = size / 100;
    // Shifted left to make room for the waves on the right.
    Vec c = centre + Vec{-12 * u, 0};
    Shape body = Shape::polygon({c + Vec{-24 * u, -12 * u}, c + Vec{-8 * u, -12 * u},
                                 c + Vec{10 * u, -30 * u}, c + Vec{10 * u, 30 * u},
                                 c + Vec{-8 * u, 12 * u}, c + Vec{-24 * u, 12 * u}})
                     .offset(3 * u);
    // Two sound waves: rings cut to the right-hand side.
    Shape right =
        Shape::polygon({c + Vec{16 * u, 0}, c + Vec{80 * u, -60 * u}, c + Vec{80 * u, 60 * u}});
    // The wedge must cut the rings before they join the body; cutting the union would remove most
    // of the speaker too.
    Shape waves = Shape::circle(c + Vec{12 * u, 0}, 20 * u)
                      .outline(8 * u)
                      .unite(Shape::circle(c + Vec{12 * u, 0}, 36 * u).outline(8 * u))
                      .intersect(right);
    return body.unite(waves);
}

Shape noteSymbol(Vec centre, float size) {
    float u = size / 100;
    Shape headA = Shape::ellipse(centre + Vec{-22 * u, 24 * u}, 13 * u, 10 * u);
    Shape headB = Shape::ellipse(centre + Vec{20 * u, 16 * u}, 13 * u, 10 * u);
    // Each stem ends at the height of its head's centre and overlaps the head's right side: stem A
    // ends at -4 + 28 = 24, just as stem B ends at 16. The beam runs from the outer edge of one
    // stem to that of the other, -15 to 35, so moving a stem means moving the beam.
    Shape stemA = Shape::roundedBox(centre + Vec{-11 * u, -4 * u}, Vec{4 * u, 28 * u}, 2 * u);
    Shape stemB = Shape::roundedBox(centre + Vec{31 * u, -12 * u}, Vec{4 * u, 28 * u}, 2 * u);
    Shape beam = Shape::polygon({centre + Vec{-15 * u, -32 * u}, centre + Vec{35 * u, -42 * u},
                                 centre + Vec{35 * u, -28 * u}, centre + Vec{-15 * u, -18 * u}});
    return headA.unite(headB).unite(stemA).unite(stemB).unite(beam);
}

Shape gearSymbol(Vec centre, float size) {
    float u = size / 100;
    Shape teeth = Shape::star(centre, 40 * u, 30 * u, 8).offset(3 * u);
    Shape ring = Shape::circle(centre, 31 * u);
    // The hole is cut last, because the disc would fill it again if only the teeth had been cut.
    return teeth.unite(ring).subtract(Shape::circle(centre, 13 * u));
}

Shape speechSymbol(Vec centre, float size) {
    float u = size / 100;
    Shape bubble = Shape::roundedBox(centre + Vec{0, -6 * u}, Vec{36 * u, 26 * u}, 16 * u);
    // The tail starts at 12 to 14 units, above the bubble's lower edge at 20, so the two overlap
    // and join without a seam.
    Shape tail = Shape::polygon({centre + Vec{-18 * u, 12 * u}, centre + Vec{2 * u, 14 * u},
                                 centre + Vec{-24 * u, 36 * u}})
                     .offset(2 * u);
    Shape dots = Shape::circle(centre + Vec{-16 * u, -6 * u}, 5 * u)
                     .unite(Shape::circle(centre + Vec{0, -6 * u}, 5 * u))
                     .unite(Shape::circle(centre + Vec{16 * u, -6 * u}, 5 * u));
    // The dots are holes, so whatever lies behind the icon shows through them.
    return bubble.unite(tail).subtract(dots);
}

Shape gridSymbol(Vec centre, float size) {
    float u = size / 100;
    // Three tiles with a star in place of the fourth. Centres 34 apart and sides of 26 leave gaps
    // of 8 units.
    Shape grid = Shape::roundedBox(centre + Vec{-17 * u, -17 * u}, Vec{13 * u, 13 * u}, 5 * u);
    grid = grid.unite(Shape::roundedBox(centre + Vec{17 * u, -17 * u}, Vec{13 * u, 13 * u}, 5 * u));
    grid = grid.unite(Shape::roundedBox(centre + Vec{-17 * u, 17 * u}, Vec{13 * u, 13 * u}, 5 * u));
    return grid.unite(Shape::star(centre + Vec{17 * u, 18 * u}, 17 * u, 8 * u, 5).offset(1 * u));
}

Shape giftSymbol(Vec centre, float size) {
    float u = size / 100;
    Shape box = Shape::roundedBox(centre + Vec{0, 12 * u}, Vec{30 * u, 22 * u}, 4 * u);
    Shape lid = Shape::roundedBox(centre + Vec{0, -16 * u}, Vec{35 * u, 9 * u}, 4 * u);
    Shape bowLeft = Shape::ellipse(centre + Vec{-12 * u, -33 * u}, 12 * u, 8 * u);
    Shape bowRight = Shape::ellipse(centre + Vec{12 * u, -33 * u}, 12 * u, 8 * u);
    Shape ribbon = Shape::roundedBox(centre + Vec{0, 6 * u}, Vec{5 * u, 34 * u}, 1 * u);
    // The ribbon is a gap 10 units wide cut through box and lid, not a painted band. It starts at
    // -28, so it also nicks the bow above the lid.
    return box.unite(lid).unite(bowLeft).unite(bowRight).subtract(ribbon);
}

Shape dotsSymbol(Vec centre, float size) {
    float u = size / 100;
    // Centres 26 apart with radius 9 leave 8 units between dots.
    return Shape::circle(centre + Vec{-26 * u, 0}, 9 * u)
        .unite(Shape::circle(centre, 9 * u))
        .unite(Shape::circle(centre + Vec{26 * u, 0}, 9 * u));
}

Shape brushSymbol(Vec centre, float size) {
    float u = size / 100;
    Vec tip = centre + Vec{-24 * u, 26 * u};
    Shape handle =
        Shape::segment(centre + Vec{4 * u, -2 * u}, centre + Vec{30 * u, -30 * u}, 7 * u);
    Shape ferrule =
        Shape::segment(centre + Vec{-6 * u, 8 * u}, centre + Vec{4 * u, -2 * u}, 10 * u);
    // The two circles only just touch (centres about 17 units apart, radii 13 + 4), so it is the
    // smooth union that fills the waist and tapers the bristles to a point.
    Shape bristles = Shape::circle(centre + Vec{-12 * u, 14 * u}, 13 * u)
                         .uniteSmooth(Shape::circle(tip, 4 * u), 10 * u);
    return handle.unite(ferrule).unite(bristles);
}

Shape slashSymbol(Vec centre, float size) {
    // Reaches further out than crossSymbol's arms, 0.36 of the size against 0.3.
    float r = size * 0.36f;
    return Shape::segment(centre + Vec{-r, -r}, centre + Vec{r, r}, size * 0.06f);
}

void drawSymbol(Canvas& canvas, const Shape& symbol, float size, Rgba colour) {
    // Offset and blur both scale with the icon: at size 100 they are 3 pixels each. The shadow has
    // to come first or it would tint the symbol.
    shadow(canvas, symbol, Vec{0, size * 0.03f}, size * 0.03f, Rgba(0, 0, 0, 0.35f));
    fill(canvas, symbol, colour);
}

void drawGlyphSymbol(Canvas& canvas, TextRenderer& text, const char* glyph, Vec centre, float size,
                     Rgba colour) {
    // Trimming to the ink makes the centring below follow the visible glyph rather than the font's
    // spacing. A glyph without ink draws nothing.
    Mask mask = trimMask(text.render(kBoldFontPath, static_cast<int>(size * 1.3f), glyph));
    if (mask.isEmpty()) {
        return;
    }
    int left = static_cast<int>(std::lround(centre.x - mask.getWidth() / 2.0f));
    int top = static_cast<int>(std::lround(centre.y - mask.getHeight() / 2.0f));
    // Padding first gives the blur room to spread. The same 4 pixels are taken off the position
    // below to keep the shadow aligned; its drop is cut to whole pixels, 2 at size 50 and none
    // below 25.
    Mask soft = mask.padded(4).blurred(2);
    soft.draw(canvas, left - 4, top - 4 + static_cast<int>(size * 0.04f),
              solid(Rgba(0, 0, 0, 0.35f)));
    mask.draw(canvas, left, top, solid(colour));
}

}  // namespace assetgen
