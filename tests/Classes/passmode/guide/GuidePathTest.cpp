#include <gtest/gtest.h>

#include "GuideTest.h"
#include "TextFormat.h"
#include "passmode/Candy.h"
#include "passmode/CandyTypes.h"
#include "passmode/ShopLayer.h"

namespace {

using passmode::Candy;
using passmode::GameScene;

constexpr int kHintTag = GameScene::kHintTag;

// The guide keeps the player on its path: what its steps ask can always be done, and nothing
// else happens meanwhile.
class GuidePathTest : public GuideTest {
protected:
    static bool anyCandy(bool (*test)(const Candy*)) {
        for (int cell = 0; cell < passmode::kBoardCells; ++cell) {
            if (test(level_()->candyAt(cell % 9, cell / 9))) {
                return true;
            }
        }
        return false;
    }
    static bool blinks(const Candy* piece) {
        return piece != nullptr && piece->getActionByTag(kHintTag) != nullptr;
    }
    static bool faded(const Candy* piece) { return piece != nullptr && piece->getOpacity() < 255; }

    static bool shopOpen() { return dialogOver<passmode::ShopLayer>(level_()) != nullptr; }

    // The window rectangle power-up button `number` covers.
    static engine::Rect buttonOnScreen(int number) {
        engine::Node* button = findNamed(level_(), formatted("powerUpButton%d", number));
        if (button == nullptr) {
            return engine::Rect();
        }
        const engine::Rect box = button->getBoundingBox();
        const engine::Vec2 lower = button->getParent()->convertToWorldSpace(box.origin);
        const engine::Vec2 upper =
            button->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY()));
        return engine::Rect(lower.x, lower.y, upper.x - lower.x, upper.y - lower.y);
    }
};

// The levels whose guide presses a power-up button, then uses it on one cell.
struct PowerUpLevel {
    int level;
    int number;
    int x;
    int y;
    int madePiece;  // what the cell becomes; 0 where the lollipop takes the candy away
};
constexpr PowerUpLevel kPowerUpLevels[] = {
    {8, 1, 1, 3, 0},
    {12, 2, 3, 4, passmode::kThunderPiece},
    {16, 3, 6, 3, passmode::kBombPiece},
    {23, 4, 1, 3, passmode::kColourPiece},
};

TEST_F(GuidePathTest, EachPowerUpStepFramesItsButton) {
    for (const PowerUpLevel& guided : kPowerUpLevels) {
        SCOPED_TRACE(formatted("level %d", guided.level));
        ASSERT_NE(playLevel(LevelRow(), boardOf(quietBoard()), guided.level), nullptr);
        ASSERT_TRUE(guideOnScreen());
        const engine::Rect lit = guide()->litRectangle();
        const engine::Rect button = buttonOnScreen(guided.number);
        ASSERT_GT(button.size.width, 0);
        EXPECT_TRUE(lit.containsPoint(button.origin) &&
                    lit.containsPoint(engine::Vec2(button.getMaxX(), button.getMaxY())))
            << "the button lies in the lit square";
        EXPECT_NEAR(button.getMidX(), lit.getMidX(), 0.5f);
        EXPECT_NEAR(button.getMidY(), lit.getMidY(), 0.5f);
    }
}

// Replaying a power-up level with none in stock: the guided press arms it for free, the guided
// cell takes it, and the stock is what it was; after the guide, an empty stock opens the shop.
TEST_F(GuidePathTest, AGuidedPowerUpIsArmedAndUsedFreeWhateverTheStock) {
    struct Case {
        PowerUpLevel guided;
        int stock;
    };
    const Case cases[] = {{kPowerUpLevels[0], 0},
                          {kPowerUpLevels[0], 2},
                          {kPowerUpLevels[1], 0},
                          {kPowerUpLevels[2], 0},
                          {kPowerUpLevels[3], 0}};
    for (const Case& c : cases) {
        const PowerUpLevel& guided = c.guided;
        SCOPED_TRACE(formatted("level %d", guided.level) + formatted(", stock %d", c.stock));
        record()->setPowerUpCount(guided.number, c.stock);
        LevelRow row;
        row.target = "1,50";  // far off, so no bonus takes over the board
        GameScene* scene = playLevel(row, boardOf(quietBoard()), guided.level);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(guideOnScreen());
        tapOn(findNamed(scene, formatted("powerUpButton%d", guided.number)));
        driver.stepFrames(1);
        EXPECT_FALSE(shopOpen());
        ASSERT_EQ(scene->getSelectedPowerUp(), guided.number) << "armed by the guided press";
        ASSERT_TRUE(guideOnScreen());
        ASSERT_TRUE(isLitCell(guided.x, guided.y));

        const int movesEnded = scene->getMovesEnded();
        tapCell(guided.x, guided.y);
        EXPECT_EQ(scene->getSelectedPowerUp(), 0);
        EXPECT_GT(scene->getPropsUsed(), 0) << "used";
        if (guided.madePiece == 0) {
            EXPECT_FALSE(guideOnScreen()) << "out of sight while the board refills";
            ASSERT_TRUE(waitForMoveEnd(movesEnded));
        } else {
            EXPECT_EQ(scene->getBoard().pieceAt(guided.x, guided.y).type, guided.madePiece);
        }
        EXPECT_FALSE(guide()->isActive());
        EXPECT_EQ(record()->getPowerUpCount(guided.number), c.stock) << "free in the tutorial";
        EXPECT_EQ(scene->getMovesLeft(), 20) << "no move spent";

        if (c.stock == 0) {
            tapOn(findNamed(scene, formatted("powerUpButton%d", guided.number)));
            driver.stepFrames(1);
            EXPECT_TRUE(shopOpen()) << "the free press was the guide's alone";
            EXPECT_EQ(scene->getSelectedPowerUp(), 0);
        }
    }
}

