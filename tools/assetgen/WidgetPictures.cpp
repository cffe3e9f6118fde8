/*
 * Draws the buttons, panels, bars and icons of the interface from shapes, gradients, gems and
 * lettering, and lists each one under its output path. The list holds functions rather than
 * finished canvases, so nothing is drawn until a maker is called with a TextRenderer. Makers that
 * need a colour, state or symbol are wrapped in lambdas, and those with words on them go through
 * addWorded. Buttons start from the shared backgrounds, whose returned ButtonFace tells where to
 * put the symbol. Sizes wrapped in points() are in points; bare numbers are pixels or fractions of
 * the canvas.
 */
#include <cmath>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Gems.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

using SymbolMaker = Shape (*)(Vec, float);

// The symbol is placed by the returned face and not by the canvas, so it sinks together with a
// pressed button. A null symbol leaves the button bare.
Canvas roundIcon(int sizeInPoints, Rgba colour, bool pressed, SymbolMaker symbol,
                 float symbolScale = 0.62f) {
    Canvas canvas(points(sizeInPoints), points(sizeInPoints));
    ButtonFace face = drawRoundButton(canvas, colour, pressed);
    if (symbol) {
        // On a canvas 100 pixels wide the face is 82 wide, so the default scale gives a symbol of
        // about 51.
        float size = face.width * symbolScale;
        drawSymbol(canvas, symbol(face.centre, size), size);
    }
    return canvas;
}

Canvas glyphIcon(TextRenderer& text, Rgba colour, bool pressed, const char* glyph) {
    Canvas canvas(points(48), points(48));
    ButtonFace face = drawRoundButton(canvas, colour, pressed);
    // The glyph sits one pixel below the centre of the face, as y points down.
    drawGlyphSymbol(canvas, text, glyph, face.centre + Vec{0, 1}, face.width * 0.5f);
    return canvas;
}

// A pill button with a word on it, for the main menu's two modes.
Canvas modeButton(TextRenderer& text, Rgba colour, bool pressed, const std::string& word,
                  const std::string& font, int gem) {
    Canvas canvas(points(200), points(60));
    ButtonFace face = drawPillButton(canvas, colour, pressed, points(24));
    Canvas badge = drawGem(gem, false, static_cast<int>(face.height * 0.8f));
    // Positions are measured from the left end of the face in units of its height, so the layout
    // follows the button's proportions. They use face.centre, which carries the pressed shift, so
    // badge and word move with the face.
    canvas.drawCanvas(badge, static_cast<int>(face.centre.x - face.width / 2 + face.height * 0.2f),
                      static_cast<int>(face.centre.y - badge.getHeight() / 2.0f));
    LetteringStyle style;
    style.fontPath = font;
    style.pixelSize = points(26);
    style.fill = {{0, Rgba(1, 1, 1)}, {1, Rgba::hex(0xfff3c4)}};
    style.outline = colour.shaded(-0.55f);
    style.outlineWidth = 4;
    style.shadowOffset = Vec{0, 2};
    style.shadowBlur = 2;
    style.shine = 0.25f;
    // The word begins 1.1 face heights from the left and stops 0.2 before the right end. On a face
    // of 200 by 50 the badge starts at 10, the word at 55, and the word may be 135 wide, ending at
    // 190.
    int wordWidth = static_cast<int>(face.width - face.height * 1.3f);
    Canvas lettering = fitLettering(text, word, style, wordWidth, static_cast<int>(face.height));
    canvas.drawCanvas(lettering,
                      static_cast<int>(face.centre.x - face.width / 2 + face.height * 1.1f),
                      static_cast<int>(face.centre.y - face.height / 2));
    return canvas;
}

// The face that drawPillButton returns is not needed, as nothing is drawn on top.
Canvas rectButton(Rgba colour, bool pressed) {
    Canvas canvas(points(120), points(44));
    drawPillButton(canvas, colour, pressed, points(18));
    return canvas;
}

