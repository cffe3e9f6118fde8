#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlBackEnd.h"

class AppDelegate;
namespace engine {
class RecordingAudio;
class Scene;
}  // namespace engine

namespace harness {

// The game running headless: the one set-up that the game's tests, tools and benchmarks share.
// It installs the SDL back end's decoder and font rasteriser, points the files at the build's
// resource tree, opens a store of its own in a fresh temporary folder (also the writable path),
// records sounds instead of playing them and makes the device speak English. With a seed,
// random numbers come from it and the wall clock follows engine time from a fixed start, so a
// run is the same every time; without one they are the system's.
//
// Either `launch` starts the game as a phone does (the main menu comes on), or
// `loadSharedFiles` gives a test what every screen needs so it can open one screen over a plain
// scene. Input and frames go through a `SceneDriver`. One at a time, on the thread that owns the
// engine; the destructor ends the director and puts back everything the harness changed.
class HeadlessGame {
public:
    struct Options {
        std::string resources;  // the build's resource tree
        std::optional<std::uint32_t> seed;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False (after one error line) when the store's folder could not be made.
    bool isReady() const { return !folder.empty(); }
    // The temporary folder holding the store file "UserDefault.sqlite".
    const std::string& getFolder() const { return folder; }

    // The application object's launch on a frame of that many pixels, after a fresh director:
    // design resolution, search paths, lookup table, shared sheet, then the main menu. False
    // (after one error line) when the game did not start.
    bool launch(const engine::Size& frame = engine::Size(640, 960));
    // The start-up's search paths, file-name lookup table and shared picture sheet, without
    // touching the director. False when either file is missing.
    bool loadSharedFiles();

    engine::RecordingAudio& audio() const;
    // Drops the sounds and analytics events recorded so far: a long run of plays (a bot's soak)
    // would otherwise keep every one of them.
    void forgetRecords() const;
    engine::Scene* runningScene() const;

    // Draws the running scene now and writes it as a PNG; false when it cannot be written. With
    // JELLYRUN_RENDER_PARITY=1 the GPU renderer draws it too, and a picture the two renderers
    // do not agree on (RenderParity.h), or no GPU to draw it, is false as well.
    bool savePicture(const std::string& path);
    // Every frame from now on draws into the software renderer (as the window does).
    void drawEveryFrame(bool on);
    engine::SoftwareRenderer& getRenderer() { return renderer; }

private:
    std::string folder;
    std::string writablePathBefore;
    double startClock = 1700000000.0;
    std::mt19937 random;
    engine::sdl::SdlBackEnd backEnd;
    engine::SoftwareRenderer renderer;
    std::unique_ptr<AppDelegate> app;
};

}  // namespace harness
