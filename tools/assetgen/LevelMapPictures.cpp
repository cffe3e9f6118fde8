/*
 * Draws the graphics of the level map and delivers them in two ways. levelMapPictures lists three
 * larger pictures with the functions that draw them later, while writeLevelSheet draws the small
 * frames at once, adds them to a SpriteSheet and writes that out as one image with its plist. The
 * drawing helpers keep no state between calls. Paired frames, such as open and locked or pressed
 * and released, use the same canvas size so that one can replace the other in place.
 */
#include "tools/assetgen/LevelMapPictures.h"

#include <cmath>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/SpriteSheet.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

constexpr Rgba kStarGold = Rgba::hex(0xffc62e);
constexpr Rgba kStarEdge = Rgba::hex(0xb0620c);

Vec middle(const Canvas& canvas) {
    return Vec{canvas.getWidth() / 2.0f, canvas.getHeight() / 2.0f};
}

// Laid out on a square of 100 units, u being one, with y running down from the centre. The body
// spans -10 to 38 and the legs -12 to 12, so the legs join the arch to the body. The keyhole is
// subtracted last, from the finished union, so that no other part fills it again.
Shape lockSymbol(Vec centre, float size) {
    float u = size / 100;
    Shape body = Shape::roundedBox(centre + Vec{0, 14 * u}, Vec{30 * u, 24 * u}, 7 * u);
    // The box removes the circle below y = -12, its own centre line, and leaves the upper half as
    // an arch.
    Shape shackle =
        Shape::circle(centre + Vec{0, -12 * u}, 22 * u)
            .outline(9 * u)
            .subtract(Shape::roundedBox(centre + Vec{0, 14 * u}, Vec{40 * u, 26 * u}, 0));
    Shape legs =
        Shape::roundedBox(centre + Vec{-22 * u, 0}, Vec{4.5f * u, 12 * u}, 2 * u)
            .unite(Shape::roundedBox(centre + Vec{22 * u, 0}, Vec{4.5f * u, 12 * u}, 2 * u));
    Shape keyhole =
        Shape::circle(centre + Vec{0, 10 * u}, 6 * u)
            .unite(Shape::roundedBox(centre + Vec{0, 20 * u}, Vec{2.5f * u, 8 * u}, 2 * u));
    return body.unite(shackle).unite(legs).subtract(keyhole);
}

// A star with a dark rim and a light top, as on the classic stage-end panel.
void drawStar(Canvas& canvas, Vec centre, float radius, Rgba colour, Rgba edge) {
    // The rim is a larger star in the edge colour, mostly hidden by the star painted over it. It
    // reaches 1.08 times the radius, and callers must leave room for that: 21 points become about
    // 22.7 on a 48-point canvas.
    Shape star = Shape::star(centre, radius, radius * 0.48f, 5);
    shadow(canvas, star, Vec{0, radius * 0.08f}, radius * 0.1f, Rgba(0, 0, 0, 0.3f));
    fill(canvas, star.offset(radius * 0.08f), edge);
    fill(canvas, star,
         linearGradient(centre - Vec{0, radius}, centre + Vec{0, radius},
                        {{0, colour.shaded(0.45f)}, {0.55f, colour}, {1, colour.shaded(-0.2f)}}));
    fill(canvas,
         Shape::ellipse(centre + Vec{-radius * 0.2f, -radius * 0.35f}, radius * 0.28f,
                        radius * 0.14f),
         Rgba(1, 1, 1, 0.45f));
}

// The button of an open level: a glossy jelly tile in the classic buttons' pink.
Canvas openLevelButton() {
    Canvas canvas(points(66), points(64));
    drawPillButton(canvas, kPink, false, points(16));
    return canvas;
}

Canvas lockedLevelButton() {
    Canvas canvas(points(66), points(64));
    ButtonFace face = drawPillButton(canvas, kGrey, false, points(16));
    float size = face.height * 0.6f;
    drawSymbol(canvas, lockSymbol(face.centre, size), size);
    return canvas;
}

