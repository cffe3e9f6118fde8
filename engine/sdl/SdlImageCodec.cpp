#include "engine/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine::sdl {

namespace {

bool decode(const std::uint8_t* data, std::size_t size, Image& out) {
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* loaded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (loaded == nullptr) {
        logError("SdlImageCodec: decoding failed: %s", IMG_GetError());
        return false;
    }
    // Most pictures decode to RGBA already; converting those would only copy them once more.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba == nullptr) {
            logError("SdlImageCodec: converting to RGBA failed: %s", SDL_GetError());
            return false;
        }
    }
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::size_t>(rgba->pitch) * y;
        pixels.insert(pixels.end(), row, row + rowBytes);
    }
    SDL_UnlockSurface(rgba);
    out = Image(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

void installImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Image::setCodec({decode});
}

}  // namespace engine::sdl
