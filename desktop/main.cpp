// `jellyrun`: the game on the desktop, in a window or headless. See DesktopOptions::usage.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "DeferredAudio.h"
#include "DesktopJavaBridge.h"
#include "DesktopOptions.h"
#include "GalleryScene.h"
#include "SceneTrace.h"
#include "StartupPictures.h"
#include "engine/audio/Audio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineThread.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/LaunchSettings.h"
#include "engine/platform/Platform.h"
#include "engine/render/GpuRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlBackEnd.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/session/RunSession.h"
#include "engine/store/UserDefault.h"

namespace {

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/jellyrun";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/jellyrun";
    }
    return ".jellyrun";
}

// A tree that cannot start the game says so, rather than opening a black window.
bool checkResourceFolder(const std::string& dir) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        engine::logError("jellyrun: the resource folder '%s' does not exist", dir.c_str());
        return false;
    }
    if (std::filesystem::is_empty(dir, error)) {
        engine::logError("jellyrun: the resource folder '%s' is empty", dir.c_str());
        return false;
    }
    return true;
}

bool prepareDataDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error || !std::filesystem::is_directory(dir)) {
        engine::logError("jellyrun: cannot use '%s' as the data folder", dir.c_str());
        return false;
    }
    engine::FileUtils::getInstance().setWritablePath(dir.back() == '/' ? dir : dir + "/");
    return true;
}

// How long this process has run, for the start-up report of --exit-after-first-frame.
double millisecondsSinceStart() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The last frame drawn again by whoever draws the window (`gpu` when it is not null).
bool saveScreenshot(engine::SoftwareRenderer& software, engine::GpuRenderer* gpu,
                    const std::string& path) {
    engine::Director& director = engine::Director::getInstance();
    engine::Image picture;
    if (gpu != nullptr) {
        director.drawScene(*gpu);
        picture = gpu->toImage();
    } else {
        director.drawScene(software);
        picture = software.toImage();
    }
    if (!picture.saveToPng(path)) {
        return false;
    }
    engine::log("jellyrun: wrote %s (%d x %d)", path.c_str(), picture.getWidth(),
                picture.getHeight());
    return true;
}

// The gallery in place of the game: the game's view and file-name table, then the Gallery.
Gallery* startGallery() {
    engine::Director& director = engine::Director::getInstance();
    director.setDesignResolutionSize(AppDelegate::kBaseDesignWidth, AppDelegate::kBaseDesignHeight,
                                     engine::ResolutionPolicy::FixedWidth);
    director.setContentScaleFactor(2);
    engine::FileUtils::getInstance().loadFilenameLookupDictionaryFromFile("fileLookup.plist");
    Gallery* gallery = Gallery::create();
    if (gallery != nullptr) {
        director.runWithScene(gallery);
    }
    return gallery;
}

}  // namespace

