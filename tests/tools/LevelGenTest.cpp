#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/LevelBalance.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelFiles.h"

// The shipped level content is the generator's output, so a change to the generator is a change
// to the levels only once they are written again (jellyrun-levelgen Resources).
namespace {

std::string shipped(const std::string& name) {
    std::ifstream in(std::string(JELLYRUN_SOURCE_DIR) + "/Resources/share/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelGen, TheShippedLevelsAreWhatTheGeneratorWrites) {
    const levelgen::BalanceTable balance =
        levelgen::readBalance(std::string(JELLYRUN_SOURCE_DIR) + "/tools/levelgen/balance.txt");
    std::vector<levelgen::LevelDesign> designs;
    for (int level = 0; level <= 200; ++level) {
        designs.push_back(levelgen::balanced(levelgen::designLevel(level), balance));
        if (level > 0) {
            std::string name = "map/m" + std::to_string(level) + ".tmx";
            ASSERT_EQ(shipped(name), levelgen::mapText(designs.back())) << name;
        }
    }
    EXPECT_EQ(shipped("stage.xml"), levelgen::stageTableText(designs));
    EXPECT_EQ(shipped("map/board.tsx"), levelgen::tilesetText());
}

}  // namespace