// The unnamed TextRenderer is there so that the function fits the list's maker type without a
// lambda; the other makers without lettering that take one do so for the same reason.
Canvas toast(TextRenderer&) {
    Canvas canvas(points(300), points(44));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // The second argument is half the size, so this leaves 3 pixels free on each side. A corner
    // radius equal to the half height turns the ends into half circles.
    Shape pill = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w / 2 - 3, h / 2 - 3}, h / 2 - 3);
    fill(canvas, pill,
         linearGradient(
             Vec{0, 0}, Vec{0, h},
             {{0, Rgba(0.2f, 0.16f, 0.28f, 0.86f)}, {1, Rgba(0.08f, 0.05f, 0.12f, 0.86f)}}));
    fill(canvas, pill.outline(2.5f), Rgba(1, 1, 1, 0.35f));
    // The gloss reaches from 0.16 to 0.44 of the height and so stays in the upper half.
    Shape gloss = Shape::roundedBox(Vec{w / 2, h * 0.3f}, Vec{w / 2 - 14, h * 0.14f}, h * 0.14f);
    fill(canvas, gloss, Rgba(1, 1, 1, 0.08f));
    return canvas;
}

// A glass bowl, empty or heaped with gems; the gems sit behind the glass front.
Canvas candyBowl(bool full) {
    // The order of drawing makes the glass: shadow and foot, then the gems, then the translucent
    // bowl over them, and the rim last of all.
    Canvas canvas(points(56), points(56));
    float s = static_cast<float>(canvas.getWidth());
    // The box cuts the circle off above 0.46 of the side, leaving a bowl with a flat top that
    // reaches down to 0.42 + 0.44 = 0.86.
    Shape bowl =
        Shape::circle(Vec{s / 2, s * 0.42f}, s * 0.44f)
            .intersect(Shape::roundedBox(Vec{s / 2, s * 0.72f}, Vec{s * 0.5f, s * 0.26f}, 1));
    // The rim spans 0.425 to 0.515 of the side, which hides the flat cut at 0.46.
    Shape rim = Shape::roundedBox(Vec{s / 2, s * 0.47f}, Vec{s * 0.45f, s * 0.045f}, s * 0.045f);
    // The foot starts at 0.84, a little above the bowl's lowest point at 0.86, so no gap shows
    // between them.
    Shape foot = Shape::roundedBox(Vec{s / 2, s * 0.885f}, Vec{s * 0.2f, s * 0.045f}, s * 0.045f);
    // One shadow for the joined outline; separate ones would darken twice where the parts overlap.
    // That is why the foot and rim styles below turn their own shadows off.
    shadow(canvas, bowl.unite(rim).unite(foot), Vec{0, 3}, 4, Rgba(0, 0, 0, 0.3f));
    GlossStyle footStyle;
    footStyle.base = Rgba::hex(0xf36fa5);
    footStyle.rim = 1.5f;
    footStyle.shadowBlur = 0;
    drawGloss(canvas, foot, footStyle);
    if (full) {
        const struct {
            int gem;
            // The centre and size of a gem as fractions of the canvas side. Entries run from the
            // bottom row to the top one, as later gems cover earlier ones.
            float x, y, size;
        } heap[] = {{0, 0.24f, 0.5f, 0.3f},   {3, 0.5f, 0.52f, 0.3f},   {4, 0.76f, 0.5f, 0.3f},
                    {2, 0.37f, 0.33f, 0.32f}, {1, 0.63f, 0.32f, 0.34f}, {0, 0.5f, 0.17f, 0.28f}};
        for (const auto& g : heap) {
            Canvas gem = drawGem(g.gem, false, static_cast<int>(s * g.size));
            canvas.drawCanvas(gem, static_cast<int>(g.x * s - gem.getWidth() / 2.0f),
                              static_cast<int>(g.y * s - gem.getHeight() / 2.0f));
        }
    }
    // The colour is partly transparent, from 0.45 at the top to 0.75 at the bottom, so the gems
    // show through and fade towards the base.
    fill(
        canvas, bowl,
        linearGradient(Vec{0, s * 0.46f}, Vec{0, s * 0.9f},
                       {{0, Rgba(1, 0.85f, 0.93f, 0.45f)}, {1, Rgba(0.98f, 0.55f, 0.75f, 0.75f)}}));
    innerShade(canvas, bowl, s * 0.07f, Rgba(0.75f, 0.2f, 0.45f, 0.6f));
    fill(canvas, bowl.outline(2), Rgba(0.7f, 0.2f, 0.45f, 0.9f));
    // Clipped to the bowl, since the ellipse would otherwise stick out past the curved left side
    // near its lower end.
    Shape shine = Shape::ellipse(Vec{s * 0.24f, s * 0.66f}, s * 0.045f, s * 0.11f).intersect(bowl);
    fill(canvas, shine, Rgba(1, 1, 1, 0.7f));
    GlossStyle style;
    style.base = Rgba::hex(0xff8fbd);
    style.rim = 1.5f;
    style.shadowBlur = 0;
    style.shine = 0.7f;
    // Drawn after the glass so that it covers the bowl's top edge and the gems that cross it.
    drawGloss(canvas, rim, style);
    return canvas;
}

