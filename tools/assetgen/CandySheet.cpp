/*
 * Gathers the board pieces, hint icons and lightning frames into sprite sheets under the names
 * they are looked up by. It also draws the pieces kept out of the main set: the numbered boxes,
 * the hint badges and the lightning. Pictures are sized in points and converted to pixels before
 * drawing. Both sheets take their lightning from the same helper, so the frames and names agree in
 * each. Frames are added first and the sheet is written once, at the end.
 */
#include <string>

#include "tools/assetgen/Candies.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Gems.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/SpriteSheet.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

constexpr int kPiecePoints = 35;
constexpr int kHintPoints = 18;
constexpr int kStrokeWidthPoints = 40;
constexpr int kStrokeHeightPoints = 320;
constexpr int kThunderFrames = 3;

// The pieces maps may place by number alone, with the states they come in.
struct GenericPiece {
    int type;
    int states;
};
// The second number is a count, with states starting at 0: {7, 3} yields v7_0, v7_1 and v7_2.
constexpr GenericPiece kGenericPieces[] = {{7, 3}, {11, 1}, {13, 4}};

// A jagged line of lightning down the middle of a box, different for each seed.
Shape lightning(float width, float height, int seed, float thickness) {
    // A dot too small to notice gives the loop a shape to join the first segment to.
    Shape bolt = Shape::circle(Vec{width / 2, 0}, 0.1f);
    Vec last{width / 2, 0};
    const int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        // The remainder runs from 0 to 8, so the swing stays between -1 and 1 and the same seed
        // always gives the same line. Step 1 with seed 1 gives 12 % 9 = 3 and a swing of -0.25; in
        // a box 80 wide that is 5.6 left of the middle. Seeds 9 apart would repeat a line.
        float swing = ((step * 7 + seed * 5) % 9 - 4) / 4.0f;
        Vec next{width / 2 + swing * width * 0.28f, height * step / steps};
        bolt = bolt.unite(Shape::segment(last, next, thickness));
        last = next;
    }
    return bolt;
}

void addPieces(SpriteSheet& sheet) {
    int size = points(kPiecePoints);
    sheet.addFrame("thunder_s.png", drawThunderPiece(size));
    sheet.addFrame("bomb.png", drawBombPiece(size));
    sheet.addFrame("cm.png", drawColourPiece(size));
    // Names lag behind the layer count: one layer has no suffix and three layers end in _2. The
    // bread names below also start from 0.
    sheet.addFrame("k_nl.png", drawLayeredBlock(1, size));
    sheet.addFrame("k_nl_1.png", drawLayeredBlock(2, size));
    sheet.addFrame("k_nl_2.png", drawLayeredBlock(3, size));
    for (int layers = 1; layers <= 3; ++layers) {
        sheet.addFrame("bread_" + std::to_string(layers - 1) + ".png", drawBread(layers, size));
    }
    sheet.addFrame("K_qkl.png", drawQklBlocker(size));
    for (int fruit = 1; fruit <= kCandyColours; ++fruit) {
        sheet.addFrame("candy" + std::to_string(fruit) + ".png", drawFruit(fruit, size));
    }
    sheet.addFrame("k_bzz.png", drawLockOverlay(size));
    sheet.addFrame("cake.png", drawCake(size));
    sheet.addFrame("donut.png", drawDonut(size));
    for (const GenericPiece& piece : kGenericPieces) {
        for (int state = 0; state < piece.states; ++state) {
            sheet.addFrame("v" + std::to_string(piece.type) + "_" + std::to_string(state) + ".png",
                           drawGenericPiece(piece.type, state, size));
        }
    }
    // The order matters: the index is added to 1001 to choose the icon, so the names must run
    // bolt, bomb, colour.
    const char* hints[] = {"syms/icon_thunder.png", "syms/icon_bomb.png", "syms/icon_color.png"};
    for (int kind = 0; kind < 3; ++kind) {
        sheet.addFrame(hints[kind], drawPowerHintIcon(1001 + kind, points(kHintPoints)));
    }
}

void addThunderFrames(SpriteSheet& sheet) {
    for (int frame = 1; frame <= kThunderFrames; ++frame) {
        sheet.addFrame(
            "ani/thunder/thunder_" + std::to_string(frame) + ".png",
            drawThunderStroke(frame, points(kStrokeWidthPoints), points(kStrokeHeightPoints)));
    }
}

}  // namespace

