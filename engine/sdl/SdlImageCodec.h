#pragma once

namespace engine::sdl {

// Installs SDL2_image as the engine's picture decoder (see Image::setCodec).
// Needs no window or video subsystem, so headless runs decode the same way as the desktop.
void installImageCodec();

}  // namespace engine::sdl
