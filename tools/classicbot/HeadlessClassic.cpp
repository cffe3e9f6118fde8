/*
 * Runs the real game without a window in a closed world of its own. The constructor builds that
 * world first (temporary store, fonts, platform hooks, frame size) and launches the application
 * last, so the launch already sees all of it. Afterwards callers set up a run, step frames and
 * send touches, all through the shared director. The destructor takes the global pieces down
 * again, because they would outlive this object.
 */
#include "HeadlessClassic.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ClassicEntry.h"
#include "GameData.h"
#include "GameScene.h"
#include "LocalizedString.h"
#include "engine/audio/Audio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Platform.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/store/UserDefault.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

// Depth first, with a node tested before its children, so a parent wins over a descendant of the
// same name.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
    if (root == nullptr || root->getName() == name) {
        return root;
    }
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

HeadlessClassic::HeadlessClassic(const Options& options) : random(options.seed) {
    char pattern[] = "/tmp/jellyrun-classic-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable array. On failure,
    // ready stays false and folder stays empty, which tells the destructor that there is nothing
    // to remove.
    if (mkdtemp(pattern) == nullptr) {
        engine::logError("HeadlessClassic: cannot make a folder for the store");
        return;
    }
    folder = pattern;

    director().reset();
    engine::sdl::installImageCodec();
    engine::FontRasterizer::setInstance(&fonts);
    engine::Audio::setInstance(nullptr);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setResourceRoot(options.resources);
    files.setWritablePath(folder + "/");
    // Opened before the launch, so the game starts from an empty store rather than from one used
    // earlier in the process.
    engine::UserDefault::getInstance().openFile(folder + "/UserDefault.sqlite");

    engine::platform::Hooks hooks;
    // The mask drops the higher bits of the 32-bit number, so the result cannot exceed
    // kStandardRandomMax. The hook holds this object's pointer and may only be called while the
    // object lives.
    hooks.standardRandom = [this] {
        return static_cast<int>(random() &
                                static_cast<std::uint32_t>(engine::platform::kStandardRandomMax));
    };
    // Seeding by the game is ignored; it would otherwise replace the sequence chosen by
    // options.seed.
    hooks.seedRandom = [](unsigned) {};
    // After 60 s of engine time this clock reads startClock + 60, however fast the frames really
    // ran.
    hooks.wallClock = [this] { return startClock + director().getTotalTime(); };
    hooks.deviceLanguage = [] { return std::string("en"); };
    engine::platform::setHooks(hooks);
    // Follows the language hook, so strings cached earlier in the process do not carry over into
    // this game.
    PurgeLocalizedStringCached();

    director().setFrameSize(engine::Size(static_cast<float>(options.frameWidth),
                                         static_cast<float>(options.frameHeight)));
    app = std::make_unique<AppDelegate>();
    ready = app->applicationDidFinishLaunching();
    if (!ready) {
        engine::logError("HeadlessClassic: the game did not start");
    }
}

HeadlessClassic::~HeadlessClassic() {
    // The director goes first, while the application, the fonts and the hooks still exist for
    // anything that its scenes use as they end.
    director().reset();
    app.reset();
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::FontRasterizer::setInstance(nullptr);
    engine::Audio::setInstance(nullptr);
    PurgeLocalizedStringCached();
    engine::platform::resetHooks();
    engine::AutoreleasePool::getInstance().drain();
    if (!folder.empty()) {
        engine::UserDefault::getInstance().openFile(folder + "/closed.sqlite");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

void HeadlessClassic::startClassic(bool resume) {
    ClassicEntry::startClassicScene(resume);
    step();
}

void HeadlessClassic::storeRun(const std::string& board, int score, int stage) {
    GameData* record = GameData::getInstance();
    record->setBoard(board);
    record->setScore(score);
    record->setStage(stage);
    // The flag comes last, once the board, score and stage that it vouches for are set.
    record->setIsGameSaved(true);
}

GameScene* HeadlessClassic::classic() const {
    engine::Scene* scene = director().getRunningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    // Only direct children of the scene are looked at, so a layer nested deeper is not found.
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameScene*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

engine::Node* HeadlessClassic::find(const std::string& name) const {
    return findNamed(director().getRunningScene(), name);
}

void HeadlessClassic::step(unsigned frames) {
    director().stepFrames(frames);
}

// Both halves of the touch go out in one call with the same id and no frame between them; what the
// tap sets in motion plays in later steps.
void HeadlessClassic::tap(const engine::Vec2& point) {
    engine::EventDispatcher& input = director().getEventDispatcher();
    input.dispatchTouchBegan(0, point);
    input.dispatchTouchEnded(0, point);
}

void HeadlessClassic::tapCell(int x, int y) {
    if (gGameLayer != nullptr) {
        // Half a cell is added to hit the middle: cell (2, 0) becomes (2.5, 0.5) times kGemSize in
        // the layer's space, then a world point. Without a layer the tap is dropped.
        tap(gGameLayer->convertToWorldSpace(
            engine::Vec2((x + 0.5f) * kGemSize, (y + 0.5f) * kGemSize)));
    }
}

void HeadlessClassic::tapNode(const engine::Node* node) {
    if (node != nullptr) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
}

bool HeadlessClassic::savePicture(const std::string& path) {
    // Uses this object's renderer directly, so it works whether or not drawEveryFrame is on.
    director().drawScene(renderer);
    return renderer.toImage().saveToPng(path);
}

void HeadlessClassic::drawEveryFrame(bool on) {
    director().setRenderer(on ? &renderer : nullptr);
}
