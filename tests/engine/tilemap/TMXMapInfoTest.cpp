/*
 * Reads whole maps from the fixture folder and compares the parsed data: layers with their cells,
 * properties, and tilesets with the picture area of a tile. Nothing is drawn and no scene is
 * needed. The fixture points the shared FileUtils at the test files, then each case fills its own
 * TMXMapInfo through initWithFile, which has to succeed before the rest is worth looking at. A GID
 * is the number stored in a cell; a tileset's tile ids count from its first GID.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "support/LogCapture.h"

namespace {

using engine::FileUtils;
using engine::TMXLayerInfo;
using engine::TMXMapInfo;
using engine::TMXTilesetInfo;
using engine::Value;

const std::string kRoot = std::string(JELLYRUN_TEST_FIXTURES) + "/tilemap";

class TMXMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(kRoot);
        files.setSearchPaths({""});
    }
    // FileUtils is shared by the whole test program, so the root must not outlive the case.
    void TearDown() override { files.setResourceRoot(""); }

    FileUtils& files = FileUtils::getInstance();
};

// Gives the first layer of that name, or null. The pointer leads into the map's own list, so the
// map must outlive it.
const TMXLayerInfo* findLayer(const TMXMapInfo& map, const std::string& name) {
    for (const TMXLayerInfo& layer : map.getLayers()) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

// The same 4 x 3 layer, flip flags included, written in every data form the reader knows.
TEST_F(TMXMapInfoTest, EveryDataEncodingGivesTheSameCells) {
    const std::uint32_t H = engine::kTMXTileHorizontalFlag, V = engine::kTMXTileVerticalFlag,
                        D = engine::kTMXTileDiagonalFlag;
    // Twelve cells, row by row from the top. The flip flags stay in the number here: the sixth
    // entry, column 1 of row 1, is tile 5 with the horizontal bit set.
    const std::vector<std::uint32_t> expected = {1,     2,     3, 4, 0,         5 | H,
                                                 6 | V, 7 | D, 8, 0, 1 | H | V, 2};
    for (const char* file : {"encodings/csv.tmx", "encodings/base64.tmx", "encodings/zlib.tmx",
                             "encodings/gzip.tmx", "encodings/xml.tmx"}) {
        SCOPED_TRACE(file);
        TMXMapInfo map;
        ASSERT_TRUE(map.initWithFile(file));
        EXPECT_EQ(map.getMapSize(), engine::Size(4, 3));
        EXPECT_EQ(map.getTileSize(), engine::Size(16, 16));
        ASSERT_EQ(map.getLayers().size(), 1u);
        EXPECT_EQ(map.getLayers()[0].name, "ground");
        EXPECT_EQ(map.getLayers()[0].gids, expected);
    }
}

TEST_F(TMXMapInfoTest, LevelMapKeepsLayersInFileOrderWithTheirFlags) {
    TMXMapInfo map;
    ASSERT_TRUE(map.initWithFile("level/m1.tmx"));
    EXPECT_EQ(map.getMapSize(), engine::Size(9, 9));
    EXPECT_EQ(map.getTileSize(), engine::Size(70, 70));
    std::vector<std::string> names;
    for (const TMXLayerInfo& layer : map.getLayers()) {
        names.push_back(layer.name);
        // 9 x 9 cells: a layer keeps an entry for its empty cells too.
        EXPECT_EQ(layer.gids.size(), 81u) << layer.name;
    }
    // The object group is skipped, not taken for a layer.
    EXPECT_EQ(names, (std::vector<std::string>{"title", "start", "candy", "ice", "block"}));

    const TMXLayerInfo* start = findLayer(map, "start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->visible);
    EXPECT_EQ(start->properties.at("role").asString(), "marks");
    // Rows are stored from the top: the producers sit on the first row, the exit on the last.
    EXPECT_EQ(start->gids[0 * 9 + 1], 58u);
    // The index is row * 9 + column, so column 4 of row 8 is entry 76.
    EXPECT_EQ(start->gids[8 * 9 + 4], 60u);
    EXPECT_EQ(start->gids[8 * 9 + 3], 59u);
    EXPECT_EQ(start->gids[4 * 9 + 0], 61u);
    EXPECT_TRUE(findLayer(map, "title")->visible);
    EXPECT_EQ(findLayer(map, "candy")->opacity, 128);
    EXPECT_EQ(findLayer(map, "block")->gids[3 * 9 + 4], 6u);
    EXPECT_EQ(findLayer(map, "ice")->gids[2 * 9 + 3], 3u);
}

TEST_F(TMXMapInfoTest, PropertiesKeepTheirTypes) {
    TMXMapInfo map;
    ASSERT_TRUE(map.initWithFile("level/m1.tmx"));
    const engine::ValueMap& properties = map.getProperties();
    EXPECT_EQ(properties.at("author"), Value("level team"));
    EXPECT_EQ(properties.at("par"), Value(12));
    EXPECT_EQ(properties.at("ratio"), Value(0.5));
    EXPECT_EQ(properties.at("bonus"), Value(true));
}

TEST_F(TMXMapInfoTest, TilePropertiesAreKeyedByGID) {
    TMXMapInfo map;
    ASSERT_TRUE(map.initWithFile("level/m1.tmx"));
    // The candy tileset starts at GID 101: tile id 0 is GID 101, and so on.
    EXPECT_EQ(map.getPropertiesForGID(101).at("color").asInt(), 3);
    // Tile 101 has a color and 102 has none, so properties must not leak from one tile to the
    // next.
    EXPECT_EQ(map.getPropertiesForGID(102).count("color"), 0u);
    EXPECT_EQ(map.getPropertiesForGID(102).at("sleep").asInt(), 4);
    EXPECT_EQ(map.getPropertiesForGID(103).at("empty").asString(), "yes");
    // A tile without properties gives an empty map rather than an error.
    EXPECT_TRUE(map.getPropertiesForGID(104).empty());
    // Flip flags do not change which tile a GID is.
    EXPECT_EQ(map.getPropertiesForGID(101 | engine::kTMXTileHorizontalFlag).at("color").asInt(), 3);
    // The external tileset's tile id 57 is GID 58.
    EXPECT_EQ(map.getPropertiesForGID(58).at("mark").asString(), "producer");
}

TEST_F(TMXMapInfoTest, ExternalTilesetIsReadRelativeToTheMapAndItsPictureRelativeToItself) {
    TMXMapInfo map;
    ASSERT_TRUE(map.initWithFile("level/m1.tmx"));
    ASSERT_EQ(map.getTilesets().size(), 2u);
    const TMXTilesetInfo& board = map.getTilesets()[0];
    EXPECT_EQ(board.name, "board");
    EXPECT_EQ(board.firstGid, 1u);
    // The path is relative to the resource root and does not start with level/, where the map
    // lies, because this tileset is a file of its own.
    EXPECT_EQ(board.imageFile, "tilesets/board.png");
    EXPECT_EQ(board.spacing, 2);
    EXPECT_EQ(board.margin, 1);
    EXPECT_EQ(board.getColumns(), 8);
    // GID 58 is tile 57: column 1, row 7 of the grid, after the margin and the spacing.
    EXPECT_EQ(board.getRectForGID(58), engine::Rect(1 + 72, 1 + 7 * 72, 70, 70));
    // Tile 64 would begin row 8, which this tileset does not have, so the answer is an empty
    // rectangle.
    EXPECT_EQ(board.getRectForGID(65), engine::Rect());
    const TMXTilesetInfo& candy = map.getTilesets()[1];
    EXPECT_EQ(candy.firstGid, 101u);
    EXPECT_EQ(candy.imageFile, "level/candy.png");
    // Tile 5 in a grid of four columns: column 1, row 1, with no margin or spacing to add.
    EXPECT_EQ(candy.getRectForGID(106), engine::Rect(70, 70, 70, 70));
}

TEST_F(TMXMapInfoTest, MissingFileIsOneErrorLine) {
    TMXMapInfo map;
    testsupport::LogCapture capture;
    EXPECT_FALSE(map.initWithFile("level/m404.tmx"));
    std::string error = capture.takeErrors();
    // The whole text is compared, so a second line from a deeper level would fail the case.
    EXPECT_EQ(error, "TMX 'level/m404.tmx': file not found\n");
    EXPECT_TRUE(map.getLayers().empty());
}

}  // namespace
