// `jellyrun-levelplay`: pictures of a level of the level mode, drawn by the game's software
// renderer headless: at its intro banner, in play after a few moves, with pieces falling, and
// under the dialogs that close it (win, fail, out of moves, quit, shop), then the level played
// again into its end-of-level bonus, the power-up bar of a later level with the lollipop armed,
// boards of its own for a blast chain and the no-match banner, and the tutorial's first step
// over levels 1, 2 and 8, in English and in Chinese. The candies come from a fixed seed, so every
// run draws the same.
//
//     jellyrun-levelplay DIR [--window WxH] [--level N] [--resources DIR]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BoardPictures.h"
#include "BonusPicture.h"
#include "DialogPictures.h"
#include "GuidePictures.h"
#include "PictureFile.h"
#include "PowerUpPictures.h"
#include "engine/platform/Platform.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"

namespace {

const char* const kUsage =
    "usage: jellyrun-levelplay DIR [--window WxH] [--level N] [--resources DIR]\n"
    "  DIR             where the PNG pictures go, one folder per language\n"
    "  --window WxH    frame size in pixels (default 640x960)\n"
    "  --level N       the level shown (default 1)\n"
    "  --resources DIR the resource tree (default the build's)\n";

constexpr int kMovesBeforeThePlayPicture = 3;
// Frames after a tap at which the pieces are well on their way down.
constexpr int kFramesIntoTheFall = 8;
// Frames after the level starts at which the intro banner rests in the middle.
constexpr int kFramesToTheBanner = 75;

struct Settings {
    std::string folder;
    std::string resources = JELLYRUN_RESOURCE_DIR;
    int width = 640;
    int height = 960;
    int level = 1;
};

bool tapLargestGroup(harness::SceneDriver& driver) {
    const int cell = harness::largestLevelGroupCell();
    if (cell < 0) {
        return false;
    }
    harness::tapLevelCell(driver, cell % 9, cell / 9);
    return true;
}

bool renderLanguage(const Settings& settings, const std::string& language) {
    harness::HeadlessGame::Options options;
    options.resources = settings.resources;
    options.seed = 1;
    harness::HeadlessGame game(options);
    std::mt19937 candies(7);
    engine::platform::Hooks hooks;
    hooks.deviceLanguage = [language] { return language; };
    hooks.strongRandom = [&candies] { return static_cast<std::uint32_t>(candies()); };
    engine::platform::setHooks(hooks);
    // The driver's known state comes first; the launch then sets the frame it is asked for.
    harness::SceneDriver driver;
    if (!game.isReady() || !game.launch(engine::Size(settings.width, settings.height))) {
        return false;
    }
    harness::skipGuides();
    if (!harness::startLevel(driver, settings.level)) {
        return false;
    }
    const std::string folder = settings.folder + "/" + language;
    std::filesystem::create_directories(folder);
    driver.stepFrames(kFramesToTheBanner);
    bool ok = savePicture(game, folder + "/level-intro.png");
    if (!harness::waitForLevelPlay(driver)) {
        std::fprintf(stderr, "jellyrun-levelplay: the level never took taps\n");
        return false;
    }
    for (int move = 0; move < kMovesBeforeThePlayPicture && tapLargestGroup(driver); ++move) {
        harness::waitForStillBoard(driver);
        driver.stepFrames(30);
    }
    ok = savePicture(game, folder + "/level-play.png") && ok;
    if (tapLargestGroup(driver)) {
        driver.stepFrames(kFramesIntoTheFall);
    }
    ok = savePicture(game, folder + "/level-falling.png") && ok;
    harness::waitForStillBoard(driver);
    ok = saveDialogPictures(game, driver, folder) && ok;
    ok = saveBonusPicture(game, driver, settings.level, folder) && ok;
    ok = savePowerUpBarPicture(game, driver, folder) && ok;
    ok = saveBoardPictures(game, driver, folder) && ok;
    return saveGuidePictures(game, driver, folder) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--window") == 0 && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) != 2) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--level") == 0 && hasValue) {
            settings.level = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--resources") == 0 && hasValue) {
            settings.resources = argv[++i];
        } else if (argv[i][0] != '-' && settings.folder.empty()) {
            settings.folder = argv[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (settings.folder.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (const char* language : {"en", "zh"}) {
        if (!renderLanguage(settings, language)) {
            return 1;
        }
    }
    return 0;
}
