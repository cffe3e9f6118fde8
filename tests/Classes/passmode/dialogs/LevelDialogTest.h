#pragma once

#include <string>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "CoinDisplay.h"
#include "engine/scene/Layer.h"
#include "passmode/LevelPlay.h"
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
class LevelDialogTest : public DialogTest {
protected:
    passmode::PassGameData* record() { return passmode::PassGameData::getInstance(); }

    // `dialog` on `screen` (which goes on a fresh plain scene) at `zOrder`, after one frame.
    template <typename Dialog>
    Dialog* openOver(engine::Node* screen, Dialog* dialog, int zOrder) {
        runPlainScene()->addChild(screen);
        EXPECT_NE(dialog, nullptr);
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
        driver.finish();
        driver.start();
        engine::UserDefault::getInstance().openFile(folder + "/case" + std::to_string(++cases) +
                                                    ".sqlite");
        engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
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

    int cases = 0;
};
