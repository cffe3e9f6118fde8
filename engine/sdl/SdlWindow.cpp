#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/input/EventKeyboard.h"
#include "engine/platform/TextInput.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/PixelBlock.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlGlContext.h"
#include "engine/session/RunSession.h"

namespace engine::sdl {

namespace {

EventKeyboard::KeyCode arrowKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return EventKeyboard::KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return EventKeyboard::KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return EventKeyboard::KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return EventKeyboard::KeyCode::KEY_DOWN_ARROW;
        default:
            return EventKeyboard::KeyCode::KEY_NONE;
    }
}

double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// How the window surface's words hold red, green and blue, next to the frame's (red lowest).
enum class Layout { Same, RedBlueSwapped, Other };

Layout layoutOf(const SDL_PixelFormat* f) {
    if (f->BytesPerPixel != 4 || f->Gmask != 0x0000FF00u) {
        return Layout::Other;
    }
    if (f->Rmask == 0x000000FFu && f->Bmask == 0x00FF0000u) {
        return Layout::Same;
    }
    if (f->Rmask == 0x00FF0000u && f->Bmask == 0x000000FFu) {
        return Layout::RedBlueSwapped;
    }
    return Layout::Other;
}

void swapRedBlue(std::uint32_t* words, std::size_t count) {
    auto swap = [](auto w) {
        return (w & 0xFF00FF00u) | ((w & 0xFFu) << 16) | ((w >> 16) & 0xFFu);
    };
    std::size_t i = 0;
    for (; i + pixel::kBlockSize <= count; i += pixel::kBlockSize) {
        pixel::storeBlock(words + i, swap(pixel::loadBlock(words + i)));
    }
    for (; i < count; ++i) {
        words[i] = swap(words[i]);
    }
}

InputEvent event(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

InputEvent touch(InputEvent::Kind kind, const Vec2& point) {
    InputEvent e = event(kind);
    e.point = point;
    return e;
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    if (attached) {
        TextInput::setBackendToggle(nullptr);
    }
    gpuRenderer.reset();
    glContext.reset();
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::open(const std::string& title, int frameWidth, int frameHeight, bool gpu) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        logError("SdlWindow: cannot open a window for a %d x %d frame", frameWidth, frameHeight);
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The frame is drawn in software already; showing it needs only the window's own surface in
    // memory, which loads no GL stack (a quarter of the start-up time and most of the memory).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("SdlWindow: no display: %s", SDL_GetError());
        return false;
    }
    SDL_Rect usable{0, 0, frameWidth, frameHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, frameWidth, frameHeight};
    }
    // A phone-sized frame rarely fits a desktop screen: show it smaller, never larger.
    windowScale =
        std::min({1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(frameWidth),
                  0.9f * static_cast<float>(usable.h) / static_cast<float>(frameHeight)});
    int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(frameWidth) * windowScale)));
    int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(frameHeight) * windowScale)));
    if (gpu && openGpu(title, w, h)) {
        SDL_StopTextInput();
        return true;
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        logError("SdlWindow: cannot create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GetWindowSurface(window) == nullptr) {
        logError("SdlWindow: cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    // Video start-up turns text input on; an edit box turns it on when it takes focus.
    SDL_StopTextInput();
    return true;
}

bool SdlWindow::openGpu(const std::string& title, int w, int h) {
    if (!SdlGlContext::prepareWindow(gpuRefusal)) {
        return false;
    }
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SdlGlContext::windowFlags());
    if (window == nullptr) {
        gpuRefusal = std::string("no GL window: ") + SDL_GetError();
        return false;
    }
    glContext = std::make_unique<SdlGlContext>();
    gpuRenderer = std::make_unique<GpuRenderer>();
    if (glContext->create(window, gpuRefusal) &&
        gpuRenderer->start(glContext->loader(), gpuRefusal)) {
        // The loop keeps the director's pace itself; waiting for the display in the swap on top
        // of that would halve the frame rate.
        SDL_GL_SetSwapInterval(0);
        return true;
    }
    gpuRenderer.reset();
    glContext.reset();
    // The window to come shows the software frames in its own surface.
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}

void SdlWindow::attach() {
    auto toggle = [](bool active) {
        if (active) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    };
    // An edit box may have taken focus while the game started.
    toggle(TextInput::isActive());
    TextInput::setBackendToggle(toggle);
    attached = true;
}

void SdlWindow::resizeFrame(int windowWidth, int windowHeight) {
    int w =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) / windowScale)));
    int h =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) / windowScale)));
    Director& director = Director::getInstance();
    if (director.getFrameSize() == Size(static_cast<float>(w), static_cast<float>(h))) {
        return;
    }
    director.setFrameSize({static_cast<float>(w), static_cast<float>(h)});
}

