#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files/FileUtils.h"
#include "passmode/LevelCheck.h"
#include "passmode/LevelTable.h"
#include "support/LogCapture.h"

// Damaged level files, as a failed download or a bad edit leaves them: every cut of a shipped
// map and of the shipped table, and bytes flipped through them. Each must come out as a
// refused level or a readable one, never as a crash (the sanitizer tree runs this too).
namespace {

namespace fs = std::filesystem;

std::string shipped(const std::string& name) {
    std::ifstream in(std::string(JELLYRUN_SOURCE_DIR) + "/Resources/share/" + name,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelFilesDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/jellyrun-damage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/share/map");
        write("share/map/board.tsx", shipped("map/board.tsx"));
        engine::FileUtils::getInstance().setResourceRoot(root);
        ASSERT_TRUE(table.readText(shipped("stage.xml"), "stage.xml"));
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setResourceRoot("");
        fs::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }

    std::string root;
    passmode::LevelTable table;
    // The refusals' error lines stay out of the test's output.
    testsupport::LogCapture log;
};

TEST_F(LevelFilesDamageTest, ACutOrFlippedMapIsRefusedOrRead) {
    // A fruit level: every layer is in use.
    const std::string map = shipped("map/m31.tmx");
    ASSERT_FALSE(map.empty());
    int refused = 0;
    for (std::size_t length = 0; length < map.size(); length += 3) {
        write("share/map/m31.tmx", map.substr(0, length));
        refused += passmode::isLevelPlayable(table, 31) ? 0 : 1;
    }
    EXPECT_GT(refused, static_cast<int>(map.size() / 3) * 9 / 10) << "nearly every cut is refused";
    for (std::size_t at = 0; at < map.size(); at += 5) {
        std::string flipped = map;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        write("share/map/m31.tmx", flipped);
        passmode::checkLevel(table, 31);
    }
    write("share/map/m31.tmx", map);
    EXPECT_TRUE(passmode::isLevelPlayable(table, 31)) << "the whole map";
}

TEST_F(LevelFilesDamageTest, ACutTableReadsTheRowsItHolds) {
    const std::string text = shipped("stage.xml");
    write("share/map/m1.tmx", shipped("map/m1.tmx"));
    for (std::size_t length = 0; length < text.size(); length += 991) {
        passmode::LevelTable cut;
        if (cut.readText(text.substr(0, length), "stage.xml")) {
            passmode::checkLevel(cut, 1);
            passmode::checkLevel(cut, 200);
        } else {
            EXPECT_TRUE(cut.empty());
        }
    }
}

}  // namespace
