#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFinishTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/widgets/Control.h"
#include "passmode/CandyTypes.h"
#include "passmode/GameWinLayer.h"

// The end-of-level bonus: targets met with moves left turn the moves into bombs, one by one.
namespace {

using passmode::Candy;
using passmode::GameScene;

// The bonus banner's trip: 0.5 s growing, 1 s held, 0.5 s fading.
constexpr double kBonusBannerSeconds = 2.0;

class LevelSceneBonusTest : public LevelSceneFinishTest {
protected:
    // A level whose pair of 2s at the bottom left meets its target; `moves` in all.
    static LevelRow pairRow(int moves, const char* target = "2,2") {
        LevelRow row;
        row.move = moves;
        row.target = target;
        return row;
    }

    // Plays the pair at (0, 0) and (1, 0) and steps on until the bonus's banner has gone.
    bool playIntoTheAwards(GameScene* scene) {
        tapCell(0, 0);
        if (!settle() || !scene->isBonusDecided()) {
            return false;
        }
        for (int frame = 0; frame < 200 && !scene->isBonusMode(); ++frame) {
            driver.stepFrames(1);
        }
        return scene->isBonusMode();
    }

    int markersFlying(GameScene* scene) {
        int count = 0;
        for (engine::Node* child : scene->getEffectLayer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite != nullptr &&
                             sprite->isFrameDisplayed(
                                 engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                                     "passmode_images/jiaobiao.png"))
                         ? 1
                         : 0;
        }
        return count;
    }

    std::vector<engine::Vec2> decorations(GameScene* scene) {
        std::vector<engine::Vec2> found;
        for (engine::Node* child : scene->getBottomLayer()->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr &&
                child->getLocalZOrder() == -25) {
                found.push_back(child->getPosition());
            }
        }
        return found;
    }

    // The cell (x, y) among the award draws: its index among the cells still to draw from,
    // which hold a piece and are numbered x × 9 + y.
    static std::uint32_t drawFor(int x, int y, const std::vector<int>& drawnBefore) {
        int index = x * 9 + y;
        for (int code : drawnBefore) {
            index -= code < x * 9 + y ? 1 : 0;
        }
        return static_cast<std::uint32_t>(index);
    }
};

TEST_F(LevelSceneBonusTest, TargetsMetOnTheLastMoveShowTheBannerAndWinAtOnce) {
    GameScene* scene = playLevel(oneMoveRow(), fourOnes());
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isBonusDecided());
    EXPECT_NE(bannerShowing(scene, "text/guoguan.png"), nullptr);
    EXPECT_EQ(effectCount("sounds/achieve.wav"), 1);
    EXPECT_TRUE(scene->isFinished()) << "won in the same end of the move";
    EXPECT_EQ(record()->getLevelMaxScore(1), 480);
    driver.stepSeconds(kBonusBannerSeconds + 0.1);
    EXPECT_TRUE(scene->isBonusMode());
    EXPECT_EQ(bannerShowing(scene, "text/guoguan.png"), nullptr);
    EXPECT_EQ(markersFlying(scene), 0) << "no move left to award";
    EXPECT_EQ(scene->getScore(), 480);
    EXPECT_NE(waitForDialog<passmode::GameWinLayer>(), nullptr);
}

