#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace engine {
class GpuRenderer;
class RunSession;
class SoftwareRenderer;
}  // namespace engine

namespace engine::sdl {

class SdlGlContext;

// The desktop window: shows the software renderer's frame in the window's own surface, scaled to
// the window with filtering and copied only where the frame changed, and turns the mouse into a
// single touch (cancelled when the window loses the pointer or the focus) and, with no button
// held, into pointer moves; Escape / Backspace / the Android back key into the back key, typed
// text into the TextInput hook, and minimising / restoring into background / foreground. The frame
// is the director's frame size in pixels; the window starts scaled down to fit the display, and
// resizing it changes the frame's shape at the same scale. Main thread only.
class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window for a frame of that many pixels (the director's frame size, which the
    // caller sets). It touches nothing but SDL's video (and with `gpu` the GL library), so the
    // game may start on another thread meanwhile. False (one error line) without a display.
    // With `gpu` the window draws through an OpenGL ES 2.0 context and a GPU renderer of its
    // own (getGpuRenderer); when neither can be made it shows the software renderer's frames
    // instead, and getGpuRefusal says why.
    bool open(const std::string& title, int frameWidth, int frameHeight, bool gpu = false);
    // Connects the window to the engine once nothing else runs it: edit boxes turn the window's
    // text input on and off from now on.
    void attach();

    // Why `run` returned: the window was closed, `shouldStop` asked, or a frame left no scene
    // running (the game ended itself).
    enum class Stop { Closed, Asked, Ended };
    // Runs frames at the director's interval (sleeping in between, never spinning), presenting a
    // frame only when the renderer drew one, until the window is closed, a frame leaves no scene
    // running or `shouldStop` (asked after every frame) answers true. While the director's
    // animation is stopped nothing runs (unless a replay still has events to deliver); while
    // nothing moves or is due, the loop sleeps until input or the next timer (not while recording
    // or replaying, whose runs are counted in frames).
    Stop run(RunSession& session, SoftwareRenderer& renderer,
             const std::function<bool()>& shouldStop);

    std::uint64_t getPresentedFrames() const { return presentedFrames; }
    // The renderer the director should draw into for this window to show it, or null when the
    // window shows the software renderer's frames.
    GpuRenderer* getGpuRenderer() const { return gpuRenderer.get(); }
    const std::string& getGpuRefusal() const { return gpuRefusal; }

private:
    void handle(const SDL_Event& event, RunSession& session);
    // Nothing is due for `seconds` (infinity: until input): waits for an event or the time,
    // lets the time slept pass in the engine, then handles the event.
    void sleepUntilInputOrTimer(RunSession& session, double seconds);
    bool openGpu(const std::string& title, int w, int h);
    // Copies the frame, or with `whole` false only the parts the renderer says it changed.
    void present(const SoftwareRenderer& renderer, bool whole);
    // Shows the GPU renderer's last frame, filtered to the window.
    void presentGpu();
    // A context lost while the window was away (as on a phone) is made again, and everything the
    // GPU held with it; false when there is none to be had.
    bool keepGpuContext();
    void resizeFrame(int windowWidth, int windowHeight);
    Vec2 designPoint(int x, int y) const;

    SDL_Window* window = nullptr;
    // The GL context is made before the renderer and outlives it.
    std::unique_ptr<SdlGlContext> glContext;
    std::unique_ptr<GpuRenderer> gpuRenderer;
    std::string gpuRefusal;
    // The surface last drawn into, to notice a new one.
    SDL_Surface* shownSurface = nullptr;
    int shownWidth = 0;
    int shownHeight = 0;
    std::vector<std::uint32_t> converted;  // for surfaces whose words are unlike the frame's
    float windowScale = 1;                 // window pixels per frame pixel
    bool pressed = false;
    Vec2 lastPoint;  // of the touch the mouse is making
    bool inBackground = false;
    bool closed = false;
    bool exposed = false;
    bool attached = false;
    std::uint64_t presentedFrames = 0;
};

}  // namespace engine::sdl
