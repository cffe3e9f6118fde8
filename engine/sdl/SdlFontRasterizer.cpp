/*
 * Draws UTF-8 text in white into RGBA images with SDL2_ttf. A call rounds the size to whole
 * pixels, finds or opens the font, reads its metrics, renders the wrapped lines to a surface and
 * copies that into an Image. The cache owns the fonts, and they have to be closed before TTF_Quit.
 */
#include "engine/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"

namespace engine::sdl {

SdlFontRasterizer::SdlFontRasterizer() : ready(TTF_Init() == 0) {
    if (!ready) {
        logError("SdlFontRasterizer: TTF_Init failed: %s", TTF_GetError());
    }
}

SdlFontRasterizer::~SdlFontRasterizer() {
    for (auto& entry : fonts) {
        // A font that failed to open is kept as null.
        if (entry.second) {
            TTF_CloseFont(entry.second);
        }
    }
    if (ready) {
        TTF_Quit();
    }
}

// The same file at 24 and 32 px makes two entries. The cache keeps ownership, so callers must not
// close the result.
TTF_Font* SdlFontRasterizer::openFont(const std::string& fontPath, int pixelSize) {
    auto key = std::make_pair(fontPath, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    std::string why;
    TTF_Font* font = checkBoundedFile(fontPath, filelimit::kFont, why)
                         ? TTF_OpenFont(fontPath.c_str(), pixelSize)
                         : nullptr;
    if (font == nullptr) {
        logError("SdlFontRasterizer: cannot open font '%s' at %d px: %s", fontPath.c_str(),
                 pixelSize, why.empty() ? TTF_GetError() : why.c_str());
        fonts[key] = nullptr;  // asked again for every label: one line is enough
        return nullptr;
    }
    fonts[key] = font;
    return font;
}

bool SdlFontRasterizer::rasterize(const std::string& text, const std::string& fontPath,
                                  float sizeInPixels, int maxWidth, TextAlignment alignment,
                                  RasterizedText& out) {
    out = RasterizedText();
    if (!ready) {
        logError("SdlFontRasterizer: no TTF support; cannot draw text in '%s'", fontPath.c_str());
        return false;
    }
    // At least 1 px: 23.5 becomes 24, and 0.3 rounds to 0 and is raised to 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(sizeInPixels)));
    TTF_Font* font = openFont(fontPath, pixelSize);
    if (font == nullptr) {
        return false;
    }
    // Set before the empty check, so empty text succeeds with its metrics but no image.
    out.lineHeight = TTF_FontLineSkip(font);
    out.ascent = TTF_FontAscent(font);
    if (text.empty()) {
        return true;
    }
    // Set on every call, because labels share the cached font and it keeps the last alignment.
    switch (alignment) {
        case TextAlignment::Left:
            TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_LEFT);
            break;
        case TextAlignment::Center:
            TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
            break;
        case TextAlignment::Right:
            TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_RIGHT);
            break;
    }
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines; negative widths are treated as 0.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        static_cast<Uint32>(std::max(maxWidth, 0)));
    if (drawn == nullptr) {
        logError("SdlFontRasterizer: cannot draw text with '%s': %s", fontPath.c_str(),
                 TTF_GetError());
        return false;
    }
    // RGBA32 puts the bytes in the order R, G, B, A on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) {
        logError("SdlFontRasterizer: converting text pixels failed: %s", SDL_GetError());
        return false;
    }
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    // Row by row, since the surface's pitch may be wider than its pixels, while the image is
    // packed.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + rowBytes * y,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * y,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    out.width = rgba->w;
    out.height = rgba->h;
    // The height rounded to whole lines: 58 px at a line height of 20 gives (58 + 10) / 20 = 3.
    out.lineCount = std::max(1, (rgba->h + out.lineHeight / 2) / std::max(out.lineHeight, 1));
    out.image = Image(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine::sdl
