/*
 * Draws the first tutorial step on three levels, with one start and one picture for each. The
 * stored guide level is 0 during the loop and goes back to its old value afterwards, so the record
 * is left as it was found.
 */
#include "GuidePictures.h"

#include <cstdio>

#include "PictureFile.h"
#include "TextFormat.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"
#include "passmode/PassGameData.h"

namespace {

// The hand has started its first nod.
constexpr unsigned kFramesIntoTheStep = 70;

}  // namespace

bool saveGuidePictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                       const std::string& folder) {
    passmode::PassGameData* record = passmode::PassGameData::getInstance();
    const int guideLevel = record->getGuideLevel();
    record->setGuideLevel(0);
    bool ok = true;
    for (int level : {1, 2, 8}) {
        if (!harness::startLevel(driver, level) || !harness::waitForLevelPlay(driver)) {
            std::fprintf(stderr, "jellyrun-levelplay: level %d did not start\n", level);
            ok = false;
            // Goes on instead of returning, so the other levels are still drawn and the guide
            // level is restored.
            continue;
        }
        driver.stepFrames(kFramesIntoTheStep);
        ok = savePicture(game, folder + formatted("/guide-%d.png", level)) && ok;
    }
    record->setGuideLevel(guideLevel);
    return ok;
}