int main(int argc, char** argv) {
    millisecondsSinceStart();
    DesktopOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "jellyrun: %s\n%s", error.c_str(), DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(DesktopOptions::usage(), stdout);
        return 0;
    }

    engine::sdl::SdlBackEnd backEnd;
    const std::string resources =
        options.resources.empty() ? JELLYRUN_RESOURCE_DIR : options.resources;
    if (!checkResourceFolder(resources)) {
        return 1;
    }
    engine::FileUtils::getInstance().setResourceRoot(resources);
    if (!prepareDataDir(options.dataDir.empty() ? defaultDataDir() : options.dataDir)) {
        return 1;
    }
    if (!options.language.empty()) {
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language = options.language] { return language; };
        engine::platform::setHooks(hooks);
    }
    engine::LaunchSettings::getInstance().setServiceBaseUrl(options.serviceUrl);
    DesktopJavaBridge bridge(options.notch, options.bridgeLog);
    if (!bridge.isOpen()) {
        return 1;
    }
    JavaBridge::install(&bridge);

    engine::RunSession session;
    if (options.seed) {
        session.fixSeed(*options.seed);
    }
    if (!options.replay.empty() && !session.startReplay(options.replay)) {
        return 1;
    }
    if (!options.record.empty()) {
        session.startRecording(options.record);
    }
    SceneTrace trace;
    if (!options.trace.empty() && !trace.open(options.trace)) {
        return 1;
    }
    std::uint64_t frames = options.frames.value_or(
        session.isReplaying() ? session.getReplayFrames() : (options.headless ? 1 : 0));

    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(
        {static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)});
    engine::SoftwareRenderer renderer;
    std::unique_ptr<engine::sdl::SdlWindow> window;
    DeferredAudio audio;
    if (!options.headless) {
        // The window shows each frame's changes only, so only they need drawing.
        renderer.setPartialRedraws(true);
        director.setRenderer(&renderer);
    }

    AppDelegate app;
    Gallery* gallery = nullptr;
    auto launch = [&] {
        if (options.gallery) {
            gallery = startGallery();
            return gallery != nullptr;
        }
        return app.applicationDidFinishLaunching();
    };
    bool launched = false;
    StartupPictures startupPictures(engine::FileUtils::getInstance().getWritablePath() +
                                    "startup-pictures.txt");
    if (options.headless) {
        launched = launch();
    } else {
        startupPictures.prefetch();
        // The game starts on a helper thread while this one opens the window, which takes about
        // as long: the window touches only SDL's video and the game only the engine. The helper
        // takes the engine for the launch, and this thread takes it back after the join.
        std::thread starting([&] {
            engine::takeEngineThread();
            launched = launch();
        });
        window = std::make_unique<engine::sdl::SdlWindow>();
        bool opened = window->open("Jelly Run", options.frameWidth, options.frameHeight,
                                   options.renderer != DesktopOptions::Renderer::Software);
        if (opened) {
            audio.start();
        }
        starting.join();
        engine::takeEngineThread();
        if (!opened) {
            return 1;
        }
        window->attach();
        if (window->getGpuRenderer() != nullptr) {
            director.setRenderer(window->getGpuRenderer());
        } else if (options.renderer != DesktopOptions::Renderer::Software) {
            engine::log("jellyrun: drawing in software: %s", window->getGpuRefusal().c_str());
        }
    }
    if (!launched) {
        engine::logError("jellyrun: the %s did not start", options.gallery ? "gallery" : "game");
        // What the failed start made waits in the frame's pool, which no frame will drain.
        engine::AutoreleasePool::getInstance().drain();
        return 1;
    }
    if (gallery != nullptr && !options.galleryOut.empty()) {
        // A fifth of a second per page catches the particle bursts in full flight.
        bool written = gallery->renderPages(options.galleryOut, renderer, 12);
        director.end();
        JavaBridge::install(nullptr);
        engine::sdl::quit();
        return written ? 0 : 1;
    }

    auto afterFrame = [&] {
        trace.write(session.getFrame(), director.getRunningScene());
        if (window && window->getPresentedFrames() > 0) {
            audio.installIfOpen();
            startupPictures.remember();
        }
        if (options.exitAfterFirstFrame && (options.headless || window->getPresentedFrames() > 0)) {
            return true;
        }
        return frames != 0 && session.getFrame() >= frames;
    };
    if (options.headless) {
        // Until the frames asked for have run or the game ends itself, as the window does.
        do {
            session.step();
        } while (!afterFrame() && director.getRunningScene() != nullptr);
    } else {
        window->run(session, renderer, afterFrame);
    }
    if (options.exitAfterFirstFrame) {
        // The wall time too, so a script can measure from before the process started.
        double epoch = std::chrono::duration<double, std::milli>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
        engine::log("jellyrun: first frame after %.1f ms in main, at %.1f ms since the epoch",
                    millisecondsSinceStart(), epoch);
    }

    int status = 0;
    engine::GpuRenderer* gpu = window ? window->getGpuRenderer() : nullptr;
    if (!options.screenshot.empty() && !saveScreenshot(renderer, gpu, options.screenshot)) {
        status = 1;
    }
    if (!session.finish()) {
        status = 1;
    }
    // A clean quit: the game saves what is in play, the scenes exit, the store is on disk, the
    // window and sound close.
    app.applicationWillQuit();
    director.end();
    engine::UserDefault::getInstance().flush();
    director.setRenderer(nullptr);
    audio.install();
    engine::Audio::setInstance(nullptr);
    window.reset();
    JavaBridge::install(nullptr);
    engine::sdl::quit();
    return status;
}
