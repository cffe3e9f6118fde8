/*
 * Draws the pictures shown while a level is played, from board borders and counters to the closing
 * banners, and lists them under their file names. makeLevelPictures pairs names with drawing
 * functions and flags those meant for the UI sheet; drawing happens when an entry is called with a
 * renderer. Border tiles are generated from a bit mask, while the two pieces that carry words get
 * them from fitLettering, which shrinks the font until they fit. levelPictures builds the list
 * once and hands out a reference to it.
 */
#include <string>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Lettering.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

// Four cells meet at a corner, which gives 16 patterns. Pattern 0 has no board cell and gets no
// tile, leaving 1 to 15.
constexpr int kBorderTiles = 15;
constexpr Rgba kBoardBacking = Rgba::hex(0x8a80b0, 0.78f);
constexpr Rgba kBoardRim = Rgba::hex(0xf4ecff);

// A border tile sits on a lattice corner and covers a quarter of each of the four cells around
// it. The quarters that belong to the board are taken as reaching out of the tile, so the rim
// drawn around them runs on seamlessly into the next tile.
Canvas borderTile(int number) {
    // A picked quarter becomes a box whose half-size is four tiles. With size 70, half is 35 and
    // far is 280, so a left box runs from x = -525 to 35: its inner edges lie on the tile's middle
    // lines and the others are far outside, where their rims cannot show.
    const int size = points(35);
    const float half = size / 2.0f;
    const float far = 4.0f * size;
    Canvas canvas(size, size);
    // Bits 1, 2: the cells above the corner (left, right); 4, 8: below it. Rows run downwards.
    const Vec quarterCentres[4] = {{half - far, half - far},
                                   {half + far, half - far},
                                   {half - far, half + far},
                                   {half + far, half + far}};
    // Starts the union with a point far outside the tile, where even its rim stays out of view.
    Shape board = Shape::circle(Vec{-far, -far}, 0);
    for (int bit = 0; bit < 4; ++bit) {
        // Number 5 is 1 + 4, both left cells: the board fills the left half and the rim runs
        // straight down the middle. With 15 the four boxes meet and no rim is seen.
        if (number & (1 << bit)) {
            board = board.unite(Shape::roundedBox(quarterCentres[bit], Vec{far, far}, 0));
        }
    }
    const float rim = 3.5f * kContentScale;
    // Painted from the outside in: shadow, rim, thin line, then the backing over the middle. The
    // backing is translucent, so the rim's colour beneath tints it.
    Shape frame = board.offset(rim);
    shadow(canvas, frame, Vec{0, 3}, 4, Rgba(0, 0, 0, 0.3f));
    fill(canvas, frame, kBoardRim);
    fill(canvas, frame.outline(1.5f), Rgba::hex(0x8a5fb8, 0.9f));
    fill(canvas, board.offset(0.5f), kBoardBacking.shaded(-0.25f));
    fill(canvas, board, kBoardBacking);
    return canvas;
}

// Both states share one shape and differ only in colour, so a star can light up in place.
Canvas star(bool lit) {
    Canvas canvas(points(22), points(22));
    float s = static_cast<float>(canvas.getWidth());
    Shape shape = Shape::star(Vec{s / 2, s / 2 + 1}, s * 0.46f, s * 0.22f, 5).offset(1.5f);
    GlossStyle style;
    style.base = lit ? kGold : Rgba::hex(0x9a97b0);
    style.rim = 2;
    style.shadowBlur = 2;
    drawGloss(canvas, shape, style);
    return canvas;
}

Canvas downArrow() {
    Canvas canvas(points(22), points(18));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // The corners run from the shaft's top left around the head. On 44 by 36 pixels the shaft
    // spans x = 13.2 to 30.8, the head starts at y = 16.2 and the tip is at (22, 33). The margins
    // of 2 and 3 pixels leave room for the offset of 1.5.
    Shape arrow = Shape::polygon({{w * 0.3f, 2},
                                  {w * 0.7f, 2},
                                  {w * 0.7f, h * 0.45f},
                                  {w - 3, h * 0.45f},
                                  {w / 2, h - 3},
                                  {3, h * 0.45f},
                                  {w * 0.3f, h * 0.45f}})
                      .offset(1.5f);
    GlossStyle style;
    style.base = kGreen;
    style.rim = 2;
    style.shadowBlur = 2;
    drawGloss(canvas, arrow, style);
    return canvas;
}

// The round bubble a target's piece and count sit in.
Canvas targetSlot() {
    Canvas canvas(points(54), points(54));
    float s = static_cast<float>(canvas.getWidth());
    Shape bubble = Shape::roundedBox(Vec{s / 2, s / 2}, Vec{s / 2 - 5, s / 2 - 5}, 18);
    shadow(canvas, bubble, Vec{0, 3}, 4, Rgba(0, 0, 0, 0.3f));
    fill(canvas, bubble, Rgba::hex(0x3b2a6b, 0.55f));
    fill(canvas, bubble.outline(3), Rgba(1, 1, 1, 0.75f));
    return canvas;
}

