// jellyrun-levelscreens DIR [--window WxH] [--language en|zh] [--resources DIR]: headless
// pictures of the level map (its first page and a middle page), the level detail dialog and the
// add-lives dialog, drawn by the game's software renderer as the window shows them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"
#include "passmode/AddHeartLayer.h"
#include "passmode/LevelDetailLayer.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

namespace {

const char* const kUsage =
    "usage: jellyrun-levelscreens DIR [--window WxH] [--language en|zh] [--resources DIR]\n";

// A player some way in: 30 levels open with stars on most, four lives and a life coming.
void playSomeLevels() {
    passmode::PassGameData* record = passmode::PassGameData::getInstance();
    passmode::LevelLayer::initLevels();
    record->setMaxLevel(30);
    for (int level = 1; level < 30; ++level) {
        if (const passmode::LevelItem* row = record->getLevelItem(level)) {
            const int scores[] = {row->threestar, row->twostar, row->onestar, row->threestar};
            // The remainder picks the score: level 1 gets the two-star one, level 2 the one-star,
            // levels 3 and 4 the three-star, and then the pattern repeats. Level 30 is open but
            // gets no score here.
            record->setLevelMaxScore(level, scores[level % 4]);
        }
    }
    record->setLifeCount(4);
    record->setCoinsCount(125);
}

// Takes four pictures in turn from one running game. Each step inherits the record left by the one
// before, so only the values that must differ are set again before a new map scene is made. A
// failed picture does not stop the later ones, but makes the result false.
bool render(harness::HeadlessGame& game, harness::SceneDriver& driver, const std::string& folder) {
    passmode::PassGameData* record = passmode::PassGameData::getInstance();
    bool ok = true;
    auto shot = [&](const char* name) {
        std::string path = folder + "/" + name;
        // The save stands to the left of && so that it still runs after an earlier failure.
        ok = game.savePicture(path) && ok;
        std::printf("wrote %s\n", path.c_str());
    };
    playSomeLevels();
    record->setCurrentLevel(1);
    engine::Director::getInstance().replaceScene(passmode::LevelLayer::scene());
    driver.stepFrames(30);
    shot("level-map.png");

    // Opens levels up to 104 so that the current level, 100, lies far from the first page. The
    // scores stay as they were, on levels 1 to 29.
    record->setMaxLevel(104);
    record->setCurrentLevel(100);
    engine::Director::getInstance().replaceScene(passmode::LevelLayer::scene());
    driver.stepFrames(30);
    shot("level-map-middle.png");

    // Goes back to 30 open levels. Level 7 holds a three-star score, since 7 % 4 is 3.
    record->setMaxLevel(30);
    record->setCurrentLevel(7);
    engine::Director::getInstance().replaceScene(passmode::LevelLayer::scene());
    // The new map runs for two frames before the dialog is added to it, and the dialog then gets
    // thirty of its own before the picture.
    driver.stepFrames(2);
    if (passmode::g_pLevelLayer != nullptr) {
        passmode::g_pLevelLayer->addChild(passmode::LevelDetailLayer::getLayer(7));
    }
    driver.stepFrames(30);
    shot("level-detail.png");

    // The add-lives dialog from the map's add-lives button, with two of six lives.
    record->setLifeCount(2);
    engine::Director::getInstance().replaceScene(passmode::LevelLayer::scene());
    driver.stepFrames(2);
    if (passmode::g_pLevelLayer != nullptr) {
        passmode::g_pLevelLayer->addChild(passmode::AddHeartLayer::getLayer(),
                                          passmode::LevelLayer::kDialogZOrder);
    }
    driver.stepFrames(30);
    shot("add-lives.png");
    return ok;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the game cannot start or a picture cannot be written, and
// 0 otherwise.
int main(int argc, char** argv) {
    harness::HeadlessGame::Options options;
    options.resources = JELLYRUN_RESOURCE_DIR;
    options.seed = 1;
    int width = 640;
    int height = 960;
    std::string language = "en";
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // The size is part of the condition, so a malformed or non-positive one such as 640x0
        // matches no branch and ends at the usage text. The index moves past the value only after
        // a match.
        if (arg == "--window" && hasValue &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            ++i;
        } else if (arg == "--language" && hasValue) {
            language = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else if (folder.empty() && arg[0] != '-') {
            folder = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (folder.empty() || (language != "en" && language != "zh")) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code error;
    // The overload with an error code reports a failure without throwing.
    std::filesystem::create_directories(folder, error);
    harness::SceneDriver driver;
    harness::HeadlessGame game(options);
    if (!game.isReady()) {
        return 1;
    }
    engine::platform::Hooks hooks;
    // The hook keeps its own copy of the language and is installed before the launch, so it is in
    // place when the game starts.
    hooks.deviceLanguage = [language] { return language; };
    engine::platform::setHooks(hooks);
    if (!game.launch(engine::Size(static_cast<float>(width), static_cast<float>(height)))) {
        return 1;
    }
    return render(game, driver, folder) ? 0 : 1;
}