// Three dark slots under the number, 18 points apart, that earned stars cover.
Canvas starSlots() {
    Canvas canvas(points(54), points(18));
    for (int k = 0; k < 3; ++k) {
        // The centres fall at 9, 27 and 45 points, which centres the row in the 54 points.
        Vec centre{static_cast<float>(points(9 + 18 * k)), canvas.getHeight() / 2.0f};
        fill(canvas, Shape::star(centre, points(8), points(8) * 0.48f, 5),
             Rgba(0.35f, 0.08f, 0.22f, 0.45f));
    }
    return canvas;
}

Canvas smallStar() {
    Canvas canvas(points(16), points(16));
    drawStar(canvas, middle(canvas), points(7), kStarGold, kStarEdge);
    return canvas;
}

// Both states use a radius of 21 points and the 0.48 inner ratio of drawStar. Changing one branch
// alone would make the star alter its shape when it is earned.
Canvas bigStar(bool earned) {
    Canvas canvas(points(48), points(48));
    if (earned) {
        drawStar(canvas, middle(canvas), points(21), kStarGold, kStarEdge);
    } else {
        Shape star = Shape::star(middle(canvas), points(21), points(21) * 0.48f, 5);
        fill(canvas, star, Rgba(0.55f, 0.4f, 0.35f, 0.35f));
        innerShade(canvas, star, points(3), Rgba(0.3f, 0.15f, 0.1f, 0.35f));
    }
    return canvas;
}

Canvas pageDot(bool current) {
    Canvas canvas(points(12), points(12));
    Shape dot = Shape::circle(middle(canvas), points(current ? 5 : 4));
    shadow(canvas, dot, Vec{0, 2}, 2, Rgba(0.3f, 0.1f, 0.3f, 0.35f));
    if (current) {
        fill(canvas, dot, kPink);
        fill(canvas, dot.outline(2.5f), Rgba(1, 1, 1));
    } else {
        fill(canvas, dot, Rgba(1, 1, 1, 0.5f));
    }
    return canvas;
}

// Stretched 2.5 × 4 under a pressed button: a soft warm glow.
Canvas selectionGlow() {
    // 28 by 17 points stretched this way gives 70 by 68, slightly more than the 66 by 64 of a
    // level button.
    Canvas canvas(points(28), points(17));
    Vec centre = middle(canvas);
    float rx = canvas.getWidth() / 2.0f - 1;
    float ry = canvas.getHeight() / 2.0f - 1;
    fill(canvas, Shape::ellipse(centre, rx, ry), [centre, rx, ry](Vec p, float) {
        float dx = (p.x - centre.x) / rx;
        float dy = (p.y - centre.y) / ry;
        // d is 0 in the middle and 1 on the ellipse. The opacity 0.85 * a * a is 0.85 in the
        // middle, about 0.21 halfway and 0 at the rim, so the stretched picture shows no hard
        // edge. Without the clamp the square would rise again just outside the ellipse.
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::max(0.0f, 1 - d);
        return Rgba(1, 0.95f, 0.6f, 0.85f * a * a);
    });
    return canvas;
}

// The dark heart, 2 pixels larger, is painted first and shows as a rim around the gradient one.
Canvas heartIcon() {
    Canvas canvas(points(28), points(28));
    Shape heart = Shape::heart(middle(canvas), points(24));
    shadow(canvas, heart, Vec{0, 3}, 3, Rgba(0.4f, 0, 0.1f, 0.35f));
    fill(canvas, heart.offset(2), Rgba::hex(0x8c1030));
    fill(canvas, heart,
         linearGradient(Vec{0, 0}, Vec{0, static_cast<float>(canvas.getHeight())},
                        {{0, Rgba::hex(0xff7b8e)}, {1, Rgba::hex(0xe0213f)}}));
    fill(canvas, Shape::ellipse(middle(canvas) + Vec{-points(5), -points(5)}, points(4), points(2)),
         Rgba(1, 1, 1, 0.55f));
    return canvas;
}

