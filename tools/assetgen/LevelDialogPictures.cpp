/*
 * Draws the grey button, heart, big stars and power-up icons and lists them under their file
 * names. makeLevelDialogPictures pairs names with drawing functions, and nothing is drawn until an
 * entry's function is called with a text renderer. The power-ups share powerUpIcon, which paints
 * the face and hands its centre and width to a function that paints the symbol. The heart and the
 * earned star share glossy, which asks a shape function for an outline of the right size.
 */
#include <cmath>
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// The candy colours of the level mode, for the rainbow and the lollipop's swirl.
constexpr Rgba kCandyColours[] = {Rgba::hex(0x5cc83b), Rgba::hex(0xffc62e), Rgba::hex(0xec3d3d),
                                  Rgba::hex(0xf5548f), Rgba::hex(0x3aa6ef), Rgba::hex(0x9b5de5)};
constexpr float kPi = 3.14159265f;

// The renderer is unnamed because no text is drawn; the parameter is there so that the function
// fits a picture entry.
Canvas greyButton(TextRenderer&) {
    // The look of an offer that cannot be taken: same size and insets as the coloured buttons.
    Canvas canvas(points(120), points(44));
    drawPillButton(canvas, kGrey.shaded(0.15f), false, points(18));
    return canvas;
}

// A glossy shape of the given colour, `size` points square, with a soft drop shadow.
Canvas glossy(int size, Rgba colour, Shape (*shapeIn)(float side)) {
    // The shape function gets the side in pixels, after the points conversion. Rim, blur and
    // shadow offset are plain pixel counts and do not grow with size.
    Canvas canvas(points(size), points(size));
    GlossStyle style;
    style.base = colour;
    style.rim = 3;
    style.shadowBlur = 4;
    style.shadowOffset = Vec{0, 3};
    drawGloss(canvas, shapeIn(static_cast<float>(canvas.getWidth())), style);
    return canvas;
}

Shape heartShape(float s) {
    return Shape::heart(Vec{s / 2, s / 2 + 2}, s * 0.8f).offset(2);
}

// The points reach about 0.44 + 0.04 = 0.48 of the side from the centre, just inside the edge. The
// earned star and its hollow both use this shape on a 64-point canvas, so one covers the other
// exactly.
Shape bigStarShape(float s) {
    return Shape::star(Vec{s / 2, s / 2 + s * 0.03f}, s * 0.44f, s * 0.21f, 5).offset(s * 0.04f);
}

// The hollow a star is shown in before it is earned.
Canvas bigStarSlot(TextRenderer&) {
    Canvas canvas(points(64), points(64));
    float s = static_cast<float>(canvas.getWidth());
    Shape star = bigStarShape(s);
    fill(canvas, star, Rgba(0.45f, 0.25f, 0.2f, 0.28f));
    innerShade(canvas, star, s * 0.08f, Rgba(0.3f, 0.12f, 0.08f, 0.45f));
    fill(canvas, star.outline(2), Rgba(1, 1, 1, 0.5f));
    return canvas;
}

// A power-up: its symbol drawn on a round glossy face of its colour. Armed on the level's bar,
// a golden ring glows around the face.
template <typename Draw>
Canvas powerUpIcon(Rgba face, Draw drawSymbolOn, bool armed = false) {
    // The symbol is placed by the face that drawRoundButton returns, not by the canvas, so it
    // follows the face's size and position.
    Canvas canvas(points(44), points(44));
    ButtonFace button = drawRoundButton(canvas, face, false);
    drawSymbolOn(canvas, button.centre, button.width);
    if (armed) {
        // Painted after the symbol, so the ring lies on top where they meet. Its shadow has no
        // offset and so glows evenly all around.
        Shape ring = Shape::circle(button.centre, button.width / 2 + 1).outline(points(2));
        shadow(canvas, ring, Vec{0, 0}, 4, Rgba::hex(0xfff6a0, 0.9f));
        fill(canvas, ring, kGold);
    }
    return canvas;
}

// The stick goes first so that the head hides its upper end.
Canvas lollipop(bool armed) {
    return powerUpIcon(
        Rgba::hex(0xffd6ea),
        [](Canvas& canvas, Vec c, float w) {
            Vec head = c + Vec{w * 0.06f, -w * 0.1f};
            float r = w * 0.26f;
            fill(canvas, Shape::segment(head, c + Vec{-w * 0.26f, w * 0.34f}, w * 0.05f),
                 Rgba::hex(0xfff4e2));
            GlossStyle style;
            style.base = kPink;
            style.rim = 2;
            drawGloss(canvas, Shape::circle(head, r), style);
            for (int turn = 0; turn < 3; ++turn) {
                // The ring radii are 0.3, 0.52 and 0.74 of the head's, in colours 1, 3 and 5 of
                // the list: yellow, pink and purple.
                float radius = r * (0.3f + 0.22f * turn);
                fill(canvas, Shape::circle(head, radius).outline(w * 0.035f),
                     kCandyColours[turn * 2 + 1].withAlpha(0.85f));
            }
        },
        armed);
}