// The state shows in three ways: the tint of the button, the colour of the heart and, when off, a
// slash. The canvas size is the same for all four combinations, so they can replace each other in
// place.
Canvas heartToggle(bool on, bool pressed) {
    Canvas canvas(points(44), points(44));
    ButtonFace face =
        drawRoundButton(canvas, on ? Rgba::hex(0xffe3ec) : Rgba::hex(0xe4e4ea), pressed);
    float size = face.width * 0.62f;
    Shape heart = Shape::heart(face.centre + Vec{0, 1}, size).offset(1);
    GlossStyle style;
    style.base = on ? kRed : kGrey;
    style.rim = 2;
    style.shadowBlur = 2;
    drawGloss(canvas, heart, style);
    if (!on) {
        Shape slash = slashSymbol(face.centre, face.width * 0.8f);
        // The wider white slash goes first and remains visible as a margin that parts the grey one
        // from the heart.
        fill(canvas, slash.offset(2.5f), Rgba(1, 1, 1));
        fill(canvas, slash, Rgba::hex(0x6b6f78));
    }
    return canvas;
}

// Unlike most makers here it takes its size in pixels, so the caller converts from points. Every
// measure is a fraction of that size, and the coin can be drawn at any scale.
Canvas coin(int size) {
    Canvas canvas(size, size);
    float s = static_cast<float>(size);
    // Raised by 2% of the side to leave room for the shadow: the coin ends at 0.48 + 0.42 = 0.90,
    // and the shadow's offset and blur add 0.07, making 0.97.
    Vec centre{s / 2, s / 2 - s * 0.02f};
    GlossStyle style;
    style.base = kGold;
    style.rim = s * 0.05f;
    style.shadowBlur = s * 0.04f;
    style.shadowOffset = Vec{0, s * 0.03f};
    drawGloss(canvas, Shape::circle(centre, s * 0.42f), style);
    fill(canvas, Shape::circle(centre, s * 0.3f).outline(s * 0.035f), kGold.shaded(-0.35f));
    Shape star = Shape::star(centre, s * 0.2f, s * 0.09f, 5).offset(s * 0.01f);
    // The dark copy lies slightly lower and is drawn first, so a sliver of it shows under the
    // bright star and makes it look raised.
    fill(canvas, star.moved(Vec{0, s * 0.02f}), kGold.shaded(-0.4f));
    fill(canvas, star, kGold.shaded(0.45f));
    return canvas;
}