Canvas movesPanel() {
    Canvas canvas(points(64), points(54));
    drawRoundButton(canvas, kPink, false);
    return canvas;
}

Canvas progressBack() {
    Canvas canvas(points(170), points(14));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // A corner radius of half the inner height makes the ends half circles.
    Shape groove = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w / 2 - 2, h / 2 - 2}, h / 2 - 2);
    fill(canvas, groove, Rgba::hex(0x2a2350, 0.7f));
    fill(canvas, groove.outline(2), Rgba(1, 1, 1, 0.8f));
    return canvas;
}

Canvas progressFill() {
    // Two points smaller than progressBack on each side, so the bar lies inside the groove when
    // centred on it.
    Canvas canvas(points(166), points(10));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    Shape bar = Shape::roundedBox(Vec{w / 2, h / 2}, Vec{w / 2 - 1, h / 2 - 1}, h / 2 - 1);
    fill(canvas, bar,
         linearGradient(Vec{0, 0}, Vec{0, h},
                        {{0, Rgba::hex(0xfff28a)}, {0.5f, kGold}, {1, Rgba::hex(0xff9b25)}}));
    fill(canvas, Shape::roundedBox(Vec{w / 2, h * 0.3f}, Vec{w / 2 - 6, 2}, 2),
         Rgba(1, 1, 1, 0.5f));
    return canvas;
}

// The strip under the board that holds the pause and power-up buttons.
Canvas bottomBar() {
    Canvas canvas(points(320), points(56));
    float w = static_cast<float>(canvas.getWidth());
    float h = static_cast<float>(canvas.getHeight());
    // The strip sticks out 20 pixels to the left and right and 4 below, so its side and lower
    // edges are cut off with their outline. With a corner radius of 24, the top edge has dropped
    // by just 24 - sqrt(576 - 16) = 0.3 pixels where the canvas begins, so it looks straight.
    Shape strip = Shape::roundedBox(Vec{w / 2, h / 2 + 4}, Vec{w / 2 + 20, h / 2}, 24);
    fill(canvas, strip, Rgba::hex(0x3b2a6b, 0.6f));
    fill(canvas, strip.outline(3), Rgba(1, 1, 1, 0.35f));
    return canvas;
}

Canvas bonusMarker() {
    Canvas canvas(points(30), points(30));
    float s = static_cast<float>(canvas.getWidth());
    Shape shape = Shape::star(Vec{s / 2, s / 2}, s * 0.45f, s * 0.25f, 8);
    // With no offset and a light colour the shadow works as a glow.
    shadow(canvas, shape, Vec{0, 0}, 5, Rgba::hex(0xfff6a0, 0.9f));
    fill(canvas, shape, Rgba::hex(0xffe45a));
    return canvas;
}

// The round badge a power-up's stock is written on.
Canvas stockBadge() {
    Canvas canvas(points(18), points(18));
    float s = static_cast<float>(canvas.getWidth());
    Shape badge = Shape::circle(Vec{s / 2, s / 2}, s / 2 - 2);
    GlossStyle style;
    style.base = kRed;
    style.rim = 2;
    style.shadowBlur = 2;
    drawGloss(canvas, badge, style);
    return canvas;
}

// The padlock over a power-up its level has not opened yet, on a dark veil over the face.
Canvas powerUpLock() {
    Canvas canvas(points(44), points(44));
    float s = static_cast<float>(canvas.getWidth());
    // The canvas has the 44 points of a power-up icon, so the lock can be laid straight over one;
    // u is an 88th of it.
    float u = s / 88;
    Vec c{s / 2, s / 2};
    fill(canvas, Shape::circle(c, s / 2 - 3), Rgba::hex(0x2a2350, 0.6f));
    Vec body = c + Vec{0, 8 * u};
    // The ring's centre is 12 units above the body's. The box keeps what lies between 32 and 4
    // units above the body's centre, and the body, whose top is at 15, is painted later and hides
    // the cut ends.
    fill(canvas,
         Shape::circle(body - Vec{0, 12 * u}, 13 * u)
             .outline(5 * u)
             .intersect(Shape::roundedBox(body - Vec{0, 18 * u}, Vec{20, 14} * u, 0)),
         Rgba::hex(0xd8dce6));
    GlossStyle style;
    style.base = kGold;
    style.rim = 2;
    drawGloss(canvas, Shape::roundedBox(body, Vec{20, 15} * u, 5 * u), style);
    fill(canvas, Shape::circle(body, 4 * u), Rgba::hex(0x6b4a00));
    return canvas;
}

