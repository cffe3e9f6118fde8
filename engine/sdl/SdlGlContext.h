#pragma once

#include <string>

#include "engine/render/gpu/GlFunctions.h"

struct SDL_Window;

namespace engine::sdl {

// An OpenGL ES 2.0 context made by SDL, current on the thread that made it: on a window's
// own framebuffer (a window made with `kWindowFlags`), or on a hidden window of its own for
// drawing off screen (the pixel parity checks, tests). Main thread only.
class SdlGlContext {
public:
    // What a window needs to get a context; set before the window is made by `prepareWindow`.
    static unsigned windowFlags();
    // Asks SDL for the context's attributes and loads the GL library; false with `why`.
    static bool prepareWindow(std::string& why);

    SdlGlContext() = default;
    ~SdlGlContext();
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    // A context on `window` (made with windowFlags() after prepareWindow); false with `why`.
    bool create(SDL_Window* window, std::string& why);
    // A context on a hidden window of its own; false with `why` (no display, no GL ES 2).
    bool createOffscreen(std::string& why);
    // Drops the context and makes a new one on the same window, as a phone does when it comes
    // back from the background with its context gone; false with `why`.
    bool recreate(std::string& why);

    gpu::GlLoader loader() const;
    // Makes it the context GL calls of this thread go to.
    void makeCurrent() const;
    // Whether the context is still the one current on this thread (a phone may lose it while
    // the app is in the background).
    bool isCurrent() const;
    // Shows what was drawn into the window's framebuffer.
    void swap() const;
    // The window's framebuffer in pixels.
    void drawableSize(int& width, int& height) const;

private:
    bool makeContext(std::string& why);
    void destroy();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool ownsWindow = false;
};

}  // namespace engine::sdl
