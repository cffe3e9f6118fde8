#pragma once

#include <string>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "CoinDisplay.h"
#include "TextFormat.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/ControlButton.h"
#include "passmode/LevelPlay.h"
#include "passmode/LevelScreens.h"
#include "passmode/PassGameData.h"

template <typename Screen>
Screen* initialised(Screen* screen) {
    screen->init();
    screen->autorelease();
    return screen;
}

// A screen under a dialog that shows the balance as the level map does: its count is what the
// record held at its last refresh.
class CoinScreen : public engine::Layer, public CoinDisplay {
public:
    static CoinScreen* create() { return initialised(new CoinScreen()); }
    void updateCoins() override {
        coinsShown = passmode::PassGameData::getInstance()->getCoinsCount();
    }

    int coinsShown = -1;
};

// The level scene as the dialogs over a running level see it: it shows the balance and the
// stocks as the record held them at its last refresh and writes down what it was asked.
class LevelScreen : public engine::Layer, public passmode::LevelPlay {
public:
    static LevelScreen* create() { return initialised(new LevelScreen()); }

    void addStep(int moves) override { asked.push_back("addStep " + std::to_string(moves)); }
    void showFinishBar(bool success) override {
        asked.push_back(success ? "showFinishBar true" : "showFinishBar false");
    }
    void updatePowerupShow() override {
        stocksShown.clear();
        for (int powerUp = 1; powerUp <= 4; ++powerUp) {
            stocksShown.push_back(passmode::PassGameData::getInstance()->getPowerUpCount(powerUp));
        }
    }
    void updateCoins() override {
        coinsShown = passmode::PassGameData::getInstance()->getCoinsCount();
        updatePowerupShow();
    }

    int coinsShown = -1;
    std::vector<int> stocksShown;
    std::vector<std::string> asked;
};

// The level mode's dialogs over a plain scene, with the screen they were opened on below them.
// Where a dialog leads, the level map and the level scene are plain scenes named "level map"
// and "level N" (N the current level when it was made); the level table is the test's own.
class LevelDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        passmode::LevelScreens::setMakers(
            {[] { return namedScene("level map"); },
             [] {
                 return namedScene(formatted(
                     "level %d", passmode::PassGameData::getInstance()->getCurrentLevel()));
             }});
        record()->getLevelTable().clear();
    }

    void TearDown() override {
        opened.clear();
        record()->getLevelTable().clear();
        passmode::LevelScreens::useDefaultMakers();
        DialogTest::TearDown();
    }

    static engine::Scene* namedScene(const std::string& name) {
        engine::Scene* scene = engine::Scene::create();
        scene->setName(name);
        return scene;
    }

    // The name of the scene on screen after the next frame.
    std::string screenAfterAFrame() {
        driver.stepFrames(1);
        return runningScene() != nullptr ? runningScene()->getName() : "(none)";
    }

    // Level rows 0 … `count` - 1, each with the same star scores.
    void useLevelTable(int count, int oneStar, int twoStar, int threeStar) {
        std::string rows;
        for (int level = 0; level < count; ++level) {
            rows += formatted("<r><stageid>%d</stageid><move>20</move>", level) +
                    formatted("<onestar>%d</onestar>", oneStar) +
                    formatted("<twostar>%d</twostar>", twoStar) +
                    formatted("<threestar>%d</threestar></r>", threeStar);
        }
        ASSERT_TRUE(record()->getLevelTable().readText("<stage>" + rows + "</stage>", "test"));
    }

    passmode::PassGameData* record() { return passmode::PassGameData::getInstance(); }

    // `dialog` on `screen` (which goes on a fresh plain scene) at `zOrder`, after one frame. The
    // test keeps both to the end of the case, so it can still ask them once they are gone.
    template <typename Dialog>
    Dialog* openOver(engine::Node* screen, Dialog* dialog, int zOrder) {
        runPlainScene()->addChild(screen);
        EXPECT_NE(dialog, nullptr);
        opened.emplace_back(screen);
        opened.emplace_back(dialog);
        screen->addChild(dialog, zOrder);
        driver.stepFrames(1);
        return dialog;
    }

    // A tap on the node of that name under `root`, then one frame.
    void press(engine::Node* root, const std::string& name) {
        engine::Node* node = findNamed(root, name);
        ASSERT_NE(node, nullptr) << name;
        tapOn(node);
        driver.stepFrames(1);
    }

    // The first child of `parent` of that kind, or null.
    template <typename Kind>
    static Kind* childOfKind(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<Kind*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename Kind>
    static bool hasChildOfKind(engine::Node* parent) {
        return childOfKind<Kind>(parent) != nullptr;
    }

    // For the next case of a table: a fresh director, store, sound and analytics record.
    void startAgain() {
        opened.clear();
        driver.finish();
        game.reset();
        driver.start();
        game.emplace(harness::HeadlessGame::Options{JELLYRUN_RESOURCE_DIR, std::nullopt});
        ASSERT_TRUE(game->isReady());
        ASSERT_TRUE(game->loadSharedFiles());
        folder = game->getFolder();
        analytics.clearRecordedEvents();
    }

    // The "type" of every event of that name, in order.
    std::vector<std::string> eventTypes(const std::string& name) const {
        std::vector<std::string> types;
        for (const engine::AnalyticsRecord& event : analytics.recordedEvents()) {
            if (event.kind == engine::AnalyticsRecord::Kind::Event && event.name == name) {
                auto type = event.parameters.find("type");
                types.push_back(type != event.parameters.end() ? type->second : "");
            }
        }
        return types;
    }

    std::vector<engine::RefPtr<engine::Node>> opened;
};
