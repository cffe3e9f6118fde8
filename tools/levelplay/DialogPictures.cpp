#include "DialogPictures.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameScene.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"
#include "passmode/ShopLayer.h"

namespace {

// The finish banner's trip (3 s) and the win dialog's third star, with room to settle.
constexpr double kSecondsToTheFinishPanel = 4.5;
// The finish banner at rest above the middle.
constexpr double kSecondsToTheBanner = 1.2;
// Long enough for a dialog to pop in.
constexpr double kSecondsToOpen = 1.5;
// The first level that offers moves when they run out.
constexpr int kFirstLevelWithOffer = passmode::GameScene::kLastLevelWithoutOffer + 1;

// One picture: a fresh start of `level`, one move, then the way the scene reaches the dialog.
struct DialogPicture {
    const char* file;
    int level;
    std::function<void(passmode::GameScene*)> reach;
    double seconds;
};

bool playOneMove(harness::SceneDriver& driver, int level) {
    if (!harness::startLevel(driver, level) || !harness::waitForLevelPlay(driver)) {
        return false;
    }
    const int cell = harness::largestLevelGroupCell();
    if (cell >= 0) {
        harness::tapLevelCell(driver, cell % 9, cell / 9);
    }
    return harness::waitForStillBoard(driver);
}

}  // namespace

bool saveDialogPictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                        const std::string& folder) {
    passmode::PassGameData* record = passmode::PassGameData::getInstance();
    const int level = record->getCurrentLevel();
    // The win dialog shows the stars of the stored best: three of them.
    if (const passmode::LevelItem* row = record->getLevelItem(level)) {
        record->setLevelMaxScore(level, row->threestar);
    }
    const DialogPicture pictures[] = {
        {"win-banner.png", level, [](passmode::GameScene* scene) { scene->winLevel(); },
         kSecondsToTheBanner},
        {"fail-banner.png", level, [](passmode::GameScene* scene) { scene->showFinishBar(false); },
         kSecondsToTheBanner},
        {"win.png", level, [](passmode::GameScene* scene) { scene->winLevel(); },
         kSecondsToTheFinishPanel},
        {"fail.png", level, [](passmode::GameScene* scene) { scene->showFinishBar(false); },
         kSecondsToTheFinishPanel},
        // The moves run out with the targets unmet.
        {"out-of-moves.png", std::max(level, kFirstLevelWithOffer),
         [](passmode::GameScene* scene) {
             scene->removeAllStep();
             scene->judgeFinish();
         },
         kSecondsToOpen},
        {"quit.png", level, [](passmode::GameScene* scene) { scene->onBack(); }, kSecondsToOpen},
        {"shop.png", level,
         [](passmode::GameScene* scene) {
             if (passmode::ShopLayer* shop = passmode::ShopLayer::getLayer()) {
                 scene->addChild(shop, passmode::GameScene::kDialogZOrder);
             }
         },
         kSecondsToOpen},
    };
    bool ok = true;
    for (const DialogPicture& picture : pictures) {
        passmode::GameScene* scene =
            playOneMove(driver, picture.level) ? harness::runningLevel() : nullptr;
        if (scene == nullptr) {
            std::fprintf(stderr, "jellyrun-levelplay: level %d cannot be played for %s\n",
                         picture.level, picture.file);
            return false;
        }
        picture.reach(scene);
        driver.stepSeconds(picture.seconds);
        const std::string path = folder + "/" + picture.file;
        if (game.savePicture(path)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "jellyrun-levelplay: cannot write %s\n", path.c_str());
            ok = false;
        }
    }
    record->setCurrentLevel(level);
    return ok;
}
