/*
 * Makes, renews and drops an OpenGES 2.0 context through SDL, on a caller's window or a hidden one
 * of its own. Both ways of creating drop what was held before and end in `makeContext`; `recreate`
 * keeps the window. For a caller's window the order is `prepareWindow`, the window, then `create`,
 * as SDL reads the attributes when it makes the window.
 */
#include "engine/sdl/SdlGlContext.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine::sdl {

unsigned SdlGlContext::windowFlags() {
    return SDL_WINDOW_OPENGL;
}

bool SdlGlContext::prepareWindow(std::string& why) {
    // The renderer draws into a frame buffer of its own, so the window's needs no depth or
    // stencil; ES 2.0 is what phones have.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Null means the platform's default library. Loading it here reports a missing one before a
    // window exists.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        why = std::string("no GL library: ") + SDL_GetError();
        return false;
    }
    return true;
}

SdlGlContext::~SdlGlContext() {
    destroy();
}

// Can run repeatedly, as each part is tested and then cleared. The context goes before its window,
// and a caller's window is only forgotten, never destroyed.
void SdlGlContext::destroy() {
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (ownsWindow && window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    window = nullptr;
    ownsWindow = false;
}

bool SdlGlContext::create(SDL_Window* target, std::string& why) {
    destroy();
    // Borrowed: it has to outlive the context, which `destroy` releases through it. It is kept
    // when `makeContext` fails, so `recreate` can try again.
    window = target;
    return makeContext(why);
}

bool SdlGlContext::createOffscreen(std::string& why) {
    destroy();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return false;
    }
    if (!prepareWindow(why)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        why = std::string("no window for a GL context: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // From here `destroy` closes the window and the video subsystem, also after a failed
    // `makeContext`; the failures above undo the video start-up themselves.
    ownsWindow = true;
    return makeContext(why);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the leak checker the GL driver's libraries stay mapped to the end: closing the display
// unloads them, and the blocks only their data still points to would show as leaks of no
// library the suppressions can name.
void keepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name != nullptr &&
                (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                 std::strstr(name, "_mesa.so") || std::strstr(name, "libglapi"))) {
                // RTLD_NOLOAD only finds a library already mapped, and RTLD_NODELETE then marks it
                // to stay.
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}
#else
void keepGlDriverLoaded() {}
#endif

}  // namespace

bool SdlGlContext::makeContext(std::string& why) {
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        why = std::string("no OpenGL ES 2.0 context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        why = std::string("cannot use the GL context: ") + SDL_GetError();
        SDL_GL_DeleteContext(context);
        context = nullptr;
        return false;
    }
    // Only now, with a context made, are the driver's libraries sure to be mapped.
    keepGlDriverLoaded();
    return true;
}

// Textures and programs of the old context do not carry over, so the caller must start its
// renderer again, as SdlWindow::keepGpuContext does.
bool SdlGlContext::recreate(std::string& why) {
    if (window == nullptr) {
        why = "no window to make a context on";
        return false;
    }
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    return makeContext(why);
}

gpu::GlLoader SdlGlContext::loader() const {
    // Captures nothing, so it does not depend on this object's lifetime.
    return [](const char* name) { return SDL_GL_GetProcAddress(name); };
}

void SdlGlContext::makeCurrent() const {
    if (context != nullptr) {
        SDL_GL_MakeCurrent(window, context);
    }
}

bool SdlGlContext::isCurrent() const {
    // Without the null test, having no context while none is current would compare equal and count
    // as current.
    return context != nullptr && SDL_GL_GetCurrentContext() == context;
}

void SdlGlContext::swap() const {
    if (window) {
        SDL_GL_SwapWindow(window);
    }
}

void SdlGlContext::drawableSize(int& width, int& height) const {
    // Without a window the size is 0 x 0.
    width = height = 0;
    if (window) {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
}

}  // namespace engine::sdl
