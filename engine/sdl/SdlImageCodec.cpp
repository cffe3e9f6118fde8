#include "engine/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        logError("SdlImageCodec: converting to RGBA failed: %s", SDL_GetError());
        return false;
    }
    std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + rowBytes * y,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(rgba->pitch) * y,
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    out = Image(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    // SDL only reads the pixels here, though its signature takes them as writable.
    void* pixels = const_cast<std::uint8_t*>(image.getPixels().data());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.getWidth(), image.getHeight(), 32,
                                           image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        logError("SdlImageCodec: cannot wrap %d x %d pixels for '%s': %s", image.getWidth(),
                 image.getHeight(), path.c_str(), SDL_GetError());
        return false;
    }
    int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        logError("SdlImageCodec: writing '%s' failed: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace

void installImageCodec() {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    Image::setCodec({decode, savePng});
}

}  // namespace engine::sdl