// The lit square is larger than the button in it; the finger points at its lower-right
// corner. A touch anywhere in the square presses the button, or the next step could not come.
TEST_F(GuidePathTest, ATouchAnywhereInAPowerUpsSquarePressesIt) {
    struct Case {
        PowerUpLevel guided;
        const char* where;
        float fromLeft;  // where in the square, as parts of its width and height
        float fromBottom;
    };
    const Case cases[] = {{kPowerUpLevels[0], "the finger's corner", 0.95f, 0.05f},
                          {kPowerUpLevels[0], "the far corner", 0.05f, 0.95f},
                          {kPowerUpLevels[3], "the finger's corner", 0.95f, 0.05f}};
    for (const Case& c : cases) {
        const PowerUpLevel& guided = c.guided;
        SCOPED_TRACE(formatted("level %d, ", guided.level) + c.where);
        LevelRow row;
        row.target = "1,50";
        GameScene* scene = playLevel(row, boardOf(quietBoard()), guided.level);
        ASSERT_NE(scene, nullptr);
        const engine::Rect lit = guide()->litRectangle();
        const engine::Vec2 point(lit.getMinX() + lit.size.width * c.fromLeft,
                                 lit.getMinY() + lit.size.height * c.fromBottom);
        ASSERT_FALSE(buttonOnScreen(guided.number).containsPoint(point));
        driver.tap(point);
        EXPECT_EQ(scene->getSelectedPowerUp(), guided.number);
        ASSERT_TRUE(isLitCell(guided.x, guided.y));
        tapCell(guided.x, guided.y);
        EXPECT_GT(scene->getPropsUsed(), 0) << "the lone candy took the power-up";
    }
}

TEST_F(GuidePathTest, NoIdleHintWhileAGuidedStepShows) {
    LevelRow row;
    row.target = "1,50";
    GameScene* scene = playLevel(row, levelOneBoard());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(shownTip(), 1);
    driver.stepSeconds(5.5);
    EXPECT_FALSE(anyCandy(blinks)) << "step 1 shows its pair and nothing else";
    EXPECT_FALSE(anyCandy(faded));

    tapCell(3, 5);
    ASSERT_TRUE(settle());
    ASSERT_EQ(shownTip(), 2);
    driver.stepSeconds(5.5);
    EXPECT_FALSE(anyCandy(blinks)) << "nor after the guided move";
    EXPECT_FALSE(anyCandy(faded));

    tapCell(2, 3);
    ASSERT_TRUE(settle());
    ASSERT_EQ(shownTip(), 3);
    driver.stepSeconds(5.5);
    EXPECT_FALSE(anyCandy(faded)) << "nor under the tip";

    // The tip's tap ends the guide without a move: the hint comes back 5 s after it.
    driver.tap(engine::Vec2(window().width / 2, window().height / 2));
    ASSERT_FALSE(guide()->isActive());
    EXPECT_TRUE(anyCandy(blinks));
    driver.stepSeconds(5.5);
    EXPECT_TRUE(anyCandy(faded));
    EXPECT_EQ(scene->getMovesLeft(), 18);
}

// Taps while a guided move falls start nothing, not even on a group the guide lights next.
TEST_F(GuidePathTest, NoMoveStartsUntilTheNextStepShows) {
    LevelRow row;
    row.target = "1,50";
    GameScene* scene = playLevel(row, levelOneBoard());
    ASSERT_NE(scene, nullptr);
    tapCell(3, 5);
    ASSERT_EQ(scene->getMovesLeft(), 19);
    ASSERT_FALSE(scene->getBoard().isStill()) << "the pair's columns fall";
    for (int frame = 0; frame < 3 && !scene->getBoard().isStill(); ++frame) {
        ASSERT_FALSE(guideOnScreen());
        tapCell(2, 3);
        driver.stepFrames(1);
    }
    EXPECT_EQ(scene->getMovesLeft(), 19) << "the pair at (2,3) waits for its step";
    ASSERT_TRUE(settle());
    ASSERT_EQ(shownTip(), 2);
    tapCell(2, 3);
    EXPECT_EQ(scene->getMovesLeft(), 18) << "the step on screen lets it go";
}

}  // namespace