// The symbol comes as a function because its place is known only after the button is drawn: the
// face for the given pressed state supplies its centre and size.
Canvas roundSymbolButton(int sizeInPoints, Rgba colour, bool pressed, Shape (*symbol)(Vec, float)) {
    Canvas canvas(points(sizeInPoints), points(sizeInPoints));
    ButtonFace face = drawRoundButton(canvas, colour, pressed);
    float size = face.width * 0.62f;
    drawSymbol(canvas, symbol(face.centre, size), size);
    return canvas;
}

Canvas plusButton(TextRenderer& text, bool pressed) {
    Canvas canvas(points(28), points(28));
    ButtonFace face = drawRoundButton(canvas, kGreen, pressed);
    drawGlyphSymbol(canvas, text, "+", face.centre + Vec{0, 1}, face.width * 0.7f);
    return canvas;
}

// Gold rays behind the highest opened level; it turns slowly.
Canvas currentLight(TextRenderer&) {
    Canvas canvas(points(120), points(120));
    Vec centre = middle(canvas);
    float radius = canvas.getWidth() / 2.0f - 2;
    const int kRays = 12;
    // The rays stand 30 degrees apart and span 0.13 radians, about 7.4 degrees, to each side, so
    // light and gap are about equally wide. The tip between the two side corners bends the outer
    // edge towards the circle. The fill fades to nothing at the radius, so that edge does not show
    // as the light turns.
    for (int i = 0; i < kRays; ++i) {
        float angle = static_cast<float>(i) * 2 * kPi / kRays;
        Vec tip{std::cos(angle) * radius, std::sin(angle) * radius};
        Vec side{std::cos(angle + 0.13f) * radius, std::sin(angle + 0.13f) * radius};
        Vec other{std::cos(angle - 0.13f) * radius, std::sin(angle - 0.13f) * radius};
        fill(canvas, Shape::polygon({centre, centre + side, centre + tip * 1.0f, centre + other}),
             radialGradient(centre, radius,
                            {{0, Rgba(1, 0.95f, 0.55f, 0.9f)}, {1, Rgba(1, 0.8f, 0.3f, 0)}}));
    }
    fill(canvas, Shape::circle(centre, radius * 0.55f),
         radialGradient(centre, radius * 0.55f,
                        {{0, Rgba(1, 1, 0.8f, 0.7f)}, {1, Rgba(1, 0.9f, 0.5f, 0)}}));
    return canvas;
}

// The map's sky: the main menu's colours, lighter, with rows of candy dots, so the buttons read.
Canvas mapBackground(TextRenderer&) {
    Canvas canvas(points(320), points(720));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // Two pixels larger than the canvas on each side, so that no softened edge of the box falls
    // inside the picture.
    Shape all = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w / 2 + 2, h / 2 + 2}, 0);
    fill(canvas, all,
         linearGradient(
             Vec{0, 0}, Vec{0, h},
             {{0, Rgba::hex(0x9ad8ff)}, {0.5f, Rgba::hex(0xd4c6ff)}, {1, Rgba::hex(0xffd0e4)}}));
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 9; ++column) {
            // The dots are w / 8 and h / 23 apart, so the first and last of an even row sit on the
            // picture's edges. Odd rows move by half a step, which puts their ninth dot's centre
            // outside.
            Vec at{(column + (row % 2) * 0.5f) * w / 8, row * h / 23};
            fill(canvas, Shape::circle(at, points(3)), Rgba(1, 1, 1, 0.18f));
        }
    }
    const float waves[] = {h - points(60), h - points(30)};
    const Rgba colours[] = {Rgba::hex(0xffb3d4), Rgba::hex(0xfff1a8)};
    for (int i = 0; i < 2; ++i) {
        float base = waves[i];
        // The value is the height of p above the wave line, negative below it, where the hill is
        // filled. One full sine runs across the width, and i shifts the second hill by one radian.
        // The wave rises 10 points over base, so the bounds start 12 points above it.
        Shape hill([=](Vec p) { return base - points(10) * std::sin(p.x / w * 2 * kPi + i) - p.y; },
                   Bounds{0, base - points(12), w, h});
        fill(canvas, hill, colours[i]);
    }
    return canvas;
}