Vec2 SdlWindow::designPoint(int x, int y) const {
    // The centre of the window pixel, in the frame's pixels.
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    const Size& frame = Director::getInstance().getFrameSize();
    return Director::getInstance().convertFramePixelsToDesign(
        {(static_cast<float>(x) + 0.5f) * frame.width / static_cast<float>(std::max(w, 1)),
         (static_cast<float>(y) + 0.5f) * frame.height / static_cast<float>(std::max(h, 1))});
}

void SdlWindow::present(const SoftwareRenderer& renderer, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int frameWidth = renderer.getWidth(), frameHeight = renderer.getHeight();
    if (surface == nullptr || frameWidth <= 0 || frameHeight <= 0) {
        return;
    }
    // A new surface (the window was resized) holds nothing of the frames before.
    if (surface != shownSurface || surface->w != shownWidth || surface->h != shownHeight) {
        shownSurface = surface;
        shownWidth = surface->w;
        shownHeight = surface->h;
        whole = true;
    }
    std::vector<raster::PixelRect> frameRects{{0, 0, frameWidth, frameHeight}};
    if (!whole) {
        // Only the parts the frame changed; a frame that changed nothing shows nothing new.
        frameRects = renderer.getChangedRects();
        if (frameRects.empty()) {
            return;
        }
    }
    Layout layout = layoutOf(surface->format);
    bool scaled = surface->w != frameWidth || surface->h != frameHeight;
    // The window's pixels are made in the frame's own words, straight in the surface where its
    // words are alike, otherwise in a copy that SDL converts.
    int stride = surface->pitch / 4;
    if (layout == Layout::Other) {
        stride = surface->w;
        converted.resize(static_cast<std::size_t>(surface->w) * surface->h);
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    auto* words =
        layout == Layout::Other ? converted.data() : static_cast<std::uint32_t*>(surface->pixels);
    raster::Source frame;
    frame.texels = renderer.getPixels();
    frame.width = frameWidth;
    frame.height = frameHeight;
    frame.clamp = {0, 0, frameWidth, frameHeight};
    raster::Target target;
    target.pixels = words;
    target.width = stride;
    target.height = surface->h;
    std::vector<SDL_Rect> shown;
    for (const raster::PixelRect& r : frameRects) {
        raster::PixelRect area = r;
        if (scaled) {
            // Every window pixel whose filtered sample reaches into the changed frame pixels.
            float sx = static_cast<float>(surface->w) / static_cast<float>(frameWidth);
            float sy = static_cast<float>(surface->h) / static_cast<float>(frameHeight);
            area = {static_cast<int>(std::floor(static_cast<float>(r.x0 - 1) * sx)),
                    static_cast<int>(std::floor(static_cast<float>(r.y0 - 1) * sy)),
                    static_cast<int>(std::ceil(static_cast<float>(r.x1 + 1) * sx)),
                    static_cast<int>(std::ceil(static_cast<float>(r.y1 + 1) * sy))};
        }
        area = area.intersect({0, 0, surface->w, surface->h});
        if (area.isEmpty()) {
            continue;
        }
        std::size_t width = static_cast<std::size_t>(area.x1 - area.x0);
        for (int y = area.y0; y < area.y1; ++y) {
            std::uint32_t* row = words + static_cast<std::size_t>(y) * stride + area.x0;
            if (scaled) {
                pixel::fill(row, width, pixel::pack(0, 0, 0, 255));
            } else {
                std::memcpy(row, frame.texels + static_cast<std::size_t>(y) * frameWidth + area.x0,
                            width * 4);
            }
        }
        if (scaled) {
            // Filtered like any picture; the same window pixel comes out whatever part is drawn.
            target.clip = area;
            raster::Vertex topLeft{0, 0, 0, 0, 0xFFFFFFFFu};
            raster::Vertex bottomRight{
                static_cast<float>(surface->w), static_cast<float>(surface->h),
                static_cast<float>(frameWidth), static_cast<float>(frameHeight), 0xFFFFFFFFu};
            raster::drawRect(target, &frame, topLeft, bottomRight, BlendMode::Normal);
        }
        for (int y = area.y0; y < area.y1; ++y) {
            std::uint32_t* row = words + static_cast<std::size_t>(y) * stride + area.x0;
            if (layout == Layout::RedBlueSwapped) {
                swapRedBlue(row, width);
            }
        }
        if (layout == Layout::Other) {
            SDL_ConvertPixels(
                area.x1 - area.x0, area.y1 - area.y0, SDL_PIXELFORMAT_ABGR8888,
                words + static_cast<std::size_t>(area.y0) * stride + area.x0, stride * 4,
                surface->format->format,
                static_cast<std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(area.y0) * surface->pitch +
                    static_cast<std::size_t>(area.x0) * surface->format->BytesPerPixel,
                surface->pitch);
        }
        shown.push_back({area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0});
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
    ++presentedFrames;
}

void SdlWindow::presentGpu() {
    int width = 0, height = 0;
    glContext->drawableSize(width, height);
    gpuRenderer->present(width, height);
    glContext->swap();
    ++presentedFrames;
}

bool SdlWindow::keepGpuContext() {
    if (glContext->isCurrent()) {
        return true;
    }
    gpuRenderer->contextLost();
    std::string why;
    if (!glContext->recreate(why) || !gpuRenderer->start(glContext->loader(), why)) {
        logError("SdlWindow: the GL context is gone and cannot be made again: %s", why.c_str());
        return false;
    }
    // The new context's frame is empty until the scene is drawn again.
    Node::markSceneChanged();
    return true;
}

void SdlWindow::handle(const SDL_Event& e, RunSession& session) {
    auto cancelTouch = [&] {
        if (pressed) {
            pressed = false;
            session.input(touch(InputEvent::Kind::TouchCancelled, lastPoint));
        }
    };
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    cancelTouch();
                    if (!inBackground) {
                        inBackground = true;
                        session.input(event(InputEvent::Kind::Background));
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (inBackground) {
                        inBackground = false;
                        session.input(event(InputEvent::Kind::Foreground));
                    }
                    exposed = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    cancelTouch();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    cancelTouch();
                    session.input(event(InputEvent::Kind::MouseLeft));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resizeFrame(e.window.data1, e.window.data2);
                    exposed = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    exposed = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !pressed) {
                pressed = true;
                lastPoint = designPoint(e.button.x, e.button.y);
                session.input(touch(InputEvent::Kind::TouchBegan, lastPoint));
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed) {
                lastPoint = designPoint(e.motion.x, e.motion.y);
                session.input(touch(InputEvent::Kind::TouchMoved, lastPoint));
            } else {
                session.input(
                    touch(InputEvent::Kind::MouseMoved, designPoint(e.motion.x, e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed) {
                pressed = false;
                lastPoint = designPoint(e.button.x, e.button.y);
                session.input(touch(InputEvent::Kind::TouchEnded, lastPoint));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            bool typing = TextInput::isActive();
            if (typing && down && key == SDLK_BACKSPACE) {
                session.input(event(InputEvent::Kind::Backspace));
            } else if (typing && down && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                session.input(event(InputEvent::Kind::Return));
            } else if (e.key.repeat == 0 && (key == SDLK_ESCAPE || key == SDLK_AC_BACK ||
                                             (key == SDLK_BACKSPACE && !typing))) {
                session.input(event(down ? InputEvent::Kind::BackDown : InputEvent::Kind::BackUp));
            } else if (e.key.repeat == 0 && !typing &&
                       arrowKey(key) != EventKeyboard::KeyCode::KEY_NONE) {
                // Arrows only page tools such as the gallery; the game has no use for them, so
                // they go straight to the listeners and are not part of a recorded run.
                Director::getInstance().getEventDispatcher().dispatchKey(arrowKey(key), down);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent typed = event(InputEvent::Kind::Text);
            typed.text = e.text.text;
            session.input(typed);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::sleepUntilInputOrTimer(RunSession& session, double seconds) {
    double start = secondsNow();
    SDL_Event e;
    bool woken = false;
    // A day stands for "until input" too; SDL counts the wait in an int of milliseconds.
    if (seconds > 86400) {
        woken = SDL_WaitEvent(&e) != 0;
    } else {
        // Rounded up, so the timer is due when the wait ends.
        woken = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(seconds * 1000))) != 0;
    }
    // The time slept passes first: the event then meets the engine where the clock is.
    session.stepIdle(secondsNow() - start);
    if (woken) {
        handle(e, session);
    }
}

SdlWindow::Stop SdlWindow::run(RunSession& session, SoftwareRenderer& renderer,
                               const std::function<bool()>& shouldStop) {
    Director& director = Director::getInstance();
    auto framesDrawn = [&] {
        return gpuRenderer ? gpuRenderer->getFramesDrawn() : renderer.getFramesDrawn();
    };
    auto show = [&](bool whole) {
        if (gpuRenderer) {
            presentGpu();
        } else {
            present(renderer, whole);
        }
    };
    std::uint64_t lastDrawn = framesDrawn();
    double next = secondsNow();
    SDL_Event e;
    // A function posted from another thread wakes a loop that sleeps until input.
    MainThreadQueue::getInstance().setWakeUp([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    struct NoWakeUpAfterwards {
        ~NoWakeUpAfterwards() { MainThreadQueue::getInstance().setWakeUp(nullptr); }
    } noWakeUpAfterwards;
    bool mayIdle = !session.isReplaying() && !session.isRecording();
    while (!closed) {
        while (!closed && SDL_PollEvent(&e)) {
            handle(e, session);
        }
        if (closed) {
            break;
        }
        if (gpuRenderer && !keepGpuContext()) {
            return Stop::Closed;
        }
        if (exposed && framesDrawn() > 0) {
            show(true);
            exposed = false;
        }
        if (!director.isAnimating() && !session.hasPendingReplay()) {
            // In the background: nothing runs until something happens to the window.
            if (SDL_WaitEventTimeout(&e, 250)) {
                handle(e, session);
            }
            next = secondsNow();
            continue;
        }
        if (mayIdle && director.secondsUntilNextWork() > director.getAnimationInterval()) {
            sleepUntilInputOrTimer(session, director.secondsUntilNextWork());
            next = secondsNow();
            continue;
        }
        double now = secondsNow();
        if (now < next) {
            // Rounded up, so the wait never ends a little early and spins.
            int ms = static_cast<int>(std::ceil((next - now) * 1000));
            if (SDL_WaitEventTimeout(&e, ms)) {
                handle(e, session);
            }
            continue;
        }
        session.step();
        if (framesDrawn() != lastDrawn) {
            // A skipped frame (a window too slow to show every one) leaves changes unshown.
            show(framesDrawn() != lastDrawn + 1);
            lastDrawn = framesDrawn();
        }
        if (director.getRunningScene() == nullptr) {
            // The game ended itself (a quit button, the back key on the first screen).
            return Stop::Ended;
        }
        double interval = director.getAnimationInterval();
        next += interval;
        // After a stall, carry on from now instead of running the missed frames in a burst.
        if (next < now) {
            next = now + interval;
        }
        if (shouldStop && shouldStop()) {
            return Stop::Asked;
        }
    }
    return Stop::Closed;
}

}  // namespace engine::sdl