TEST_F(LevelSceneBonusTest, TheBannerGrowsHoldsAndFadesWithSparklesAlongTheBoardsEdges) {
    GameScene* scene = playLevel(pairRow(5), boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    // Every column runs from its producer (row 8) to row 0, every row across the board.
    const std::vector<engine::Vec2> sparkles = decorations(scene);
    EXPECT_EQ(sparkles.size(), 9U * 2 + 9U * 2);
    auto has = [&sparkles](float x, float y) {
        for (const engine::Vec2& at : sparkles) {
            if (std::abs(at.x - x) < 0.01f && std::abs(at.y - y) < 0.01f) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(17.5f, 9.5f * 35 - 10)) << "above column 0";
    EXPECT_TRUE(has(17.5f, -0.5f * 35 + 10)) << "below column 0";
    EXPECT_TRUE(has(17.5f - 25, 4.5f * 35)) << "left of row 4";
    EXPECT_TRUE(has(8.5f * 35 + 25, 4.5f * 35)) << "right of row 4";
    engine::Sprite* banner = bannerShowing(scene, "text/guoguan.png");
    ASSERT_NE(banner, nullptr);
    const engine::Size window = engine::Director::getInstance().getWinSize();
    EXPECT_EQ(banner->getPosition(), engine::Vec2(window.width / 2, window.height / 2 + 20));
    EXPECT_FLOAT_EQ(banner->getScale(), 0);
    driver.stepSeconds(0.75);
    EXPECT_FLOAT_EQ(banner->getScale(), 1);
    EXPECT_EQ(banner->getOpacity(), 255);
    EXPECT_FALSE(scene->isBonusMode());
    driver.stepSeconds(1.0);
    EXPECT_LT(banner->getOpacity(), 255) << "fading";
}

TEST_F(LevelSceneBonusTest, MovesLeftBecomeBombsOneByOneAndTheirBlastsScore) {
    // After the pair's refill (two new candies), the draws pick (0, 0), (4, 4) and (8, 7); the
    // last drawn goes first.
    candies = {0, 1, drawFor(0, 0, {}), drawFor(4, 4, {0}), drawFor(8, 7, {0, 40})};
    GameScene* scene = playLevel(pairRow(4), boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playIntoTheAwards(scene));
    EXPECT_EQ(scene->getMovesLeft(), 3);
    const int scoreBefore = scene->getScore();
    Candy* first = scene->candyAt(8, 7);
    Candy* second = scene->candyAt(4, 4);
    Candy* third = scene->candyAt(0, 0);

    driver.stepSeconds(0.35);
    EXPECT_EQ(markersFlying(scene), 1) << "the first marker leaves at 0.3 s";
    driver.stepSeconds(0.3);  // 0.65 s
    EXPECT_EQ(first->getType(), passmode::kBombPiece) << "a bomb where the marker landed";
    EXPECT_EQ(scene->getBoard().pieceAt(8, 7).type, passmode::kBombPiece);
    EXPECT_EQ(effectCount("sounds/drop.wav"), 1);
    EXPECT_NE(second->getType(), passmode::kBombPiece);
    driver.stepSeconds(0.5);  // 1.15 s
    EXPECT_EQ(scene->getMovesLeft(), 2) << "the first went off at 1.1 s";
    EXPECT_EQ(scene->candyAt(8, 7), nullptr) << "no refill while the awards go on";
    EXPECT_EQ(second->getType(), passmode::kBombPiece);
    driver.stepSeconds(0.3);  // 1.45 s
    EXPECT_EQ(scene->getMovesLeft(), 1);
    EXPECT_EQ(third->getType(), passmode::kBombPiece);
    driver.stepSeconds(0.3);  // 1.75 s
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_FALSE(scene->isFinished()) << "the board refills first, at 2 s";
    // Each bomb is worth 1500 and 60 for every candy of its 3 × 3 square.
    EXPECT_EQ(scene->getScore(), scoreBefore + (1500 + 5 * 60) + (1500 + 8 * 60) + (1500 + 3 * 60));
    driver.stepSeconds(0.3);
    EXPECT_NE(scene->candyAt(8, 7), nullptr) << "refilling";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(record()->getLevelMaxScore(1), scene->getScore());
    EXPECT_EQ(record()->getMaxLevel(), 2);
    EXPECT_EQ(bannerShowing(scene, "images/bg_stage_pass.png") != nullptr ||
                  waitForDialog<passmode::GameWinLayer>() != nullptr,
              true);
}

TEST_F(LevelSceneBonusTest, MoreMovesThanPiecesAwardEachPieceOnceThenTakeTheRest) {
    // Twelve cells in two rows and no producer: after the pair ten pieces stay for 12 moves.
    LevelMapDrawing drawing;
    drawing.title = {"", "", "", "", "", "", "", "######", "######"};
    drawing.start = {"", "", "", "", "", "", "", "", "+"};
    drawing.candy = {"", "", "", "", "", "", "", "565656", "226565"};
    GameScene* scene = playLevel(pairRow(13), drawing);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playIntoTheAwards(scene));
    ASSERT_EQ(scene->getMovesLeft(), 12);
    // Ten awards end 10 × 0.3 + 1.1 s later, whatever their blasts took.
    driver.stepSeconds(4.0);
    EXPECT_GT(scene->getMovesLeft(), 0);
    driver.stepSeconds(0.15);
    EXPECT_EQ(scene->getMovesLeft(), 0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isFinished());
}

TEST_F(LevelSceneBonusTest, AnObstacleDrawnIsNotABombButItsSquareStillGoesOff) {
    LevelMapDrawing drawing = boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}}));
    drawing.block = {"", "", "", "", "    M"};  // a three-layer block at (4, 4)
    candies = {0, 1, drawFor(4, 4, {})};
    GameScene* scene = playLevel(pairRow(2), drawing);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playIntoTheAwards(scene));
    Candy* block = scene->candyAt(4, 4);
    Candy* neighbour = scene->candyAt(4, 5);
    driver.stepSeconds(0.65);
    EXPECT_EQ(block->getType(), passmode::kBlockThreeLayers) << "it keeps its type";
    driver.stepSeconds(0.5);  // 1.15 s
    // The square's centre is hit by the bomb and again by its own sweep.
    EXPECT_EQ(block->getType(), passmode::kBlockOneLayer) << "its blast peels it";
    EXPECT_NE(scene->candyAt(4, 5), neighbour);
    EXPECT_EQ(scene->getMovesLeft(), 0) << "and the move is spent";
}

