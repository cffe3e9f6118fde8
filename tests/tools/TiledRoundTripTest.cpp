#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/tilemap/TMXMapInfo.h"

// A level designer carries on in the Tiled editor: every shipped map, with the tileset and
// picture beside it, opens in Tiled as it is, and what Tiled writes back reads in the game as
// the same level (layers, tiles, the preset candies' properties, the tileset's picture).
namespace {

namespace fs = std::filesystem;

const int kLastLevel = 200;

// Runs Tiled headless in `folder` (no window system needed); true when it succeeded.
bool runTiled(const fs::path& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && QT_QPA_PLATFORM=offscreen tiled " +
                                arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;  // NOLINT(cert-env33-c): our own fixed command
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TiledRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tiled >/dev/null 2>&1") != 0) {  // NOLINT(cert-env33-c)
            FAIL() << "the Tiled editor is missing: install the package tiled (scripts/setup.sh)";
        }
        // Each case its own folder: the cases may run at the same time.
        folder =
            fs::path(testing::TempDir()) /
            (std::string("tiled-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
             "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::copy(fs::path(JELLYRUN_RESOURCE_DIR) / "share" / "map", folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(TiledRoundTrip, TheTilesetOpensWithItsPicture) {
    ASSERT_TRUE(runTiled(folder, "--export-tileset board.tsx board-tiled.tsx"));
    const std::string written = readText(folder / "board-tiled.tsx");
    // Without its picture Tiled would count only the tiles that carry properties.
    EXPECT_NE(written.find("tilecount=\"64\""), std::string::npos) << written;
    EXPECT_NE(written.find("<image source=\"board.png\" width=\"560\" height=\"560\"/>"),
              std::string::npos)
        << written;
}

TEST_F(TiledRoundTrip, EveryMapReadsTheSameAfterTiledWroteIt) {
    for (int level = 1; level <= kLastLevel; ++level) {
        const std::string name = "m" + std::to_string(level);
        SCOPED_TRACE(name);
        ASSERT_TRUE(runTiled(folder, "--export-map " + name + ".tmx " + name + "-tiled.tmx"));
        engine::TMXMapInfo shipped;
        engine::TMXMapInfo written;
        std::string fault;
        ASSERT_TRUE(shipped.readFile((folder / (name + ".tmx")).string(), fault)) << fault;
        ASSERT_TRUE(written.readFile((folder / (name + "-tiled.tmx")).string(), fault)) << fault;
        EXPECT_EQ(written.getMapSize(), shipped.getMapSize());
        EXPECT_EQ(written.getTileSize(), shipped.getTileSize());
        ASSERT_EQ(written.getLayers().size(), shipped.getLayers().size());
        for (std::size_t i = 0; i < shipped.getLayers().size(); ++i) {
            EXPECT_EQ(written.getLayers()[i].name, shipped.getLayers()[i].name);
            EXPECT_EQ(written.getLayers()[i].gids, shipped.getLayers()[i].gids)
                << shipped.getLayers()[i].name;
            EXPECT_EQ(written.getLayers()[i].visible, shipped.getLayers()[i].visible);
        }
        ASSERT_EQ(written.getTilesets().size(), 1u);
        EXPECT_EQ(written.getTilesets()[0].imageFile, shipped.getTilesets()[0].imageFile);
        EXPECT_EQ(written.getTilesets()[0].imageSize, shipped.getTilesets()[0].imageSize);
        EXPECT_EQ(written.getTileProperties(), shipped.getTileProperties());
    }
}

}  // namespace
