#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Mask.h"
#include "tools/assetgen/TextRenderer.h"

namespace assetgen {

// How a word is dressed up: a gradient fill from the top of the letters to their foot, a dark
// outline, an optional light outer ring, a soft drop shadow and a gloss on the upper half.
struct LetteringStyle {
    std::string fontPath;
    int pixelSize = 32;
    std::vector<GradientStop> fill{{0, Rgba(1, 1, 1)}, {1, Rgba(0.85f, 0.85f, 0.9f)}};
    Rgba outline = Rgba(0.2f, 0.1f, 0.25f);
    float outlineWidth = 3;
    Rgba outer = Rgba(1, 1, 1, 0);
    float outerWidth = 0;
    Vec shadowOffset{0, 3};
    float shadowBlur = 3;
    float shadowAlpha = 0.35f;
    float shine = 0.35f;
    // Letters move up and down by this many pixels, alternately, for a bouncy look.
    float bounce = 0;
};

// Pixels that the dressing adds around the letters on every side.
int letteringMargin(const LetteringStyle& style);
// The dressed-up mask, `letteringMargin` larger on each side than `core`.
Canvas composeLettering(const Mask& core, const LetteringStyle& style);
// The letters of `text` as one mask, trimmed to their ink, with the style's bounce applied.
Mask renderWord(TextRenderer& text, const std::string& word, const LetteringStyle& style);
// The word dressed up and centred in a picture of the given size, its font made smaller until it
// fits; an empty canvas when the font cannot be used.
Canvas fitLettering(TextRenderer& text, const std::string& word, LetteringStyle style, int width,
                    int height);

// Trims a mask to the rows and columns that hold coverage.
Mask trimMask(const Mask& mask);

}  // namespace assetgen
