#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventKeyboard.h"
#include "engine/platform/TextInput.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/RunSession.h"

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

Vec2 designPoint(int x, int y) {
    // The pixel's centre, in the frame's pixels (SDL has already undone the window's scaling).
    return Director::getInstance().convertFramePixelsToDesign(
        {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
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

SdlWindow::~SdlWindow() {
    if (texture) {
        SDL_DestroyTexture(texture);
    }
    if (sdlRenderer) {
        SDL_DestroyRenderer(sdlRenderer);
    }
    if (attached) {
        TextInput::setBackendToggle(nullptr);
    }
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindow::open(const std::string& title, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        logError("SdlWindow: cannot open a window for a %d x %d frame", frameWidth, frameHeight);
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The frame is drawn in software already; showing it needs only a scaled copy, which SDL's
    // own software renderer does without loading a GL stack (a quarter of the start-up time and
    // most of the memory). SDL_RENDER_DRIVER in the environment still picks another.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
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
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        logError("SdlWindow: cannot create the window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    sdlRenderer = SDL_CreateRenderer(window, -1, 0);
    if (sdlRenderer == nullptr) {
        sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (sdlRenderer == nullptr) {
        logError("SdlWindow: cannot present to the window: %s", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(sdlRenderer, frameWidth, frameHeight);
    if (!makeTexture(frameWidth, frameHeight)) {
        return false;
    }
    // Video start-up turns text input on; an edit box turns it on when it takes focus.
    SDL_StopTextInput();
    return true;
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

bool SdlWindow::makeTexture(int width, int height) {
    if (texture) {
        SDL_DestroyTexture(texture);
    }
    // ABGR8888 is the byte order R, G, B, A of the software renderer's words.
    texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr) {
        logError("SdlWindow: cannot make a %d x %d texture: %s", width, height, SDL_GetError());
        return false;
    }
    // The frame is opaque: copying it needs no blending, which SDL would otherwise do per pixel.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    textureWidth = width;
    textureHeight = height;
    return true;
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
    SDL_RenderSetLogicalSize(sdlRenderer, w, h);
}

void SdlWindow::present(const SoftwareRenderer& renderer, bool whole) {
    if (renderer.getWidth() <= 0 || renderer.getHeight() <= 0) {
        return;
    }
    if ((renderer.getWidth() != textureWidth || renderer.getHeight() != textureHeight)) {
        if (!makeTexture(renderer.getWidth(), renderer.getHeight())) {
            return;
        }
        whole = true;
    }
    int pitch = renderer.getWidth() * 4;
    if (whole) {
        SDL_UpdateTexture(texture, nullptr, renderer.getPixels(), pitch);
    } else {
        // Only the parts the frame changed; a frame that changed nothing shows nothing new.
        const std::vector<raster::PixelRect>& changed = renderer.getChangedRects();
        if (changed.empty()) {
            return;
        }
        for (const raster::PixelRect& r : changed) {
            SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            const std::uint32_t* first =
                renderer.getPixels() + static_cast<std::size_t>(r.y0) * renderer.getWidth() + r.x0;
            SDL_UpdateTexture(texture, &area, first, pitch);
        }
    }
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer);
    ++presentedFrames;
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
                case SDL_WINDOWEVENT_LEAVE:
                    cancelTouch();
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

SdlWindow::Stop SdlWindow::run(RunSession& session, SoftwareRenderer& renderer,
                               const std::function<bool()>& shouldStop) {
    Director& director = Director::getInstance();
    std::uint64_t lastDrawn = renderer.getFramesDrawn();
    double next = secondsNow();
    SDL_Event e;
    while (!closed) {
        while (!closed && SDL_PollEvent(&e)) {
            handle(e, session);
        }
        if (closed) {
            break;
        }
        if (exposed && renderer.getFramesDrawn() > 0) {
            present(renderer, true);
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
        if (renderer.getFramesDrawn() != lastDrawn) {
            // A skipped frame (a window too slow to show every one) leaves changes unshown.
            present(renderer, renderer.getFramesDrawn() != lastDrawn + 1);
            lastDrawn = renderer.getFramesDrawn();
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
