/*
 * Opens levels from a table row and a drawn map and checks what stands on the screen before the
 * first move. The row supplies moves, star scores and targets; the map supplies the cells,
 * producers, exits, blocks and ice. Both meet in GameScene, and the tests read the result back
 * from node positions, sprite frames, labels and the board's targets. openLevel returns before the
 * intro is over, so a test that needs a later moment steps the driver itself. Levels that cannot
 * be built give a null scene and a logged error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "passmode/CandyTypes.h"
#include "support/LogCapture.h"

namespace {

using passmode::Candy;
using passmode::GameScene;

// True when the node is a sprite showing the cached frame of that name. A null node or another
// kind of node gives false, because the cast yields null.
bool shows(const engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr &&
           sprite->getSpriteFrame() ==
               engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
}

// The pictures of the board layer that are border tiles, by their position.
int borderTilesUnder(engine::Node* bottomLayer) {
    int tiles = 0;
    for (engine::Node* child : bottomLayer->getChildren()) {
        // Goes by the drawing order, not the picture, and looks at direct children only.
        tiles += child->getLocalZOrder() == GameScene::kBorderZOrder ? 1 : 0;
    }
    return tiles;
}

using LevelSceneSetupTest = LevelSceneTest;

TEST_F(LevelSceneSetupTest, TheBoardIsLaidOutFromTheMapAndCentred) {
    LevelMapDrawing drawing;
    // Columns 2 … 6 only, a producer on each, an exit under column 4.
    drawing.title = std::vector<std::string>(9, "  #####  ");
    drawing.start = {"  PPPPP  ", "", "", "", "", "", "", "", "    E    "};
    // Candies are drawn for the whole board, but those outside the title's columns must not
    // appear: column 0 is expected to be empty.
    drawing.candy = quietBoard();
    GameScene* scene = openLevel(LevelRow(), drawing);
    ASSERT_NE(scene, nullptr);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    engine::Layer* bottom = scene->getBottomLayer();
    // The board is 9 cells of 35, so 315 units each way, and is scaled to the window's height less
    // 180. A window 810 high would give (810 - 180) / 315 = 2.
    EXPECT_FLOAT_EQ(bottom->getScale(), (window.height - 180) / 315);
    EXPECT_EQ(bottom->getContentSize(), engine::Size(315, 315));
    // The used columns 2 … 6 sit in the middle already.
    EXPECT_FLOAT_EQ(scene->getGameLayer()->getPositionY(), window.height / 2 + 25);
    // Candies and cells are in different layers, so unequal scales would pull them apart.
    EXPECT_EQ(scene->getGameLayer()->getScale(), bottom->getScale());
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(scene->candyAt(0, y), nullptr);
        ASSERT_NE(scene->candyAt(2, y), nullptr);
        EXPECT_EQ(scene->candyAt(2, y)->getPosition(), scene->xyToBoxPos(2, y));
        // Cells are numbered column by column: (2, 0) is 18 and (2, 8) is 26.
        EXPECT_EQ(scene->candyAt(2, y)->getIdx(), 2 * 9 + y);
    }
    // A 5 × 9 block of cells: 6 × 10 corners touch it.
    EXPECT_EQ(borderTilesUnder(bottom), 60);
    int arrows = 0;
    for (engine::Node* child : bottom->getChildren()) {
        if (shows(child, "passmode_images/icon_down_arrow.png")) {
            ++arrows;
            // The arrow is centred under column 4, at 4.5 × 35 = 157.5, and below the bottom row,
            // at -17.5 + 10 = -7.5.
            EXPECT_EQ(child->getPosition(), engine::Vec2(4.5f * 35, -0.5f * 35 + 10));
        }
    }
    EXPECT_EQ(arrows, 1);
}

TEST_F(LevelSceneSetupTest, TheBoardSlidesInAndTheIntroBannerShowsTheTargets) {
    LevelRow row;
    // Five pairs of type and count. Type 1007 is given a count of 0, which stands for as many as
    // the map holds.
    row.target = "1,10,1007,0,2,5,3,5,4,5";
    LevelMapDrawing drawing = boardOf(quietBoard());
    // Two blocks in the top row, so the banner must show 2 for type 1007.
    drawing.block = {"KK"};
    GameScene* scene = openLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    EXPECT_GT(scene->getBottomLayer()->getPositionX(), window.width / 2 + 140) << "from x = 320";
    EXPECT_FALSE(scene->isInputEnabled());
    EXPECT_EQ(audio().getBackgroundMusicFile(), "sounds/bg2.mp3");
    EXPECT_TRUE(audio().isBackgroundMusicLooping());
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(java.messages.empty());
    EXPECT_NE(java.messages.back().find("loadScreenAd"), std::string::npos) << java.messages.back();
    // Half a second is enough for the slide; both layers must arrive at the same x, or the candies
    // would stand beside their cells.
    driver.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(scene->getBottomLayer()->getPositionX(), window.width / 2);
    EXPECT_FLOAT_EQ(scene->getGameLayer()->getPositionX(), window.width / 2);

    // About 1.1 seconds after opening, the banner is the one child of its layer.
    driver.stepSeconds(0.6);
    ASSERT_EQ(scene->getBannerLayer()->getChildrenCount(), 1u);
    engine::Node* banner = scene->getBannerLayer()->getChildren()[0];
    EXPECT_TRUE(shows(banner, "passmode_images/bg_game_target.png"));
    EXPECT_EQ(banner->getPosition(), engine::Vec2(window.width / 2, window.height / 2));
    engine::Node* row5 = banner->getChildren()[0];
    std::vector<int> pieces;
    std::vector<std::string> counts;
    // Pieces and count labels are mixed among the row's children, so the cast sorts them into two
    // lists. Equal positions belong together: pieces[1] is 1007 and counts[1] is "2".
    for (engine::Node* child : row5->getChildren()) {
        if (auto* piece = dynamic_cast<Candy*>(child)) {
            pieces.push_back(piece->getType());
        } else if (auto* label = dynamic_cast<engine::Label*>(child)) {
            counts.push_back(label->getString());
            EXPECT_EQ(label->getColor(), (engine::Color3B{255, 248, 58}));
        }
    }
    EXPECT_EQ(pieces, (std::vector<int>{1, 1007, 2, 3, 4}));
    EXPECT_EQ(counts, (std::vector<std::string>{"10", "2", "5", "5", "5"}))
        << "the block target takes its count from the map";

    // A tap while the banner shows is not played.
    tapCell(4, 4);
    // The tap came while input was still off, so the moves are untouched.
    EXPECT_EQ(scene->getMovesLeft(), 20);
    ASSERT_TRUE(harness::waitForLevelPlay(driver));
    EXPECT_EQ(bannerShowing(scene, "passmode_images/bg_game_target.png"), nullptr);
}

TEST_F(LevelSceneSetupTest, TheHudStartsFromTheRowAndShowsFourTargets) {
    LevelRow row;
    row.move = 17;
    row.onestar = 1000;
    row.twostar = 3000;
    row.threestar = 5000;
    // Five targets for a bar with four slots: the last one, type 1201, has no slot to show it.
    row.target = "1,10,2,12,3,5,4,6,1201,0";
    GameScene* scene = openLevel(row, boardOf(quietBoard()));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(text(scene->getMovesLabel()), "17");
    EXPECT_EQ(text(scene->getScoreLabel()), "0");
    ASSERT_NE(scene->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(scene->getProgressBar()->getPercentage(), 0);
    // With the midpoint on the left edge and change along x alone, the bar grows from left to
    // right.
    EXPECT_EQ(scene->getProgressBar()->getMidpoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(scene->getProgressBar()->getBarChangeRate(), engine::Vec2(1, 0));

    engine::Layer* stars = scene->getStarsLayer();
    const float width = stars->getContentSize().width;
    // The stars are placed along the bar by their scores, against the three-star score plus 20:
    // 1000 / 5020 is about a fifth of the width, and 5000 / 5020 lies just short of the end.
    EXPECT_FLOAT_EQ(stars->getChildByTag(0)->getPositionX(), width * 1000 / 5020);
    EXPECT_FLOAT_EQ(stars->getChildByTag(1)->getPositionX(), width * 3000 / 5020);
    EXPECT_FLOAT_EQ(stars->getChildByTag(2)->getPositionX(), width * 5000 / 5020);
    // With a score of 0, the three stars all show the same picture.
    for (int star = 0; star < 3; ++star) {
        EXPECT_TRUE(shows(stars->getChildByTag(star), "passmode_images/star01.png"));
    }

    EXPECT_EQ(slotText(0), "0/10");
    EXPECT_EQ(slotText(1), "0/12");
    EXPECT_EQ(slotText(2), "0/5");
    EXPECT_EQ(slotText(3), "0/6");
    // Slots are tagged from 0, so tag 1 is the second target, the pair 2,12.
    engine::Node* slot = scene->getTargetsLayer()->getChildByTag(1);
    auto* piece = dynamic_cast<Candy*>(slot->getChildByTag(1));
    ASSERT_NE(piece, nullptr) << "the placeholder became the target's piece";
    EXPECT_EQ(piece->getType(), 2);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.8f);
    // Slots sit where the pieces fly: window points (100 + 60 k, H - 30).
    const engine::Size window = engine::Director::getInstance().getWinSize();
    // A node's position is given in its parent's space, so the parent does the conversion.
    engine::Vec2 at = slot->getParent()->convertToWorldSpace(slot->getPosition());
    // For the slot k = 1, 100 + 60 × 1 = 160.
    EXPECT_NEAR(at.x, 160, 0.01);
    EXPECT_NEAR(at.y, window.height - 30, 0.01);
    EXPECT_EQ(scene->getBoard().getTargets().size(), 5u) << "the fifth still counts";
}

TEST_F(LevelSceneSetupTest, FewerTargetsHideTheSpareSlots) {
    LevelRow row;
    row.target = "3,7";
    GameScene* scene = openLevel(row, boardOf(quietBoard()));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getTargetsLayer()->getChildByTag(0)->isVisible());
    // One target fills slot 0 and leaves slots 1 to 3 hidden.
    for (int k = 1; k < 4; ++k) {
        EXPECT_FALSE(scene->getTargetsLayer()->getChildByTag(k)->isVisible()) << k;
    }
}

TEST_F(LevelSceneSetupTest, ABlockOffTheBoardIsNeitherDrawnNorCounted) {
    LevelRow row;
    row.target = "1007,0";
    LevelMapDrawing drawing = boardOf(quietBoard());
    // Two rows of cells, the upper one without its first column. That gap is (0, 8), since
    // drawings start at row 8.
    drawing.title = {" ########", "#########"};
    // 'L' falls on the gap and 'K' on the cell beside it.
    drawing.block = {"LK"};
    GameScene* scene = openLevel(row, drawing);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->candyAt(0, 8), nullptr);
    EXPECT_EQ(scene->getBoard().getTargets()[0]->required, 1) << "only the block on the board";
    // Every piece drawn on the board is a piece of the grid.
    int drawn = 0;
    // A std::function, because the lambda calls itself by name to go down through the children of
    // each node.
    std::function<void(engine::Node*)> count = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            drawn += dynamic_cast<Candy*>(child) != nullptr ? 1 : 0;
            count(child);
        }
    };
    count(scene->getGameLayer());
    // Two rows of nine cells less the gap make 17; a block drawn in the gap would make 18.
    EXPECT_EQ(drawn, 9 * 2 - 1);
}

TEST_F(LevelSceneSetupTest, IceOnAnObstacleOrFruitLocksNothing) {
    LevelMapDrawing drawing = boardOf(quietBoard());
    drawing.block = {"KF"};
    // Ice over the first three cells of the top row: a block, a fruit and a plain candy. Just the
    // third can be locked.
    drawing.ice = {"III"};
    // Has to exist before the level opens, because the refused ice is reported while the level is
    // being set up.
    testsupport::LogCapture capture;
    GameScene* scene = openLevel(LevelRow(), drawing);
    std::string errors = capture.takeErrors();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->candyAt(0, 8)->getChildByTag(Candy::kLockTag), nullptr);
    EXPECT_EQ(scene->candyAt(1, 8)->getChildByTag(Candy::kLockTag), nullptr);
    EXPECT_NE(scene->candyAt(2, 8)->getChildByTag(Candy::kLockTag), nullptr);
    EXPECT_EQ(scene->candyAt(2, 8)->getState(), passmode::kStateLocked);
    // The two refused cells are each named in the log, so a mistake in a map can be found.
    EXPECT_NE(errors.find("ice at column 0, row 8"), std::string::npos) << errors;
    EXPECT_NE(errors.find("ice at column 1, row 8"), std::string::npos) << errors;
}

TEST_F(LevelSceneSetupTest, ALevelWithoutAPlayableRowOrMapDoesNotOpen) {
    // Past the shipped maps: level 201 has a row but no map.
    writeTable(std::vector<LevelRow>(201));
    record()->setCurrentLevel(201);
    testsupport::LogCapture capture;
    EXPECT_EQ(GameScene::scene(), nullptr) << "no map file";
    // Beyond the 201 rows just written, so this time the row is what is missing.
    record()->setCurrentLevel(207);
    EXPECT_EQ(GameScene::scene(), nullptr) << "no row";
    LevelRow noCandies;
    noCandies.candy = "";
    writeTable({noCandies});
    // With a map in place for level 1, the row is the one reason left for the refusal.
    writeMap(1, boardOf(quietBoard()));
    record()->setCurrentLevel(1);
    EXPECT_EQ(GameScene::scene(), nullptr) << "no candy types";
    // Taken once at the end. The three messages differ, so each failure can be told from the
    // others.
    std::string errors = capture.takeErrors();
    EXPECT_NE(errors.find("m201.tmx"), std::string::npos) << errors;
    EXPECT_NE(errors.find("level 207"), std::string::npos) << errors;
    EXPECT_NE(errors.find("level 1: the candy text"), std::string::npos) << errors;
}

}  // namespace
