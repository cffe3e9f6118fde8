#pragma once

#include <cstddef>
#include <string>

#include "engine/render/GpuRenderer.h"
#include "engine/render/Image.h"
#include "engine/sdl/SdlGlContext.h"

namespace harness {

// How far apart two pictures are: the largest difference of one channel of one pixel, where
// it is, and how many channels differ by more than a tolerance.
struct PictureDifference {
    bool sameSize = true;
    int largest = 0;
    int x = 0, y = 0;
    std::size_t over = 0;
};
PictureDifference comparePictures(const engine::Image& a, const engine::Image& b, int tolerance);

// The pixel parity check of the two renderers: the running scene drawn again by the GPU
// renderer, off screen in a GL ES 2.0 context of its own (a display is needed: Xvfb does),
// to set beside the software renderer's picture of the same frame.
class RenderParity {
public:
    // The largest difference of a channel the two renderers may show: filtering, blending and
    // colour rounding differ by a level or two.
    static constexpr int kTolerance = 8;

    // Whether the environment asks for the check (JELLYRUN_RENDER_PARITY=1).
    static bool isAsked();
    // The process's one checker, made on first use and kept to the end (its GL driver then
    // stays loaded for the leak checker to name); null, with `why` set, when no GL ES 2.0 context
    // can be made. Its context is made current, since a window may have made its own current.
    static RenderParity* shared(std::string& why);

    // The running scene drawn by the GPU renderer at the director's frame size.
    engine::Image drawRunningScene();
    engine::GpuRenderer& getRenderer() { return renderer; }

    // Makes the GL context the next renderer calls go to.
    engine::sdl::SdlGlContext& getContext() { return context; }

private:
    RenderParity() = default;
    bool open(std::string& why);

    engine::sdl::SdlGlContext context;
    engine::GpuRenderer renderer;  // after the context: destroyed while it is current
};

// Logs how `software` and the GPU picture of the same frame differ, and answers whether they
// agree within the tolerance.
bool agreeWithin(const engine::Image& software, const engine::Image& gpu, const std::string& name);

}  // namespace harness
