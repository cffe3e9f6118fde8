#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Colour.h"
#include "tools/assetgen/Shape.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// Symbols drawn on buttons, each fitted in a square of `size` pixels around `centre`.
Shape pauseSymbol(Vec centre, float size);
Shape crossSymbol(Vec centre, float size);
Shape speakerSymbol(Vec centre, float size);
Shape noteSymbol(Vec centre, float size);
Shape gearSymbol(Vec centre, float size);
Shape speechSymbol(Vec centre, float size);
Shape gridSymbol(Vec centre, float size);
Shape giftSymbol(Vec centre, float size);
Shape dotsSymbol(Vec centre, float size);
Shape brushSymbol(Vec centre, float size);
Shape slashSymbol(Vec centre, float size);

// A symbol in white (or `colour`) with a soft dark shadow under it, as on a glossy button.
void drawSymbol(Canvas& canvas, const Shape& symbol, float size, Rgba colour = Rgba(1, 1, 1));
// A character of the bold font as a symbol ("?", "!"), centred on `centre`, `size` pixels tall.
void drawGlyphSymbol(Canvas& canvas, TextRenderer& text, const char* glyph, Vec centre, float size,
                     Rgba colour = Rgba(1, 1, 1));

}  // namespace assetgen