Canvas smallStar(TextRenderer&) {
    Canvas canvas(points(24), points(24));
    float s = static_cast<float>(canvas.getWidth());
    GlossStyle style;
    style.base = kGold;
    style.rim = 2;
    style.shadowBlur = 2;
    drawGloss(canvas, Shape::star(Vec{s / 2, s / 2}, s * 0.42f, s * 0.2f, 5).offset(s * 0.03f),
              style);
    return canvas;
}

Canvas dialogPanel(TextRenderer&) {
    Canvas canvas(points(80), points(80));
    // With a radius of 30 the corners fit in 30 + 12 = 42 pixels, the smallest inset a nine-slice
    // of this picture can use.
    drawPanel(canvas, Rgba::hex(0xf37aa8), Rgba::hex(0xfff4e2), 30);
    return canvas;
}

Canvas helpPanel(TextRenderer& text, const std::string& heading, const std::string& font) {
    Canvas canvas(points(280), points(320));
    drawPanel(canvas, Rgba::hex(0x57b7f0), Rgba::hex(0xfff8ea), 34);
    // An example: a group of three joined gems beside a lone one, with a tap mark.
    float cell = static_cast<float>(points(36));
    // Half the canvas width less two cells centres the four columns.
    float left = canvas.getWidth() / 2.0f - cell * 2;
    float top = static_cast<float>(points(40));
    // Gem kinds by row and column. The flags below must be changed along with them: they mark the
    // three joined cells of kind 2, at (0,0), (0,1) and (1,1).
    const int layout[2][4] = {{2, 2, 4, 1}, {3, 2, 0, 1}};
    const bool chosen[2][4] = {{true, true, false, false}, {false, true, false, false}};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            Canvas gem = drawGem(layout[row][col], chosen[row][col], static_cast<int>(cell));
            canvas.drawCanvas(gem, static_cast<int>(left + col * cell),
                              static_cast<int>(top + row * cell));
        }
    }
    // Column 1 is centred at 1.5 cells, so the mark falls on the lower gem of the chosen group,
    // slightly below its middle.
    Vec tap{left + cell * 1.5f, top + cell * 1.6f};
    // The wider white ring under the blue one keeps the mark visible on a gem of any colour.
    fill(canvas, Shape::circle(tap, cell * 0.32f).outline(4), Rgba(1, 1, 1, 0.9f));
    fill(canvas, Shape::circle(tap, cell * 0.32f).outline(2), Rgba::hex(0x3a78c2));
    LetteringStyle style;
    style.fontPath = font;
    style.pixelSize = points(22);
    style.fill = {{0, Rgba::hex(0xfff06a)}, {1, Rgba::hex(0xff9a1f)}};
    style.outline = Rgba::hex(0x7a3b12);
    style.outlineWidth = 4;
    // The width leaves 20 points at either side, matching the x position given below.
    Canvas title = fitLettering(text, heading, style, canvas.getWidth() - points(40), points(40));
    // The two rows of gems end at 2 cells, so the heading starts a fifth of a cell below them.
    canvas.drawCanvas(title, points(20), static_cast<int>(top + cell * 2.2f));
    return canvas;
}

// The board's backdrop: a translucent rounded frame with a soft chequer of 32-point cells,
// 8 points of border around the 320-point board.
Canvas boardFrame(TextRenderer&) {
    int cell = points(32);
    int border = points(8);
    // Ten cells and two borders: 320 + 16 = 336 points. The sum uses the converted pixel values,
    // so the grid below fills the frame exactly.
    int side = cell * 10 + border * 2;
    Canvas canvas(side, side);
    float s = static_cast<float>(side);
    Shape outer = Shape::roundedBox(Vec{s / 2, s / 2}, Vec{s / 2 - 2, s / 2 - 2}, points(12));
    fill(canvas, outer, Rgba(0.16f, 0.1f, 0.32f, 0.55f));
    fill(canvas, outer.outline(4).offset(-1), Rgba(1, 1, 1, 0.35f));
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            // Neighbours differ in the parity of row + col: cell (0,0) gets 0.12 and cell (0,1)
            // gets 0.05.
            float alpha = (row + col) % 2 == 0 ? 0.12f : 0.05f;
            // The half added to the index moves from a cell's corner to its middle; column 0 is
            // centred at border + cell / 2.
            Vec centre{border + (col + 0.5f) * cell, border + (row + 0.5f) * cell};
            // Each square is 2 pixels smaller than its cell on every side, which leaves a gap of 4
            // between neighbours.
            fill(canvas, Shape::roundedBox(centre, Vec{cell / 2.0f - 2, cell / 2.0f - 2}, 8),
                 Rgba(1, 1, 1, alpha));
        }
    }
    return canvas;
}