TEST_F(LevelSceneBonusTest, APieceAnEarlierAwardTookIsNoBomb) {
    // Drawn in the order (0, 1), (8, 8), (0, 2), they go off in the opposite order; (0, 2)'s
    // square takes (0, 1) before its turn comes to become a bomb.
    candies = {0, 1, drawFor(0, 1, {}), drawFor(8, 8, {1}), drawFor(0, 2, {1, 80})};
    GameScene* scene = playLevel(pairRow(4), boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}})));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playIntoTheAwards(scene));
    ASSERT_EQ(scene->getMovesLeft(), 3);
    driver.stepSeconds(1.15);
    EXPECT_EQ(scene->getMovesLeft(), 2) << "(0, 2) went off";
    EXPECT_EQ(scene->candyAt(0, 1), nullptr);
    driver.stepSeconds(0.3);  // 1.45 s
    EXPECT_EQ(scene->getMovesLeft(), 1) << "(8, 8) went off";
    driver.stepSeconds(0.3);  // 1.75 s
    EXPECT_EQ(scene->getMovesLeft(), 1) << "the piece taken spends no move";
    EXPECT_EQ(effectCount("sounds/drop.wav"), 2) << "and never became a bomb";
    driver.stepSeconds(0.3);  // 2.05 s
    EXPECT_EQ(scene->getMovesLeft(), 0) << "the rest are taken at the end";
}