// The banner a level ends with: a deep panel the finish words sit on, warm for a won level,
// cold for a lost one.
Canvas finishBanner(bool won) {
    Canvas canvas(points(300), points(140));
    if (won) {
        drawPanel(canvas, Rgba::hex(0xffc93a), Rgba::hex(0xd8336f), 40);
    } else {
        drawPanel(canvas, Rgba::hex(0x9aa7c4), Rgba::hex(0x3a4266), 40);
    }
    return canvas;
}

// The intro banner: a panel with its title on top and room below for the target pieces.
Canvas targetBanner(TextRenderer& text, const std::string& word, const std::string& font) {
    Canvas canvas(points(280), points(130));
    // A deep face, so the yellow counts under the pieces read.
    drawPanel(canvas, Rgba::hex(0xf37aa8), Rgba::hex(0x4a2f8a), 36);
    LetteringStyle style;
    style.fontPath = font;
    style.pixelSize = points(24);
    style.fill = {{0, Rgba::hex(0xfff68a)}, {1, Rgba::hex(0xff9d1c)}};
    style.outline = Rgba::hex(0x7a2a0c);
    style.outlineWidth = 4;
    style.shadowOffset = Vec{0, 3};
    style.shadowBlur = 2;
    // A title that fits comes back as a picture of exactly 200 by 34 points, which leaves about 40
    // points on each side of it.
    Canvas title = fitLettering(text, word, style, points(200), points(34));
    canvas.drawCanvas(title, (canvas.getWidth() - title.getWidth()) / 2, points(6));
    return canvas;
}

// The small word over the moves counter.
Canvas movesCaption(TextRenderer& text, const std::string& word, const std::string& font) {
    LetteringStyle style;
    style.fontPath = font;
    style.pixelSize = points(11);
    style.fill = {{0, Rgba(1, 1, 1)}, {1, Rgba::hex(0xfff0f6)}};
    style.outline = Rgba::hex(0x7a1d4a);
    style.outlineWidth = 2.5f;
    style.shadowOffset = Vec{0, 1.5f};
    style.shadowBlur = 1;
    style.shine = 0;
    // The margin is 2.5 + 0 + (1.5 + 1 * 2) + 2 = 8 pixels, so the letters must fit in the picture
    // less 16 pixels each way. With shine at 0 the gloss pass is skipped.
    return fitLettering(text, word, style, points(52), points(16));
}

std::vector<Picture> makeLevelPictures() {
    const bool inUiSheet = true;
    // The lambdas adapt drawers that take a state or no renderer to the one signature of a picture
    // entry. Entries without the flag, transparent.png and the border tiles, keep its default.
    std::vector<Picture> list = {
        {"transparent.png", [](TextRenderer&) { return Canvas(4, 4); }},
        {"passmode_images/star01.png", [](TextRenderer&) { return star(false); }, inUiSheet},
        {"passmode_images/star02.png", [](TextRenderer&) { return star(true); }, inUiSheet},
        {"passmode_images/icon_down_arrow.png", [](TextRenderer&) { return downArrow(); },
         inUiSheet},
        {"passmode_images/target_slot.png", [](TextRenderer&) { return targetSlot(); }, inUiSheet},
        {"passmode_images/moves_panel.png", [](TextRenderer&) { return movesPanel(); }, inUiSheet},
        {"passmode_images/progress_bg.png", [](TextRenderer&) { return progressBack(); },
         inUiSheet},
        {"passmode_images/progress_fill.png", [](TextRenderer&) { return progressFill(); },
         inUiSheet},
        {"passmode_images/bottom_bar.png", [](TextRenderer&) { return bottomBar(); }, inUiSheet},
        {"passmode_images/jiaobiao.png", [](TextRenderer&) { return bonusMarker(); }, inUiSheet},
        {"images/bg_stage_pass.png", [](TextRenderer&) { return finishBanner(true); }, inUiSheet},
        {"images/bg_stage_fail.png", [](TextRenderer&) { return finishBanner(false); }, inUiSheet},
        {"passmode_images/powerup_badge.png", [](TextRenderer&) { return stockBadge(); },
         inUiSheet},
        {"passmode_images/powerup_lock.png", [](TextRenderer&) { return powerUpLock(); },
         inUiSheet},
    };
    for (int number = 1; number <= kBorderTiles; ++number) {
        list.push_back({"share/border/Tile_" + std::to_string(number) + "@2x.png",
                        [number](TextRenderer&) { return borderTile(number); }});
    }
    // These two drawers take a word and a font besides the renderer, so they go through addWorded
    // with an English and a Chinese word.
    addWorded(list, "passmode_images/bg_game_target.png", {"Targets", "目标"}, targetBanner,
              inUiSheet);
    addWorded(list, "passmode_images/text_moves.png", {"Moves", "步数"}, movesCaption, inUiSheet);
    return list;
}

}  // namespace

const std::vector<Picture>& levelPictures() {
    static const std::vector<Picture> kPictures = makeLevelPictures();
    return kPictures;
}

}  // namespace assetgen