Canvas topBar(TextRenderer&) {
    Canvas canvas(points(320), points(60));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // The bar is 30 pixels too wide at each end, so its rounded corners fall outside the canvas
    // and the edges run straight across the picture. It reaches from 0 to h - 12, and the strip
    // below is left for the shadow.
    Shape bar = Shape::roundedBox(Vec{w / 2, h / 2 - 6}, Vec{w / 2 + 30, h / 2 - 6}, 30);
    shadow(canvas, bar, Vec{0, 5}, 6, Rgba(0, 0, 0, 0.35f));
    fill(canvas, bar,
         linearGradient(Vec{0, 0}, Vec{0, h - 12},
                        {{0, Rgba::hex(0xff8fbf)}, {1, Rgba::hex(0xe0427f)}}));
    // Candy stripes.
    for (int i = -2; i < 14; ++i) {
        // Stripes repeat every 56 pixels, the last starting at 13 * 56 = 728; a much wider bar
        // would need a higher loop limit.
        float x = i * 56.0f;
        // A slanted band 24 pixels wide whose lower end lies 40 pixels to the left of its upper
        // end.
        Shape stripe = Shape::polygon({{x, 0}, {x + 24, 0}, {x + 24 - 40, h}, {x - 40, h}});
        // Cutting the stripe to the bar keeps it out of the shadow strip at the bottom.
        fill(canvas, stripe.intersect(bar), Rgba(1, 1, 1, 0.12f));
    }
    // A dark line from h - 17 to h - 11, lying over the bar's lower edge at h - 12.
    fill(canvas, Shape::roundedBox(Vec{w / 2, h - 14}, Vec{w / 2 + 30, 3}, 3),
         Rgba(0.5f, 0.1f, 0.3f, 0.6f));
    fill(canvas, Shape::roundedBox(Vec{w / 2, 14}, Vec{w / 2 - 20, 6}, 6), Rgba(1, 1, 1, 0.25f));
    return canvas;
}

Canvas labelPill(TextRenderer&) {
    Canvas canvas(points(60), points(28));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    Shape pill = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w / 2 - 2, h / 2 - 2}, h / 2 - 2);
    fill(canvas, pill, Rgba(0.12f, 0.05f, 0.2f, 0.45f));
    // Shading inwards from the edge makes the pill look sunken rather than raised.
    innerShade(canvas, pill, 6, Rgba(0, 0, 0, 0.35f));
    fill(canvas, pill.outline(2), Rgba(1, 1, 1, 0.3f));
    return canvas;
}

