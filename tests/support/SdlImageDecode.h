/*
 * Decodes in two steps, first to whatever surface format SDL_image picks, then to RGBA bytes,
 * which are packed without gaps between rows.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Decodes PNG bytes with SDL_image, a decoder that is not the engine's, into straight RGBA;
// false with IMG_GetError() telling why.
inline bool decodeWithSdlImage(const std::vector<std::uint8_t>& png, int& width, int& height,
                               std::vector<std::uint8_t>& out) {
    SDL_RWops* source = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    // The 1 makes SDL_image close `source` on success and on failure alike, so nothing here frees
    // it.
    SDL_Surface* loaded = IMG_LoadTyped_RW(source, 1, "PNG");
    if (!loaded) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // `pitch` is a row's length in bytes and may exceed width * 4.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + width * 4, out.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}
