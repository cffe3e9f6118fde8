#include "DialogPictures.h"

#include <cstdio>
#include <functional>

#include "engine/base/RefPtr.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/GameBackLayer.h"
#include "passmode/GameFailLayer.h"
#include "passmode/GameScene.h"
#include "passmode/GameWinLayer.h"
#include "passmode/LevelItem.h"
#include "passmode/PassGameData.h"
#include "passmode/ShopLayer.h"

namespace {

// Long enough for a dialog to pop in and for the win dialog's third star.
constexpr unsigned kFramesToSettle = 90;

struct DialogPicture {
    const char* file;
    std::function<engine::Node*()> open;
    int zOrder;
};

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
        {"win.png", [] { return passmode::GameWinLayer::getLayer(0); }, 200},
        {"fail.png", [] { return passmode::GameFailLayer::getLayer(); }, 200},
        {"out-of-moves.png",
         [] {
             return passmode::GameBackLayer::getLayer(passmode::GameBackLayer::kKindOutOfMoves,
                                                      nullptr);
         },
         0},
        {"quit.png",
         [] {
             return passmode::GameBackLayer::getLayer(passmode::GameBackLayer::kKindQuit, nullptr);
         },
         0},
        {"shop.png", [] { return passmode::ShopLayer::getLayer(); }, 200},
    };
    bool ok = true;
    for (const DialogPicture& picture : pictures) {
        passmode::GameScene* scene = harness::runningLevel();
        engine::RefPtr<engine::Node> dialog(picture.open());
        if (scene == nullptr || !dialog) {
            std::fprintf(stderr, "jellyrun-levelplay: no level or no dialog for %s\n",
                         picture.file);
            return false;
        }
        scene->addChild(dialog.get(), picture.zOrder);
        driver.stepFrames(kFramesToSettle);
        const std::string path = folder + "/" + picture.file;
        if (game.savePicture(path)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "jellyrun-levelplay: cannot write %s\n", path.c_str());
            ok = false;
        }
        dialog->removeFromParent();
    }
    return ok;
}
