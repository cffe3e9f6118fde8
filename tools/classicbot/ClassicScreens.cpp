#include "ClassicScreens.h"

#include <filesystem>
#include <functional>
#include <string>

#include "ClassicBot.h"
#include "GameScene.h"
#include "HeadlessClassic.h"
#include "MainScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scenefile/AnimationManager.h"

namespace {

// A board string from rows drawn top row first: '0' … '4' a gem, '.' an empty cell.
std::string boardOf(std::initializer_list<const char*> rowsTopFirst) {
    std::vector<int> cells(kNumTotalGems, -1);
    int y = static_cast<int>(rowsTopFirst.size()) - 1;
    for (const char* row : rowsTopFirst) {
        for (int x = 0; row[x] != '\0' && x < kBoardWidth; ++x) {
            cells[x + kBoardWidth * y] = row[x] == '.' ? -1 : row[x] - '0';
        }
        --y;
    }
    std::string text;
    for (int v : cells) {
        text += std::to_string(v) + ",";
    }
    return text;
}

class Shots {
public:
    Shots(HeadlessClassic& game, std::string folder) : game(game), folder(std::move(folder)) {}

    bool waitFor(const char* what, const std::function<bool()>& done, int limit = 3000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            game.step();
        }
        engine::logError("jellyrun-classicbot: the screens never reached %s", what);
        ok = false;
        return false;
    }

    void write(const char* name) {
        const std::string path = folder + "/" + name;
        if (!game.savePicture(path)) {
            engine::logError("jellyrun-classicbot: cannot write %s", path.c_str());
            ok = false;
            return;
        }
        std::printf("wrote %s\n", path.c_str());
    }

    std::string timeline() const {
        GameScene* scene = game.classic();
        return scene != nullptr && scene->getAnimationManager() != nullptr
                   ? scene->getAnimationManager()->getRunningSequenceName()
                   : std::string();
    }

    HeadlessClassic& game;
    std::string folder;
    bool ok = true;
};

}  // namespace

bool ClassicScreens::renderAll(HeadlessClassic& game, const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Shots shots(game, folder);

    engine::Director::getInstance().replaceScene(MainScene::scene());
    game.step(90);
    shots.write("main-menu.png");

    // A stage in play: a fresh run fills, and the bot clears its largest group.
    game.startClassic(false);
    if (shots.waitFor("a full board", [] { return gInitedBoardSprite && isBoardSettled(); })) {
        const int cell = ClassicBot::largestGroupCell();
        game.tapCell(cell % kBoardWidth, cell / kBoardWidth);
        game.step(14);
        shots.write("classic-play.png");

        shots.waitFor("a still board", [] { return isBoardSettled(); });
        game.tapNode(game.find("pauseButton"));
        // The dialog pops in over 0.3 s.
        game.step(24);
        shots.write("pause.png");
        game.tapNode(game.find("resume"));
    }

    // A stage near its end: one pair left to clear, two gems left over.
    game.storeRun(boardOf({"0012......"}), 880, 0);
    game.startClassic(true);
    game.tapCell(0, 0);
    if (shots.waitFor("the stage-end panel", [] { return gIsGameOver; })) {
        // The panel has faded in, the leftovers are about to pop.
        game.step(118);
        shots.write("stage-end.png");
        if (shots.waitFor("the stage-clear banner", [&] { return shots.timeline() == "Win"; })) {
            game.step(30);
            shots.write("stage-clear.png");
        }
        if (shots.waitFor("the next-stage banner",
                          [&] { return shots.timeline() == "NewStage"; })) {
            game.step(40);
            shots.write("new-stage.png");
        }
    }

    // A lost stage: the last pair leaves 28 gems and far too few points.
    game.storeRun(boardOf({"4012340123", "2340123401", "0023401234"}), 300, 2);
    game.startClassic(true);
    game.tapCell(0, 0);
    shots.waitFor("the continue offer", [&] {
        const engine::Node* offer = game.find("layerContinue");
        return offer != nullptr && offer->isVisible() && offer->getOpacity() == 255;
    });
    shots.write("continue-offer.png");
    return shots.ok;
}
