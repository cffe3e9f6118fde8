#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/render/FontRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// FontRasterizer over SDL2_ttf. Opened fonts are kept per file and pixel size for the life of the
// object. Needs no window; make one, install it with FontRasterizer::setInstance and keep it
// alive while labels are made. Main thread only.
class SdlFontRasterizer : public FontRasterizer {
public:
    SdlFontRasterizer();
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    bool rasterize(const std::string& text, const std::string& fontPath, float sizeInPixels,
                   int maxWidth, TextAlignment alignment, RasterizedText& out) override;

private:
    TTF_Font* openFont(const std::string& fontPath, int pixelSize);

    bool ready = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
};

}  // namespace engine::sdl
