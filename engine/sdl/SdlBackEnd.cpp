#include "engine/sdl/SdlBackEnd.h"

#include "engine/sdl/SdlImageCodec.h"

namespace engine::sdl {

SdlBackEnd::SdlBackEnd() {
    installImageCodec();
    FontRasterizer::setInstance(&fonts);
}

SdlBackEnd::~SdlBackEnd() {
    FontRasterizer::setInstance(nullptr);
}

}  // namespace engine::sdl