Canvas banner(TextRenderer&) {
    Canvas canvas(points(300), points(70));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // Deep enough for white words to stand out on it.
    Rgba ribbon = Rgba::hex(0xdc3572);
    // Folded tails with a notch at their outer ends, behind the band.
    float top = 30, bottom = h - 10, middle = (top + bottom) / 2;
    // Side -1 is the left tail and +1 the right; multiplying by side mirrors every x offset.
    for (int side = -1; side <= 1; side += 2) {
        float outer = w / 2 + side * (w / 2 - 4);
        // Each tail begins 100 pixels from the picture's edge while the band ends at 70, so 30
        // pixels of it are tucked under the band. A wider tuck in one needs a matching change in
        // the other.
        float inner = w / 2 + side * (w / 2 - 100);
        Shape tail = Shape::polygon({{inner, top},
                                     {outer, top},
                                     {outer - side * 22, middle},
                                     {outer, bottom},
                                     {inner, bottom}});
        fill(canvas, tail, ribbon.shaded(-0.3f));
        // The fold: a darker triangle covering those 30 tucked pixels at the tail's lower edge.
        // The part below the band stays visible and looks like cloth turned back.
        fill(canvas,
             Shape::polygon({{inner, bottom}, {inner + side * 30, bottom}, {inner, bottom - 16}}),
             ribbon.shaded(-0.6f));
    }
    // Drawn last to cover the inner ends of the tails. It spans 12 to h - 24 against their 30 to h
    // - 10, so the tails hang lower.
    Shape band = Shape::roundedBox(Vec{w / 2, h / 2 - 6}, Vec{w / 2 - 70, h / 2 - 18}, 10);
    GlossStyle style;
    style.base = ribbon;
    style.rim = 3;
    style.shine = 0.4f;
    drawGloss(canvas, band, style);
    return canvas;
}

Canvas whiteBox(TextRenderer&) {
    // Plain pixels, not points. The box has a half size of 8 and so fills the canvas but for its
    // 3-pixel corners.
    Canvas canvas(16, 16);
    fill(canvas, Shape::roundedBox(Vec{8, 8}, Vec{8, 8}, 3), Rgba(1, 1, 1));
    return canvas;
}

Canvas appIcon(TextRenderer& text) {
    // A fixed size in pixels, independent of the point scale; the bare numbers below hold for 256
    // and must change with it.
    Canvas canvas(256, 256);
    float s = 256;
    Shape tile = Shape::roundedBox(Vec{s / 2, s / 2}, Vec{s / 2 - 8, s / 2 - 8}, 52);
    shadow(canvas, tile, Vec{0, 4}, 5, Rgba(0, 0, 0, 0.35f));
    fill(canvas, tile,
         linearGradient(
             Vec{0, 0}, Vec{0, s},
             {{0, Rgba::hex(0xffa2d0)}, {0.55f, Rgba::hex(0xc55ce8)}, {1, Rgba::hex(0x6a3fd6)}}));
    fill(canvas, Shape::circle(Vec{s * 0.25f, s * 0.2f}, 60).intersect(tile), Rgba(1, 1, 1, 0.12f));
    const struct {
        int gem;
        // Centres are fractions of the side, but sizes are pixels. The last gem, 108 wide and
        // centred at (128, 143), has its corner at (74, 89) and overlaps the two before it.
        float x, y, size;
    } gems[] = {{4, 0.3f, 0.36f, 84}, {1, 0.68f, 0.3f, 92}, {2, 0.5f, 0.56f, 108}};
    for (const auto& g : gems) {
        Canvas gem = drawGem(g.gem, false, static_cast<int>(g.size));
        canvas.drawCanvas(gem, static_cast<int>(g.x * s - g.size / 2),
                          static_cast<int>(g.y * s - g.size / 2));
    }
    LetteringStyle style;
    style.fontPath = kBoldFontPath;
    style.pixelSize = 46;
    style.fill = {{0, Rgba::hex(0xfff7a8)}, {1, Rgba::hex(0xffb92e)}};
    style.outline = Rgba::hex(0x5a1f6b);
    style.outlineWidth = 5;
    style.bounce = 2;
    // The lettering may fill 232 by 76 pixels. Placed at (12, 168), that box leaves 12 pixels at
    // the left, right and bottom.
    Canvas title = fitLettering(text, "Jelly Run", style, 232, 76);
    canvas.drawCanvas(title, 12, 168);
    fill(canvas, tile.outline(5).offset(-3), Rgba(1, 1, 1, 0.35f));
    return canvas;
}