TEST_F(LevelSceneBonusTest, PowerPiecesLeftGoOffOnceBeforeTheAwards) {
    // Five 3s leave a thunder piece at (0, 0); its target was five 3s.
    LevelRow row = pairRow(3, "3,5");
    std::vector<Cell> group;
    for (int x = 0; x < 5; ++x) {
        group.push_back({x, 0, '3'});
    }
    GameScene* scene = playLevel(row, boardOf(quietBoard(group)));
    ASSERT_NE(scene, nullptr);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    ASSERT_EQ(scene->candyAt(0, 0)->getType(), passmode::kThunderPiece);
    for (int frame = 0; frame < 200 && !scene->isBonusMode(); ++frame) {
        driver.stepFrames(1);
    }
    ASSERT_TRUE(scene->isBonusMode());
    EXPECT_TRUE(scene->hasPowerCandy());
    driver.stepSeconds(0.75);
    EXPECT_EQ(scene->getBoard().pieceAt(0, 0).type, passmode::kThunderPiece) << "0.8 s later";
    driver.stepSeconds(0.1);
    EXPECT_NE(scene->getBoard().pieceAt(0, 0).type, passmode::kThunderPiece) << "it went off";
    EXPECT_EQ(scene->getMovesLeft(), 2) << "firing them spends no move";
    // Once the board has refilled, the two moves become bombs.
    for (int frame = 0; frame < 300 && markersFlying(scene) == 0; ++frame) {
        driver.stepFrames(1);
    }
    EXPECT_EQ(markersFlying(scene), 1);
    EXPECT_FALSE(scene->hasPowerCandy());
    driver.stepSeconds(2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(scene->getMovesLeft(), 0);
    EXPECT_TRUE(scene->isFinished());
}

TEST_F(LevelSceneBonusTest, OnceTheBonusIsDecidedNoInputChangesTheBoardAndItRunsOnce) {
    record()->setPowerUpCount(1, 2);
    GameScene* scene = playLevel(
        pairRow(4), boardOf(quietBoard({{0, 0, '2'}, {1, 0, '2'}, {5, 5, '1'}, {6, 5, '1'}})), 23);
    ASSERT_NE(scene, nullptr);
    engine::Node* lollipop = scene->powerUpButton(1)->getChildByTag(1);
    tapOn(lollipop);
    ASSERT_EQ(scene->getSelectedPowerUp(), 1);
    // The pair is tapped with the power-up put away first.
    tapOn(lollipop);
    tapCell(0, 0);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(scene->isBonusDecided());
    ASSERT_FALSE(scene->isBonusMode()) << "the banner is still showing";

    // In the banner's two seconds: no tap, no power-up.
    tapCell(5, 5);
    EXPECT_EQ(scene->getMovesLeft(), 3);
    EXPECT_NE(scene->candyAt(5, 5), nullptr);
    const int clicks = clicksHeard();
    tapOn(lollipop);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    EXPECT_EQ(clicksHeard(), clicks);
    EXPECT_EQ(record()->getPowerUpCount(1), 2);
    ASSERT_TRUE(settle());

    // And in the awards.
    driver.stepSeconds(kBonusBannerSeconds + 0.2);
    ASSERT_TRUE(scene->isBonusMode());
    tapOn(lollipop);
    tapCell(5, 5);
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    ASSERT_TRUE(settle());
    driver.stepSeconds(3);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isFinished());
    EXPECT_EQ(effectCount("sounds/achieve.wav"), 1) << "one bonus";
    EXPECT_EQ(record()->getPowerUpCount(1), 2);
}

TEST_F(LevelSceneBonusTest, AnArmedPowerUpIsPutAwayUnspentWhenTheBonusIsDecided) {
    record()->setPowerUpCount(2, 1);
    // The lollipop's one candy of type 2 meets the target "2,1"; thunder is then armed.
    GameScene* scene = playLevel(pairRow(5, "2,1"), boardOf(quietBoard({{3, 3, '2'}})), 23);
    ASSERT_NE(scene, nullptr);
    tapOn(scene->powerUpButton(1)->getChildByTag(1));
    tapCell(3, 3);
    tapOn(scene->powerUpButton(2)->getChildByTag(2));
    ASSERT_EQ(scene->getSelectedPowerUp(), 2);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(scene->isBonusDecided()) << "the lollipop's removal met the target";
    EXPECT_EQ(scene->getSelectedPowerUp(), 0);
    EXPECT_FALSE(
        dynamic_cast<engine::Control*>(scene->powerUpButton(2)->getChildByTag(2))->isSelected());
    EXPECT_EQ(record()->getPowerUpCount(2), 1);
}

}  // namespace
