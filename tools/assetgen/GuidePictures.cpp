#include <string>

#include "tools/assetgen/Candies.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Gems.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Scale.h"
#include "tools/assetgen/Widgets.h"

namespace assetgen {

namespace {

constexpr Rgba kSkin = Rgba::hex(0xffd8b4);
constexpr Rgba kSkinLine = Rgba::hex(0xa8623c);

// A pointing hand whose finger tip is the picture's upper-left corner, where the tutorial puts
// it on the cell or button it points at.
Canvas pointingHand() {
    Canvas canvas(points(50), points(60));
    const Shape finger = Shape::segment(Vec{14, 14}, Vec{50, 62}, 10);
    const Shape palm = Shape::roundedBox(Vec{66, 80}, Vec{26, 26}, 16);
    Shape hand = palm.uniteSmooth(finger, 6);
    for (int knuckle = 0; knuckle < 3; ++knuckle) {
        const float y = 66.0f + 12.0f * knuckle;
        hand = hand.uniteSmooth(Shape::segment(Vec{44, y}, Vec{58, y + 2}, 6.5f), 3);
    }
    const Shape thumb = Shape::segment(Vec{62, 56}, Vec{82, 44}, 7);
    hand = hand.uniteSmooth(thumb, 4);
    shadow(canvas, hand, Vec{2, 4}, 4, Rgba(0, 0, 0, 0.35f));
    fill(canvas, hand.offset(2), kSkinLine);
    fill(canvas, hand,
         linearGradient(Vec{0, 10}, Vec{0, 110}, {{0, kSkin.shaded(0.2f)}, {1, kSkin}}));
    fill(canvas, Shape::segment(Vec{12, 12}, Vec{20, 22}, 4), Rgba(1, 1, 1, 0.6f));
    const Shape cuff = Shape::roundedBox(Vec{76, 110}, Vec{22, 9}, 6);
    fill(canvas, cuff.offset(2), kSkinLine);
    fill(canvas, cuff, Rgba::hex(0xf4f4ff));
    return canvas;
}

// The bubble the tips are written in; its stretchable middle leaves the corners 35 and 38 points
// from the top left, as the tutorial cuts it.
Canvas guideBubble() {
    Canvas canvas(points(280), points(150));
    drawPanel(canvas, Rgba::hex(0x57b7f0), Rgba::hex(0xfff8ea), 26);
    return canvas;
}

// A tip's picture: the piece it talks about on a soft round backing.
Canvas tipPicture(Canvas (*draw)(int size)) {
    Canvas canvas(points(60), points(60));
    const float s = static_cast<float>(canvas.getWidth());
    fill(canvas, Shape::circle(Vec{s / 2, s / 2}, s / 2 - 2),
         radialGradient(Vec{s / 2, s / 2}, s / 2,
                        {{0, Rgba::hex(0xfff6c8)}, {1, Rgba::hex(0xffd27a, 0.8f)}}));
    const Canvas piece = draw(points(44));
    canvas.drawCanvas(piece, (canvas.getWidth() - piece.getWidth()) / 2,
                      (canvas.getHeight() - piece.getHeight()) / 2);
    return canvas;
}

Canvas lockedCandy(int size) {
    Canvas canvas = drawGem(2, false, size);
    canvas.drawCanvas(drawLockOverlay(size), 0, 0);
    return canvas;
}

std::vector<Picture> makeGuidePictures() {
    const bool inUiSheet = true;
    std::vector<Picture> list = {
        {"share/hand.png", [](TextRenderer&) { return pointingHand(); }},
        {"passmode_images/bg_guide.png", [](TextRenderer&) { return guideBubble(); }, inUiSheet},
    };
    // Tips about a piece show it; the others are text alone.
    const std::pair<int, Canvas (*)(int)> tips[] = {
        {4, drawThunderPiece},
        {6, drawBombPiece},
        {8, drawColourPiece},
        {10, [](int size) { return drawLayeredBlock(2, size); }},
        {13, [](int size) { return drawFruit(1, size); }},
        {18, lockedCandy},
    };
    for (const auto& [tip, draw] : tips) {
        list.push_back({"share/yd1/" + std::to_string(tip) + ".png",
                        [draw = draw](TextRenderer&) { return tipPicture(draw); }});
    }
    return list;
}

}  // namespace

const std::vector<Picture>& guidePictures() {
    static const std::vector<Picture> kPictures = makeGuidePictures();
    return kPictures;
}

}  // namespace assetgen
