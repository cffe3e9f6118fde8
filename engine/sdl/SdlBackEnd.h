#pragma once

#include "engine/sdl/SdlFontRasterizer.h"

namespace engine::sdl {

// The SDL back end's part that needs no window, installed into the engine for the life of this
// object: the PNG decoder (SdlImageCodec.h) and SDL2_ttf as the font rasteriser. Every program
// that shows the game (the desktop program, the headless harness, the benchmarks) makes one
// before the first picture or label and keeps it until the last is gone. One at a time, on the
// thread that owns the engine.
class SdlBackEnd {
public:
    SdlBackEnd();
    ~SdlBackEnd();
    SdlBackEnd(const SdlBackEnd&) = delete;
    SdlBackEnd& operator=(const SdlBackEnd&) = delete;

private:
    SdlFontRasterizer fonts;
};

// Closes whatever SDL still has open (the window's video, the sound) as the program ends, after
// the window and the sound objects are gone.
void quit();

}  // namespace engine::sdl
