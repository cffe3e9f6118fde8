/*
 * Stands up the whole game without a window and takes it down again. The constructor swaps the
 * engine's shared services (files, store, audio, platform hooks) for ones of its own, `launch` or
 * `loadSharedFiles` then starts the game on top of them, and the destructor undoes the swaps once
 * the director has ended. These services are process-wide singletons, so two of these objects
 * alive together would overwrite each other's set-up.
 */
#include "harness/HeadlessGame.h"

#include <cstdlib>
#include <filesystem>

#include "AppDelegate.h"
#include "LocalizedString.h"
#include "engine/analytics/AnalyticsPlugin.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"
#include "harness/RenderParity.h"

namespace harness {

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

}  // namespace

HeadlessGame::HeadlessGame(const Options& options) : random(options.seed.value_or(1)) {
    char pattern[] = "/tmp/jellyrun-game-XXXXXX";
    // `mkdtemp` fills in the X's of the array in place. On failure `folder` stays empty, which is
    // what `isReady` reports and what the destructor tests.
    if (mkdtemp(pattern) == nullptr) {
        engine::logError("HeadlessGame: cannot make a folder for the store");
        return;
    }
    folder = pattern;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(options.resources);
    writablePathBefore = files.getWritablePath();
    files.setWritablePath(folder + "/");
    engine::UserDefault::getInstance().openFile(folder + "/UserDefault.sqlite");
    engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());

    engine::platform::Hooks hooks;
    hooks.deviceLanguage = [] { return std::string("en"); };
    if (options.seed) {
        // The generator gives 32 bits, and the mask keeps the low ones so that the result stays
        // within 0 to `kStandardRandomMax`.
        hooks.standardRandom = [this] {
            return static_cast<int>(
                random() & static_cast<std::uint32_t>(engine::platform::kStandardRandomMax));
        };
        // A seed from the game is dropped, so it cannot disturb the sequence that `options.seed`
        // began.
        hooks.seedRandom = [](unsigned) {};
        hooks.wallClock = [this] { return startClock + director().getTotalTime(); };
    }
    engine::platform::setHooks(hooks);
    PurgeLocalizedStringCached();
}

HeadlessGame::~HeadlessGame() {
    // The director ends first, while the application object, the audio and the hooks that its
    // scenes may use still exist.
    director().reset();
    app.reset();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::Audio::setInstance(nullptr);
    PurgeLocalizedStringCached();
    engine::platform::resetHooks();
    engine::AutoreleasePool::getInstance().drain();
    // With an empty folder the constructor returned before it saved `writablePathBefore`, so there
    // is no path to put back.
    if (!folder.empty()) {
        engine::UserDefault::getInstance().openFile(folder + "/closed.sqlite");
        engine::FileUtils::getInstance().setWritablePath(writablePathBefore);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

bool HeadlessGame::launch(const engine::Size& frame) {
    director().reset();
    director().setFrameSize(frame);
    app = std::make_unique<AppDelegate>();
    if (!app->applicationDidFinishLaunching()) {
        engine::logError("HeadlessGame: the game did not start");
        return false;
    }
    return true;
}

bool HeadlessGame::loadSharedFiles() {
    return AppDelegate::loadSharedFiles();
}

engine::RecordingAudio& HeadlessGame::audio() const {
    // The cast holds only after a constructor that ran to its end, since that is where the
    // recording audio is installed.
    return static_cast<engine::RecordingAudio&>(engine::Audio::getInstance());
}

void HeadlessGame::forgetRecords() const {
    audio().clear();
    if (g_pAnalytics != nullptr) {
        g_pAnalytics->clearRecordedEvents();
    }
}

engine::Scene* HeadlessGame::runningScene() const {
    return director().getRunningScene();
}

bool HeadlessGame::savePicture(const std::string& path) {
    director().drawScene(renderer);
    engine::Image picture = renderer.toImage();
    if (!picture.saveToPng(path)) {
        return false;
    }
    // The PNG is already written at this point, so a failed parity check returns false but leaves
    // the picture on disk.
    if (!RenderParity::isAsked()) {
        return true;
    }
    std::string why;
    RenderParity* parity = RenderParity::shared(why);
    if (parity == nullptr) {
        engine::logError("HeadlessGame: no GPU renderer for the parity check: %s", why.c_str());
        return false;
    }
    return agreeWithin(picture, parity->drawRunningScene(), path);
}

void HeadlessGame::drawEveryFrame(bool on) {
    director().setRenderer(on ? &renderer : nullptr);
}

}  // namespace harness
