/*
 * Draws lines of text as coverage masks and measures them, using fonts opened through SDL2_ttf.
 * The drawing and measuring methods each take the mutex and then ask `openFont` for the font,
 * which it keeps by path and pixel size, so later calls reuse it. Failure comes back as an empty
 * mask, false or -1.
 */
#include "tools/assetgen/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace assetgen {

TextRenderer::TextRenderer() {
    ready = TTF_Init() == 0;
    if (!ready) {
        engine::logError("TextRenderer: TTF_Init failed: %s", TTF_GetError());
    }
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while the library is still running, hence before `TTF_Quit`. No lock
    // is taken, so other threads must be done with the renderer by now.
    for (auto& entry : fonts) {
        TTF_CloseFont(entry.second);
    }
    if (ready) {
        TTF_Quit();
    }
}

// The caller must hold `mutex`; locking it here again would deadlock. The font stays owned by the
// map, so callers never close it.
TTF_Font* TextRenderer::openFont(const std::string& fontPath, int pixelSize) {
    if (!ready) {
        return nullptr;
    }
    auto key = std::make_pair(fontPath, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), pixelSize);
    if (!font) {
        // A failure is not remembered, so the next call tries to open the file again and logs
        // again.
        engine::logError("TextRenderer: cannot open font %s at %d px: %s", fontPath.c_str(),
                         pixelSize, TTF_GetError());
        return nullptr;
    }
    // Unhinted outlines keep glyph shapes smooth when the pictures are scaled down on screen.
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
    // Drawing and measuring both get their fonts here, so the same kerning and hinting apply to
    // both.
    TTF_SetFontKerning(font, 1);
    fonts.emplace(key, font);
    return font;
}

Mask TextRenderer::render(const std::string& fontPath, int pixelSize, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    TTF_Font* font = openFont(fontPath, pixelSize);
    if (!font) {
        return {};
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        engine::logError("TextRenderer: cannot draw \"%s\" in %s: %s", text.c_str(),
                         fontPath.c_str(), TTF_GetError());
        return {};
    }
    // RGBA32 means the byte order R, G, B, A on every machine, which puts alpha at offset 3.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) {
        engine::logError("TextRenderer: cannot convert \"%s\": %s", text.c_str(), SDL_GetError());
        return {};
    }
    Mask mask(surface->w, surface->h);
    SDL_LockSurface(surface);
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            // Rows are `pitch` bytes apart, which may exceed four times the width. With pitch 32,
            // pixel (2, 1) has its alpha at 32 + 8 + 3 = 43.
            mask.at(x, y) = bytes[y * surface->pitch + x * 4 + 3] / 255.0f;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return mask;
}

bool TextRenderer::getMetrics(const std::string& fontPath, int pixelSize, Metrics& out) {
    std::lock_guard<std::mutex> lock(mutex);
    TTF_Font* font = openFont(fontPath, pixelSize);
    if (!font) {
        // `out` is left untouched.
        return false;
    }
    out.ascent = TTF_FontAscent(font);
    out.height = TTF_FontHeight(font);
    out.lineSkip = TTF_FontLineSkip(font);
    return true;
}

int TextRenderer::getTextWidth(const std::string& fontPath, int pixelSize,
                               const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    TTF_Font* font = openFont(fontPath, pixelSize);
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return -1;
    }
    return width;
}

int TextRenderer::getAdvance(const std::string& fontPath, int pixelSize, char32_t character) {
    std::lock_guard<std::mutex> lock(mutex);
    TTF_Font* font = openFont(fontPath, pixelSize);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // The call also reports the glyph's box, which is dropped; the 32-bit variant takes characters
    // beyond U+FFFF.
    if (!font || TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return -1;
    }
    return advance;
}

}  // namespace assetgen
