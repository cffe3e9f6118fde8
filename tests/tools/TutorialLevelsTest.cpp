#include <gtest/gtest.h>

#include <set>

#include "passmode/GuideTable.h"
#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/TutorialLevels.h"

// Whatever the random candies of a guided level turn out to be, the group each step's hand
// points at is the lit one: its candies and every cell beside them are drawn by hand.
namespace {

using levelgen::LevelDesign;
using passmode::GuideStep;

int row(int y) {
    return levelgen::kSize - 1 - y;
}

// The preset candy colour of a cell, 0 for a random one, -1 for no candy at all (off the board,
// a block, a fruit).
int presetColour(const LevelDesign& design, int x, int y) {
    if (x < 0 || y < 0 || x >= levelgen::kSize || y >= levelgen::kSize) {
        return -1;
    }
    if (design.title[row(y)][x] == 0 || design.block[row(y)][x] != 0) {
        return -1;
    }
    const std::uint32_t gid = design.candy[row(y)][x];
    if (gid == 0) {
        return 0;
    }
    return static_cast<int>(gid - levelgen::kColorTileFirst) + 1;
}

TEST(TutorialLevels, EveryGuidedGroupIsDrawnWithItsSurroundings) {
    for (int level = 1; level <= 200; ++level) {
        std::optional<LevelDesign> design = levelgen::tutorialLevel(level);
        bool powerUpArmed = false;
        bool pointsAtCells = false;
        for (int index = 0; auto step = passmode::guideStep(level, index); ++index) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", tip " << step->tip);
            if (step->holeMode == GuideStep::kHoleInPoints) {
                powerUpArmed = true;
                continue;
            }
            if (step->handMode != GuideStep::kHandOnCell) {
                continue;
            }
            pointsAtCells = true;
            ASSERT_TRUE(design) << "a level whose guide points at cells is drawn by hand";
            const int colour = presetColour(*design, step->handX, step->handY);
            EXPECT_GT(colour, 0) << "the hand points at a preset candy";
            if (powerUpArmed) {
                powerUpArmed = false;
                continue;
            }
            std::set<std::pair<int, int>> group;
            for (int x = step->holeX; x < step->holeX + step->holeWidth; ++x) {
                for (int y = step->holeY; y < step->holeY + step->holeHeight; ++y) {
                    if (presetColour(*design, x, y) == colour) {
                        group.insert({x, y});
                    }
                }
            }
            EXPECT_GE(group.size(), 2u);
            for (auto [x, y] : group) {
                for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
                    if (group.count({x + dx, y + dy}) != 0) {
                        continue;
                    }
                    const int beside = presetColour(*design, x + dx, y + dy);
                    EXPECT_NE(beside, 0)
                        << x + dx << "," << y + dy << " beside the group is random";
                    EXPECT_NE(beside, colour) << x + dx << "," << y + dy << " would join the group";
                }
            }
        }
        EXPECT_EQ(design.has_value(), pointsAtCells) << "level " << level;
    }
}

}  // namespace