// Unlike in roundIcon the symbol is called unconditionally, so it must not be null.
Canvas switchIcon(bool on, SymbolMaker symbol) {
    Canvas canvas(points(48), points(48));
    ButtonFace face = drawRoundButton(canvas, on ? kGreen : kGrey, false);
    float size = face.width * 0.6f;
    drawSymbol(canvas, symbol(face.centre, size), size);
    if (!on) {
        Shape slash = slashSymbol(face.centre, face.width * 0.78f);
        // As on the heart, a wider white slash goes underneath to set the red one off from the
        // symbol.
        fill(canvas, slash.offset(3), Rgba(1, 1, 1));
        fill(canvas, slash, kRed);
    }
    return canvas;
}

// The main menu's two mode buttons, normal or pressed.
WordedMaker modeButtonOf(Rgba colour, bool pressed, int gem) {
    // The captures are copies because the returned maker is called after this function's
    // parameters are gone.
    return [colour, pressed, gem](TextRenderer& text, const std::string& word,
                                  const std::string& font) {
        return modeButton(text, colour, pressed, word, font, gem);
    };
}

// A path ending in _s holds the pressed look of the entry before it. Both must be made with the
// same arguments apart from the pressed flag, or the button would change in more than its state
// when touched.
std::vector<Picture> makeWidgetPictures() {
    std::vector<Picture> list = {
        {"images/bg_toast.png", toast, true},
        {"images/btn_candy_bowl.png", [](TextRenderer&) { return candyBowl(true); }, true},
        {"images/btn_candy_bowl_empty.png", [](TextRenderer&) { return candyBowl(false); }, true},
        {"images/btn_heart_on.png", [](TextRenderer&) { return heartToggle(true, false); }, true},
        {"images/btn_heart_on_s.png", [](TextRenderer&) { return heartToggle(true, true); }, true},
        {"images/btn_heart_off.png", [](TextRenderer&) { return heartToggle(false, false); }, true},
        {"images/btn_heart_off_s.png", [](TextRenderer&) { return heartToggle(false, true); },
         true},
        {"images/white.png", whiteBox, true},
        {"icon.png", appIcon},
        {"images/dialog_panel.png", dialogPanel},
        {"images/board_frame.png", boardFrame},
        {"images/top_bar.png", topBar},
        {"images/label_pill.png", labelPill},
        {"images/banner.png", banner},
        {"images/icon_coin.png", [](TextRenderer&) { return coin(points(32)); }},
        {"images/star_small.png", smallStar},
        {"images/btn_green.png", [](TextRenderer&) { return rectButton(kGreen, false); }},
        {"images/btn_green_s.png", [](TextRenderer&) { return rectButton(kGreen, true); }},
        {"images/btn_orange.png", [](TextRenderer&) { return rectButton(kOrange, false); }},
        {"images/btn_orange_s.png", [](TextRenderer&) { return rectButton(kOrange, true); }},
        {"images/btn_blue.png", [](TextRenderer&) { return rectButton(kBlue, false); }},
        {"images/btn_blue_s.png", [](TextRenderer&) { return rectButton(kBlue, true); }},
        {"images/btn_pink.png", [](TextRenderer&) { return rectButton(kPink, false); }},
        {"images/btn_pink_s.png", [](TextRenderer&) { return rectButton(kPink, true); }},
        {"images/btn_pause.png",
         [](TextRenderer&) { return roundIcon(44, kOrange, false, pauseSymbol); }},
        {"images/btn_pause_s.png",
         [](TextRenderer&) { return roundIcon(44, kOrange, true, pauseSymbol); }},
        {"images/btn_close.png",
         [](TextRenderer&) { return roundIcon(36, kRed, false, crossSymbol); }},
        {"images/btn_close_s.png",
         [](TextRenderer&) { return roundIcon(36, kRed, true, crossSymbol); }},
        {"images/btn_brush.png",
         [](TextRenderer&) { return roundIcon(56, kPurple, false, brushSymbol); }},
        {"images/btn_brush_s.png",
         [](TextRenderer&) { return roundIcon(56, kPurple, true, brushSymbol); }},
        {"images/menu_feedback.png",
         [](TextRenderer&) { return roundIcon(48, kBlue, false, speechSymbol); }},
        {"images/menu_feedback_s.png",
         [](TextRenderer&) { return roundIcon(48, kBlue, true, speechSymbol); }},
        {"images/menu_more_games.png",
         [](TextRenderer&) { return roundIcon(48, kPurple, false, gridSymbol); }},
        {"images/menu_more_games_s.png",
         [](TextRenderer&) { return roundIcon(48, kPurple, true, gridSymbol); }},
        {"images/menu_invite.png",
         [](TextRenderer&) { return roundIcon(48, kPink, false, giftSymbol); }},
        {"images/menu_invite_s.png",
         [](TextRenderer&) { return roundIcon(48, kPink, true, giftSymbol); }},
        {"images/menu_more.png",
         [](TextRenderer&) { return roundIcon(48, kOrange, false, dotsSymbol); }},
        {"images/menu_more_s.png",
         [](TextRenderer&) { return roundIcon(48, kOrange, true, dotsSymbol); }},
        {"images/menu_settings.png",
         [](TextRenderer&) { return roundIcon(48, kGreen, false, gearSymbol); }},
        {"images/menu_settings_s.png",
         [](TextRenderer&) { return roundIcon(48, kGreen, true, gearSymbol); }},
        {"images/menu_rate.png",
         [](TextRenderer&) {
             // A lambda can be passed as a SymbolMaker, a plain function pointer, as long as it
             // captures nothing.
             return roundIcon(48, kGold, false, [](Vec c, float s) {
                 return Shape::star(c, s * 0.48f, s * 0.22f, 5).offset(s * 0.03f);
             });
         }},
        {"images/menu_rate_s.png",
         [](TextRenderer&) {
             // The same star as for the normal look; the two must be kept alike.
             return roundIcon(48, kGold, true, [](Vec c, float s) {
                 return Shape::star(c, s * 0.48f, s * 0.22f, 5).offset(s * 0.03f);
             });
         }},
        {"images/menu_help.png", [](TextRenderer& t) { return glyphIcon(t, kBlue, false, "?"); }},
        {"images/menu_help_s.png", [](TextRenderer& t) { return glyphIcon(t, kBlue, true, "?"); }},
        {"images/switch_sound_on.png",
         [](TextRenderer&) { return switchIcon(true, speakerSymbol); }},
        {"images/switch_sound_off.png",
         [](TextRenderer&) { return switchIcon(false, speakerSymbol); }},
        {"images/switch_music_on.png", [](TextRenderer&) { return switchIcon(true, noteSymbol); }},
        {"images/switch_music_off.png",
         [](TextRenderer&) { return switchIcon(false, noteSymbol); }},
    };
    // One Wording serves both looks of a button, so the words cannot differ between normal and
    // pressed.
    const Wording classic{"Classic", "经典模式"};
    const Wording levels{"Levels", "闯关模式"};
    addWorded(list, "images/menu_classic.png", classic, modeButtonOf(kOrange, false, 1));
    addWorded(list, "images/menu_classic_s.png", classic, modeButtonOf(kOrange, true, 1));
    addWorded(list, "images/menu_levels.png", levels, modeButtonOf(kGreen, false, 2));
    addWorded(list, "images/menu_levels_s.png", levels, modeButtonOf(kGreen, true, 2));
    // helpPanel already takes the renderer, the word and the font path, so it needs no wrapper.
    addWorded(list, "images/panel_help.png", {"How to play", "玩法说明"}, helpPanel);
    return list;
}

}  // namespace

const std::vector<Picture>& widgetPictures() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<Picture> kPictures = makeWidgetPictures();
    return kPictures;
}

}  // namespace assetgen