// The tiles the level maps name: the board's light and dark squares first, as the classic board
// draws its cells; the other GIDs have markers for whoever opens a map in an editor.
Canvas boardTiles(TextRenderer&) {
    const int tile = points(35);
    Canvas canvas(tile * 8, tile * 8);
    for (int gid = 1; gid <= 64; ++gid) {
        // GIDs count from 1 along the rows, eight to a row: GID 10 has column 9 % 8 = 1 and row 9
        // / 8 = 1.
        Vec centre{((gid - 1) % 8 + 0.5f) * tile, ((gid - 1) / 8 + 0.5f) * tile};
        Shape cell = Shape::roundedBox(centre, Vec{tile / 2.0f, tile / 2.0f}, 0);
        if (gid <= 2) {
            fill(canvas, cell, gid == 1 ? Rgba(1, 1, 1, 0.42f) : Rgba(0.85f, 0.8f, 1, 0.32f));
        } else {
            fill(canvas, Shape::circle(centre, tile * 0.3f),
                 Rgba::hex(0x3aa6ef).shaded(static_cast<float>(gid % 5) * 0.12f - 0.2f));
        }
    }
    return canvas;
}

}  // namespace

const std::vector<Picture>& levelMapPictures() {
    static const std::vector<Picture> kPictures = {
        {"images/bg_level.png", mapBackground},
        {"level_current_light.png", currentLight},
        {"share/map/board.png", boardTiles},
    };
    return kPictures;
}

// The frames must be added before write, which puts out the image and the plist and whose result
// is passed on to the caller. Names ending in _s are the pressed buttons. The renderer serves the
// plus buttons alone, since the other symbols are shapes.
bool writeLevelSheet(OutputTree& out, TextRenderer& text) {
    SpriteSheet sheet;
    sheet.addFrame("level/level_1.png", openLevelButton());
    sheet.addFrame("level/level_disable.png", lockedLevelButton());
    sheet.addFrame("level/level_stars.png", starSlots());
    sheet.addFrame("level/icon_star.png", smallStar());
    sheet.addFrame("level/star_big.png", bigStar(true));
    sheet.addFrame("level/star_big_empty.png", bigStar(false));
    sheet.addFrame("level/ball_sel.png", pageDot(true));
    sheet.addFrame("level/ball_unsel.png", pageDot(false));
    sheet.addFrame("level/sel.png", selectionGlow());
    sheet.addFrame("level/icon_heart.png", heartIcon());
    sheet.addFrame("level/btn_plus.png", plusButton(text, false));
    sheet.addFrame("level/btn_plus_s.png", plusButton(text, true));
    sheet.addFrame("level/btn_shop.png", roundSymbolButton(44, kOrange, false, giftSymbol));
    sheet.addFrame("level/btn_shop_s.png", roundSymbolButton(44, kOrange, true, giftSymbol));
    sheet.addFrame("level/btn_classic.png", roundSymbolButton(44, kBlue, false, gridSymbol));
    sheet.addFrame("level/btn_classic_s.png", roundSymbolButton(44, kBlue, true, gridSymbol));
    sheet.addFrame("level/btn_settings.png", roundSymbolButton(44, kPurple, false, gearSymbol));
    sheet.addFrame("level/btn_settings_s.png", roundSymbolButton(44, kPurple, true, gearSymbol));
    return sheet.write(out, "level.plist", "level.png");
}

}  // namespace assetgen
