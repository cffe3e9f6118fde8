#pragma once

namespace engine::sdl {

// Installs the engine's PNG decoder (see Image::setCodec): the game's own kind of picture through
// readRgbaPng, every other kind through libpng, each as SDL2_image once decoded it.
// Needs no window or video subsystem, so headless runs decode the same way as the desktop.
void installImageCodec();

}  // namespace engine::sdl
