#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GuideTest.h"
#include "passmode/CandyTypes.h"
#include "passmode/GuideTable.h"
#include "passmode/LevelItem.h"
#include "passmode/SlotItem.h"

namespace {

using passmode::GameScene;
using passmode::GuideStep;
using passmode::LevelBoard;

// The piece type in a cell of the running level's board, 0 for none.
int typeAt(int x, int y) {
    const LevelBoard& board = harness::runningLevel()->getBoard();
    return board.hasPiece(x, y) ? board.pieceAt(x, y).type : 0;
}

int countOnBoard(int type) {
    int count = 0;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            count += typeAt(x, y) == type ? 1 : 0;
        }
    }
    return count;
}

// The shipped guided levels played as a new player plays them: every step through the one touch
// its hand asks for, then on to the win.
class GuidedLevelsTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        engine::platform::Hooks hooks;
        hooks.strongRandom = [this] { return static_cast<std::uint32_t>(fill()); };
        engine::platform::setHooks(hooks);
    }

    // Starts a shipped level as the newest one opened.
    GameScene* startShipped(int level) {
        record()->setMaxLevel(level);
        EXPECT_TRUE(harness::startLevel(driver, level));
        EXPECT_TRUE(harness::waitForLevelPlay(driver));
        return level_();
    }

    // The candies among a step's lit cells (beside them it may light the fruit they bring
    // down).
    static std::set<int> litCandies(const GuideStep& step) {
        std::set<int> cells;
        for (int x = step.holeX; x < step.holeX + step.holeWidth; ++x) {
            for (int y = step.holeY; y < step.holeY + step.holeHeight; ++y) {
                if (passmode::isNormalCandyType(typeAt(x, y))) {
                    cells.insert(passmode::cellCode(x, y));
                }
            }
        }
        return cells;
    }

    // The group a tap on (x, y) would clear.
    static std::set<int> groupAt(int x, int y) {
        const LevelBoard& board = level_()->getBoard();
        passmode::CellList group;
        board.findConnectedGems_(x, y, group, board.pieceAt(x, y).type);
        return std::set<int>(group.begin(), group.end());
    }

    // Plays the guide through: each step's one touch, the board settling after a move, until the
    // guide has ended. `afterStep(k)` checks what step k (from 1) did.
    void followGuide(const std::function<void(int)>& afterStep) {
        bool powerUpArmed = false;
        for (int step = 1; guide() != nullptr && guide()->isActive(); ++step) {
            ASSERT_TRUE(guideOnScreen()) << "step " << step;
            const GuideStep shown = *guide()->getCurrentStep();
            SCOPED_TRACE("tip " + std::to_string(shown.tip));
            if (shown.handMode == GuideStep::kNoHand) {
                driver.tap(engine::Vec2(window().width / 2, window().height / 2));
            } else if (shown.holeMode == GuideStep::kHoleInPoints) {
                // The hand points at a power-up button; the lit square holds it.
                const engine::Rect lit = guide()->litRectangle();
                driver.tap(engine::Vec2(lit.getMidX(), lit.getMidY()));
                powerUpArmed = true;
            } else {
                ASSERT_EQ(shown.handMode, GuideStep::kHandOnCell);
                const int x = shown.handX;
                const int y = shown.handY;
                if (powerUpArmed) {
                    EXPECT_TRUE(passmode::isNormalCandyType(typeAt(x, y)));
                } else {
                    EXPECT_EQ(groupAt(x, y), litCandies(shown))
                        << "the group under the hand is the lit one";
                }
                const int movesEnded = level_()->getMovesEnded();
                tapCell(x, y);
                powerUpArmed = false;
                if (!shown.advancesOnTouch()) {
                    ASSERT_TRUE(waitForMoveEnd(movesEnded));
                }
            }
            afterStep(step);
        }
    }

    // How much a tap on the group of (x, y) brings the targets on: its candies of an unmet
    // colour target, its locked candies, the blocks beside it, the cells under a fruit.
    static int progressOf(const std::set<int>& group) {
        const LevelBoard& board = level_()->getBoard();
        int progress = 0;
        for (const auto& target : board.getTargets()) {
            if (target->isMet()) {
                continue;
            }
            for (int cell : group) {
                const int x = cell % 9;
                const int y = cell / 9;
                const passmode::BoardPiece& piece = board.pieceAt(x, y);
                if (piece.type == target->type || (target->type == passmode::kLockMarker &&
                                                   piece.state == passmode::kStateLocked)) {
                    progress += 2;
                }
                for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                    const int neighbour = typeAt(x + dx, y + dy);
                    if (passmode::isObstacleType(neighbour) &&
                        target->type == passmode::kBlockOneLayer) {
                        progress += 3;
                    }
                }
                for (int above = y + 1; above < 9; ++above) {
                    progress +=
                        typeAt(x, above) == target->type && passmode::isFruitType(target->type) ? 3
                                                                                                : 0;
                }
            }
        }
        return progress;
    }

    // The cell of the group a player after the targets would tap, or -1.
    static int targetedGroupCell() {
        const LevelBoard& board = level_()->getBoard();
        int best = -1;
        std::pair<int, std::size_t> bestScore{-1, 0};
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                if (!board.hasPiece(x, y) || board.pieceAt(x, y).isMoving() ||
                    !passmode::isNormalCandyType(board.pieceAt(x, y).type)) {
                    continue;
                }
                const std::set<int> group = groupAt(x, y);
                const std::pair<int, std::size_t> score{progressOf(group), group.size()};
                if (group.size() > 1 && score > bestScore) {
                    bestScore = score;
                    best = passmode::cellCode(x, y);
                }
            }
        }
        return best;
    }

    // Plays on to the end of the level; true when it was won.
    bool playToTheEnd(int level) {
        for (int frame = 0; frame < 60 * 600 && !level_()->isFinished(); ++frame) {
            if (level_()->isInputEnabled() && level_()->getBoard().isStill()) {
                const int cell = targetedGroupCell();
                if (cell >= 0) {
                    tapCell(cell % 9, cell / 9);
                }
            }
            driver.stepFrames(1);
        }
        return level_()->isFinished() && record()->getMaxLevel() == level + 1;
    }

    std::mt19937 fill{2027};
};

