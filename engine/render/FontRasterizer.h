#pragma once

#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Text turned into pixels, with what a label needs to place it.
struct RasterizedText {
    Image image;         // white glyphs, coverage in alpha; empty for an empty text
    int width = 0;       // pixels, the widest line
    int height = 0;      // pixels, all lines
    int lineHeight = 0;  // pixels from one baseline to the next
    int ascent = 0;      // pixels from the top of a line to its baseline
    int lineCount = 0;
};

// Turns UTF-8 text into an RGBA picture with a TrueType font. The platform back end installs the
// one instance (the SDL back end rasterises with SDL_ttf), so headless runs and the window measure
// text alike. The instance is not owned by the engine and must outlive its use. Main thread only.
class FontRasterizer {
public:
    static FontRasterizer* getInstance();
    static void setInstance(FontRasterizer* rasterizer);

    virtual ~FontRasterizer() = default;

    // `fontPath` is a full path to a TTF/TTC file; `maxWidth` in pixels wraps lines at word
    // breaks (0: only at line feeds); `alignment` places shorter lines within the widest.
    // False (one error line) when the font cannot be opened or the text not drawn.
    virtual bool rasterize(const std::string& text, const std::string& fontPath, float sizeInPixels,
                           int maxWidth, TextAlignment alignment, RasterizedText& out) = 0;
};

}  // namespace engine