// The symbol is laid out on a face 100 units wide, with u as one unit. The farthest corner, (-10,
// 38), lies about 39 units out, 41 with the offset, so the bolt stays within the face's radius of
// 50.
Canvas thunder(bool armed) {
    return powerUpIcon(
        kBlue,
        [](Canvas& canvas, Vec c, float w) {
            float u = w / 100;
            Shape bolt = Shape::polygon({c + Vec{8 * u, -38 * u}, c + Vec{-20 * u, 6 * u},
                                         c + Vec{-2 * u, 6 * u}, c + Vec{-10 * u, 38 * u},
                                         c + Vec{20 * u, -8 * u}, c + Vec{2 * u, -8 * u}})
                             .offset(2 * u);
            GlossStyle style;
            style.base = kGold;
            style.rim = 2;
            drawGloss(canvas, bolt, style);
        },
        armed);
}

// Uses the same 100-unit layout as thunder. The ball is painted over the lower end of the fuse and
// the spark over its upper end.
Canvas bomb(bool armed) {
    return powerUpIcon(
        kOrange,
        [](Canvas& canvas, Vec c, float w) {
            float u = w / 100;
            Vec body = c + Vec{-4 * u, 6 * u};
            fill(canvas, Shape::segment(body, c + Vec{22 * u, -26 * u}, 4 * u),
                 Rgba::hex(0x6b4a2e));
            GlossStyle style;
            style.base = Rgba::hex(0x3b3552);
            style.rim = 2;
            drawGloss(canvas, Shape::circle(body, 26 * u), style);
            Vec spark = c + Vec{24 * u, -30 * u};
            fill(canvas, Shape::star(spark, 12 * u, 5 * u, 6), kGold);
            fill(canvas, Shape::circle(spark, 4 * u), Rgba(1, 1, 1));
        },
        armed);
}

Canvas colorful(bool armed) {
    return powerUpIcon(
        Rgba::hex(0xfff4e2),
        [](Canvas& canvas, Vec c, float w) {
            float r = w * 0.32f;
            Shape ball = Shape::circle(c, r);
            shadow(canvas, ball, Vec{0, 2}, 3, Rgba(0, 0, 0, 0.3f));
            const int slices = 6;
            // Each slice takes 60 degrees. Its corners lie at 1.5 r, so its straight outer side is
            // still 1.5 * cos 30 = 1.3 r away and the intersection leaves a true arc; with corners
            // at r the ball would get flat sides. The slice count must not exceed the length of
            // kCandyColours.
            for (int k = 0; k < slices; ++k) {
                float a0 = 2 * kPi * k / slices;
                float a1 = 2 * kPi * (k + 1) / slices;
                Shape wedge = Shape::polygon({c, c + Vec{std::cos(a0), std::sin(a0)} * (r * 1.5f),
                                              c + Vec{std::cos(a1), std::sin(a1)} * (r * 1.5f)});
                fill(canvas, wedge.intersect(ball), kCandyColours[k]);
            }
            innerShade(canvas, ball, r * 0.3f, Rgba(0, 0, 0, 0.25f));
            fill(canvas, Shape::ellipse(c + Vec{-r * 0.3f, -r * 0.45f}, r * 0.35f, r * 0.18f),
                 Rgba(1, 1, 1, 0.6f));
        },
        armed);
}

Canvas package(TextRenderer&) {
    return powerUpIcon(kPurple, [](Canvas& canvas, Vec c, float w) {
        float size = w * 0.62f;
        drawSymbol(canvas, giftSymbol(c, size), size, Rgba::hex(0xffe27a));
    });
}

// "+5" on a green badge: the out-of-moves offer's extra moves.
Canvas plusFive(TextRenderer& text) {
    Canvas canvas(points(44), points(44));
    ButtonFace face = drawRoundButton(canvas, kGreen, false);
    drawGlyphSymbol(canvas, text, "+5", face.centre + Vec{0, 1}, face.width * 0.42f);
    return canvas;
}

std::vector<Picture> makeLevelDialogPictures() {
    struct PowerUpLook {
        const char* name;
        Canvas (*draw)(bool armed);
    };
    const PowerUpLook powerUps[] = {
        {"lollipop", lollipop}, {"thunder", thunder}, {"bomb", bomb}, {"colorful", colorful}};
    std::vector<Picture> list = {
        {"images/btn_grey.png", greyButton},
        {"images/icon_heart.png", [](TextRenderer&) { return glossy(56, kRed, heartShape); }},
        {"images/star_big.png", [](TextRenderer&) { return glossy(64, kGold, bigStarShape); }},
        {"images/star_big_slot.png", bigStarSlot},
        {"images/powerup_package.png", package},
        {"images/icon_plus5.png", plusFive},
    };
    for (const PowerUpLook& look : powerUps) {
        for (bool armed : {false, true}) {
            // Makes entries such as images/powerup_bomb.png and images/powerup_bomb_on.png. look
            // is captured by copy because the powerUps array is gone by the time a picture is
            // drawn.
            list.push_back(
                {std::string("images/powerup_") + look.name + (armed ? "_on" : "") + ".png",
                 [look, armed](TextRenderer&) { return look.draw(armed); }});
        }
    }
    return list;
}

}  // namespace

const std::vector<Picture>& levelDialogPictures() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<Picture> kPictures = makeLevelDialogPictures();
    return kPictures;
}

}  // namespace assetgen
