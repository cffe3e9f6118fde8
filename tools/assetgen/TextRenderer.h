#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "tools/assetgen/Mask.h"

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// TrueType text as coverage masks, through SDL2_ttf (no window needed). Fonts stay open per file
// and pixel size for the life of the object. Every call is serialised, so jobs on several threads
// may share one renderer.
class TextRenderer {
public:
    struct Metrics {
        int ascent = 0;    // pixels from the top of a line to its baseline
        int height = 0;    // pixels of one line's box
        int lineSkip = 0;  // pixels from one baseline to the next
    };

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool isReady() const { return ready; }

    // One line of UTF-8 text, as tall as the font's line box and as wide as its advance; an empty
    // mask with one error line when the font cannot be opened or the text not drawn.
    Mask render(const std::string& fontPath, int pixelSize, const std::string& text);
    bool getMetrics(const std::string& fontPath, int pixelSize, Metrics& out);
    // The width in pixels that `render` gives the text (kerning included), or -1.
    int getTextWidth(const std::string& fontPath, int pixelSize, const std::string& text);
    // The advance of one character in pixels, or -1 when the font lacks it.
    int getAdvance(const std::string& fontPath, int pixelSize, char32_t character);

private:
    TTF_Font* openFont(const std::string& fontPath, int pixelSize);

    bool ready = false;
    std::mutex mutex;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
};

}  // namespace assetgen
