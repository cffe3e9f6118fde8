#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "LevelMapFixture.h"
#include "TextFormat.h"
#include "engine/files/FileUtils.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "harness/LevelRun.h"
#include "passmode/Candy.h"
#include "passmode/GameScene.h"
#include "passmode/PassGameData.h"

// One row of a test's level table.
struct LevelRow {
    int move = 20;
    int onestar = 1000;
    int twostar = 2000;
    int threestar = 5000;
    std::string target;
    std::string candy = "1,2,3,4";
    int stagetype = 1;
};

// The level scene as a player meets it: the shipped scene file and pictures, a level table and
// maps of the test's own (written into a temporary folder searched before the resource tree),
// candy colours from a source the test controls, the headless engine stepping real frames and
// fingers on the cells' design points.
class LevelSceneTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        mapFolder = folder + "/levels";
        std::filesystem::create_directories(mapFolder + "/share/map");
        engine::FileUtils::getInstance().addSearchPath(mapFolder + "/", true);
        engine::platform::Hooks hooks;
        hooks.strongRandom = [this] { return nextCandy(); };
        engine::platform::setHooks(hooks);
        record()->getLevelTable().clear();
        record()->setMaxLevel(1);
        // The test's own boards are no tutorial; the guide's tests bring theirs back.
        harness::skipGuides();
    }

    void TearDown() override {
        record()->getLevelTable().clear();
        DialogTest::TearDown();
    }

    static passmode::PassGameData* record() { return passmode::PassGameData::getInstance(); }

    // The table's rows: level 0 is a placeholder, then `rows` as levels 1, 2, …
    void writeTable(const std::vector<LevelRow>& rows) {
        std::string text = "<levels>\n";
        auto addRow = [&text](int id, const LevelRow& row) {
            text += "<level><stageid>" + std::to_string(id) + "</stageid><move>" +
                    std::to_string(row.move) + "</move><onestar>" + std::to_string(row.onestar) +
                    "</onestar><twostar>" + std::to_string(row.twostar) + "</twostar><threestar>" +
                    std::to_string(row.threestar) + "</threestar>";
            if (!row.target.empty()) {
                text += "<target>" + row.target + "</target>";
            }
            text += "<candy>" + row.candy + "</candy><stagetype>" + std::to_string(row.stagetype) +
                    "</stagetype></level>\n";
        };
        addRow(0, LevelRow());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            addRow(static_cast<int>(i) + 1, rows[i]);
        }
        record()->getLevelTable().clear();
        ASSERT_TRUE(record()->getLevelTable().readText(text + "</levels>\n", "test stage.xml"));
    }

    void writeMap(int level, const LevelMapDrawing& drawing) {
        writeLevelMap(mapFolder + formatted("/share/map/m%d.tmx", level), drawing);
    }

    // One level: its row and its map, played at once as the current level.
    passmode::GameScene* openLevel(const LevelRow& row, const LevelMapDrawing& drawing,
                                   int level = 1) {
        std::vector<LevelRow> rows(level, LevelRow());
        rows[level - 1] = row;
        writeTable(rows);
        writeMap(level, drawing);
        record()->setCurrentLevel(level);
        engine::Scene* scene = passmode::GameScene::scene();
        if (scene == nullptr) {
            return nullptr;
        }
        driver.runScene(scene);
        driver.stepFrames(1);
        return level_();
    }

    // The same, stepped on until the intro banner has gone and taps are taken.
    passmode::GameScene* playLevel(const LevelRow& row, const LevelMapDrawing& drawing,
                                   int level = 1) {
        passmode::GameScene* scene = openLevel(row, drawing, level);
        EXPECT_NE(scene, nullptr);
        EXPECT_TRUE(scene != nullptr && harness::waitForLevelPlay(driver));
        return scene;
    }

    static passmode::GameScene* level_() { return harness::runningLevel(); }

    // The first child of `parent` that is a `Dialog`, or null.
    template <typename Dialog>
    static Dialog* dialogOver(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    // The banner on the scene's banner layer that shows `frame`, or null.
    static engine::Sprite* bannerShowing(passmode::GameScene* scene, const char* frame) {
        for (engine::Node* child : scene->getBannerLayer()->getChildren()) {
            auto* banner = dynamic_cast<engine::Sprite*>(child);
            if (banner != nullptr &&
                banner->isFrameDisplayed(
                    engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))) {
                return banner;
            }
        }
        return nullptr;
    }

    void tapCell(int x, int y) { harness::tapLevelCell(driver, x, y); }
    bool settle() { return harness::waitForStillBoard(driver); }

    int effectCount(const std::string& file) {
        int count = 0;
        for (const std::string& played : audio().effectsPlayed()) {
            count += played == file ? 1 : 0;
        }
        return count;
    }

    static std::string text(const engine::Node* node) {
        auto* label = dynamic_cast<const engine::Label*>(node);
        return label != nullptr ? label->getString() : "<no label>";
    }

    // The shown text of target slot k.
    std::string slotText(int k) const {
        engine::Node* slot = level_()->getTargetsLayer()->getChildByTag(k);
        return slot != nullptr ? text(slot->getChildByTag(0)) : "<no slot>";
    }

    // A board of nine rows drawn top first, every cell a preset candy ('1' … '6'), with
    // producers on the top row.
    static LevelMapDrawing boardOf(const std::vector<std::string>& candies) {
        LevelMapDrawing drawing;
        drawing.title = fullBoard();
        drawing.start = {"PPPPPPPPP"};
        drawing.candy = candies;
        return drawing;
    }

    // Rows of a board where no two neighbours match (5 and 6 alternate), top row first, with
    // `special` cells (x, y from the bottom, type) written over it.
    struct Cell {
        int x;
        int y;
        char type;
    };
    static std::vector<std::string> quietBoard(const std::vector<Cell>& special = {}) {
        std::vector<std::string> rows(9, std::string(9, '5'));
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                rows[8 - y][x] = (x + y) % 2 == 0 ? '5' : '6';
            }
        }
        for (const Cell& cell : special) {
            rows[8 - cell.y][cell.x] = cell.type;
        }
        return rows;
    }

    std::string mapFolder;
    // New candies are types 1, 2, 3, … in turn unless the test lists them.
    std::vector<std::uint32_t> candies;

private:
    std::uint32_t nextCandy() {
        if (candyIndex < candies.size()) {
            return candies[candyIndex++];
        }
        return counter++;
    }
    std::size_t candyIndex = 0;
    std::uint32_t counter = 0;
};