Canvas drawGenericPiece(int type, int state, int size) {
    // Uses the same 70-unit cell as the other pieces, so the boxes match them in scale.
    float u = size / 70.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape box = Shape::roundedBox(c + Vec{0, 3 * u}, Vec{25, 22} * u, 6 * u);
    drawGloss(canvas, box, GlossStyle{gemColour(type), 2.5f * u, 0.8f, 2.5f * u, Vec{0, 2 * u}});
    fill(canvas, Shape::roundedBox(c + Vec{0, 3 * u}, Vec{4, 22} * u, 1 * u), Rgba(1, 1, 1, 0.85f));
    fill(canvas, Shape::circle(c + Vec{-6 * u, -22 * u}, 6 * u).outline(2.5f * u),
         Rgba(1, 1, 1, 0.9f));
    fill(canvas, Shape::circle(c + Vec{6 * u, -22 * u}, 6 * u).outline(2.5f * u),
         Rgba(1, 1, 1, 0.9f));
    for (int dot = 0; dot < state; ++dot) {
        // Dots are 10 units apart and centred as a group: two stand at -5 and 5, three at -10, 0
        // and 10. State 0 has none.
        fill(canvas, Shape::circle(c + Vec{(dot - (state - 1) / 2.0f) * 10 * u, 16 * u}, 3 * u),
             Rgba::hex(0xfff2a0));
    }
    return canvas;
}

Canvas drawPowerHintIcon(int powerPiece, int size) {
    // Badges are laid out on a 36-unit square, unlike the board pieces, so measures cannot be
    // copied between them unchanged.
    float u = size / 36.0f;
    Canvas canvas(size, size);
    Vec c{size / 2.0f, size / 2.0f};
    Shape badge = Shape::circle(c, 15 * u);
    drawGloss(canvas, badge,
              GlossStyle{Rgba(1, 1, 1, 0.92f), 1.5f * u, 0.6f, 2 * u, Vec{0, 1 * u}});
    if (powerPiece == 1001) {
        Shape bolt = Shape::polygon({c + Vec{2, -11} * u, c + Vec{-7, 2} * u, c + Vec{-1, 2} * u,
                                     c + Vec{-3, 11} * u, c + Vec{7, -2} * u, c + Vec{1, -2} * u,
                                     c + Vec{5, -11} * u});
        fill(canvas, bolt, Rgba::hex(0x5a49d6));
    } else if (powerPiece == 1002) {
        fill(canvas, Shape::circle(c + Vec{0, 2 * u}, 8 * u), Rgba::hex(0x34374a));
        fill(canvas, Shape::segment(c + Vec{4, -5} * u, c + Vec{8, -10} * u, 1.5f * u),
             Rgba::hex(0xf2481f));
    } else {
        // Any number other than 1001 and 1002 ends up here, not just 1003.
        for (int colour = 0; colour < kCandyColours; ++colour) {
            Vec at = c + Vec{0, -7 * u}.rotated(2 * kPi * colour / kCandyColours);
            fill(canvas, Shape::circle(at, 4 * u), gemColour(colour));
        }
    }
    return canvas;
}

Canvas drawThunderStroke(int frame, int width, int height) {
    Canvas canvas(width, height);
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    // The middle frame is at full strength and the others at three quarters, so the stroke flares
    // and fades when played in order.
    float strength = frame == 2 ? 1.0f : 0.75f;
    Shape glow = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w * 0.22f, h / 2 - 4}, w * 0.2f);
    // Light is built up from wide to narrow: a broad column of glow, a tighter halo round the
    // bolt, then the bolt itself.
    shadow(canvas, glow, Vec{0, 0}, w * 0.18f, Rgba::hex(0x8fd8ff, 0.55f * strength));
    Shape bolt = lightning(w, h, frame, w * 0.06f);
    shadow(canvas, bolt, Vec{0, 0}, w * 0.1f, Rgba::hex(0xbfeaff, 0.9f * strength));
    fill(canvas, bolt, Rgba(1, 1, 1, strength));
    // Adding 3 to the seed gives the thin strand a path of its own. Frames 1 to 3 use seeds 4 to 6
    // here, so no strand repeats a main bolt.
    fill(canvas, lightning(w, h, frame + 3, w * 0.025f), Rgba::hex(0xfff6b0, 0.8f * strength));
    return canvas;
}

bool writeCandySheet(OutputTree& out) {
    SpriteSheet sheet;
    addPieces(sheet);
    addThunderFrames(sheet);
    return sheet.write(out, "share/candy.plist", "share/candy.png");
}

bool writeThunderSheet(OutputTree& out) {
    SpriteSheet sheet;
    addThunderFrames(sheet);
    return sheet.write(out, "ani/thunder.plist", "ani/thunder.png");
}

}  // namespace assetgen
