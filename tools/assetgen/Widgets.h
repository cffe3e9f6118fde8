#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Colour.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

// Where a button's face sits in its picture, so a symbol can be drawn on it.
struct ButtonFace {
    Vec centre;
    float width = 0;
    float height = 0;
};

// A glossy button with depth: a darker base under the face and a soft shadow. The pressed look
// has the face pushed down onto its base and a little darker, inside the same picture size so
// the two can swap without moving.
ButtonFace drawRoundButton(Canvas& canvas, Rgba colour, bool pressed);
ButtonFace drawPillButton(Canvas& canvas, Rgba colour, bool pressed, float cornerRadius);

// A cream panel with a coloured border, an inner bevel and a soft shadow; with corner radius r
// its corners fit in r + 12 pixels, so it stretches cleanly as a nine-slice.
void drawPanel(Canvas& canvas, Rgba border, Rgba face, float cornerRadius);

// Button colours of the game.
constexpr Rgba kGreen = Rgba::hex(0x5cc83b);
constexpr Rgba kOrange = Rgba::hex(0xff9b25);
constexpr Rgba kBlue = Rgba::hex(0x3aa6ef);
constexpr Rgba kPink = Rgba::hex(0xf5548f);
constexpr Rgba kRed = Rgba::hex(0xec3d3d);
constexpr Rgba kPurple = Rgba::hex(0x9b5de5);
constexpr Rgba kGold = Rgba::hex(0xffc62e);
constexpr Rgba kGrey = Rgba::hex(0xa0a4ad);

}  // namespace assetgen
