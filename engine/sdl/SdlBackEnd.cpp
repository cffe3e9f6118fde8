/*
 * Installs the image decoder and the font rasteriser at construction, and takes only the
 * rasteriser out again.
 */
#include "engine/sdl/SdlBackEnd.h"

#include <SDL.h>

#include "engine/sdl/SdlImageCodec.h"

namespace engine::sdl {

SdlBackEnd::SdlBackEnd() {
    installImageCodec();
    FontRasterizer::setInstance(&fonts);
}

SdlBackEnd::~SdlBackEnd() {
    FontRasterizer::setInstance(nullptr);
}

void quit() {
    SDL_Quit();
}

}  // namespace engine::sdl