struct GuidedLevel {
    int level;
    std::function<void(int step)> check;
};

// A level whose first step makes a power piece in the tapped cell and whose second sets it off.
std::function<void(int)> makesThenFires(int powerPiece, int x, int y) {
    return [=](int step) {
        if (step == 1) {
            EXPECT_EQ(typeAt(x, y), powerPiece);
        } else {
            EXPECT_EQ(countOnBoard(powerPiece), 0) << "it went off";
        }
    };
}

TEST_F(GuidedLevelsTest, EachGuidedLevelIsPlayedAlongItsGuideToTheWin) {
    const GuidedLevel levels[] = {
        {1, [](int) {}},
        {2, makesThenFires(passmode::kThunderPiece, 4, 5)},
        {3, makesThenFires(passmode::kBombPiece, 2, 3)},
        {4, makesThenFires(passmode::kColourPiece, 3, 3)},
        {6,
         [](int) {
             EXPECT_EQ(typeAt(4, 5), passmode::kBlockOneLayer) << "the thick block lost a layer";
             EXPECT_EQ(countOnBoard(passmode::kBlockOneLayer), 3) << "two thin ones went";
         }},
        {8,
         [](int step) {
             if (step == 2) {
                 EXPECT_EQ(level_()->getMovesLeft(), level_()->getLevelItem()->move)
                     << "the lollipop cost no move";
             }
         }},
        {9,
         [](int) {
             EXPECT_EQ(level_()->getBoard().getTargets()[0]->collected, 1)
                 << "the fruit reached the exit";
         }},
        {12,
         [](int step) {
             if (step == 2) {
                 EXPECT_EQ(typeAt(3, 4), passmode::kThunderPiece);
             }
         }},
        {16,
         [](int step) {
             if (step == 2) {
                 EXPECT_EQ(typeAt(6, 3), passmode::kBombPiece);
             }
         }},
        {21,
         [](int) {
             EXPECT_EQ(typeAt(3, 4), 1);
             EXPECT_EQ(level_()->getBoard().pieceAt(3, 4).state, passmode::kStatePlain)
                 << "the lock opened with its group";
             EXPECT_EQ(level_()->getBoard().getTargets()[0]->collected, 1);
         }},
        {23,
         [](int step) {
             if (step == 2) {
                 EXPECT_EQ(typeAt(1, 3), passmode::kColourPiece);
             }
         }},
    };
    for (const GuidedLevel& guided : levels) {
        SCOPED_TRACE("level " + std::to_string(guided.level));
        GameScene* scene = startShipped(guided.level);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(guideOnScreen());
        int stocks[4];
        for (int k = 0; k < 4; ++k) {
            stocks[k] = record()->getPowerUpCount(k + 1);
        }
        followGuide(guided.check);
        EXPECT_FALSE(guideOnScreen());
        EXPECT_TRUE(playToTheEnd(guided.level)) << "moves left " << scene->getMovesLeft();
        EXPECT_EQ(guide(), nullptr);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(record()->getPowerUpCount(k + 1), stocks[k])
                << "power-up " << k + 1 << " is free in the tutorial";
        }
    }
}

}  // namespace
