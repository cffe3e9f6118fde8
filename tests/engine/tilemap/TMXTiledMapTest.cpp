/*
 * Builds map nodes from the fixture maps and checks them first as scene nodes, then by what they
 * draw. The first group looks at sizes, cells, properties and child order, and changes tiles
 * through the layers. The drawing cases build a tiny tileset picture in a scratch folder, add the
 * map to a running scene and let the director draw it, once into a software frame whose pixels are
 * read back and once into a recorder that keeps the draw calls. Layers belong to their map, so the
 * cases ask for them by name and do not free them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/ScratchFolder.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlImageCodec.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/HeadlessEngineTest.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Color4B;
using engine::FileUtils;
using engine::TMXLayer;
using engine::TMXTiledMap;
using engine::Vec2;

const std::string kRoot = std::string(JELLYRUN_TEST_FIXTURES) + "/tilemap";

class TMXTiledMapTest : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        // The tileset pictures are PNG files, so a decoder has to be in place before the first map
        // is created.
        engine::sdl::installImageCodec();
        files.setResourceRoot(kRoot);
        files.setSearchPaths({""});
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        // The cache is shared between tests; textures loaded here would otherwise still be found
        // by the next one, even after the resource root has changed.
        engine::TextureCache::getInstance().removeAllTextures();
        files.setResourceRoot("");
    }

    FileUtils& files = FileUtils::getInstance();
};

TEST_F(TMXTiledMapTest, SizesAreInPointsAtTheContentScale) {
    TMXTiledMap* map = TMXTiledMap::create("level/m1.tmx");
    ASSERT_NE(map, nullptr);
    // 70-pixel tiles at content scale 2.
    EXPECT_EQ(map->getMapSize(), engine::Size(9, 9));
    EXPECT_EQ(map->getTileSize(), engine::Size(35, 35));
    // 9 cells of 35 points give 315; in pixels it would be 630.
    EXPECT_EQ(map->getContentSize(), engine::Size(315, 315));
    TMXLayer* title = map->getLayer("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getLayerSize(), engine::Size(9, 9));
    EXPECT_EQ(title->getContentSize(), engine::Size(315, 315));
    EXPECT_EQ(map->getLayer("nowhere"), nullptr);
    EXPECT_EQ(map->getProperty("par").asInt(), 12);
    // An unknown property is a null value, so callers can ask without checking first.
    EXPECT_TRUE(map->getProperty("absent").isNull());
    EXPECT_EQ(map->getPropertiesForGID(102).at("sleep").asInt(), 4);
}

TEST_F(TMXTiledMapTest, CellsCountRowsFromTheTop) {
    TMXTiledMap* map = TMXTiledMap::create("level/m1.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* start = map->getLayer("start");
    TMXLayer* title = map->getLayer("title");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(start->getTileGIDAt(Vec2(1, 0)), 58u);
    EXPECT_EQ(start->getTileGIDAt(Vec2(4, 8)), 60u);
    EXPECT_EQ(start->getTileGIDAt(Vec2(0, 4)), 61u);
    EXPECT_EQ(title->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(title->getTileGIDAt(Vec2(1, 0)), 1u);
    // Row 0 (the top row) lies at the top of the layer.
    EXPECT_EQ(title->getPositionAt(Vec2(0, 0)), Vec2(0, 280));
    // A position is the lower left corner of the cell, with y pointing up. Row 8 of 9 gives (9 - 1
    // - 8) * 35 = 0, while row 0 gives 8 * 35 = 280.
    EXPECT_EQ(title->getPositionAt(Vec2(8, 8)), Vec2(280, 0));
    EXPECT_EQ(start->getProperty("role").asString(), "marks");
}

TEST_F(TMXTiledMapTest, FileFlagsBecomeNodeStateAndLayersCanBeHidden) {
    TMXTiledMap* map = TMXTiledMap::create("level/m1.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->getLayer("start")->isVisible());
    EXPECT_TRUE(map->getLayer("title")->isVisible());
    EXPECT_EQ(map->getLayer("candy")->getOpacity(), 128);
    map->getLayer("title")->setVisible(false);
    EXPECT_FALSE(map->getLayer("title")->isVisible());
    // Layers are children in file order, lowest first.
    ASSERT_EQ(map->getChildrenCount(), 5u);
    // The children are the very nodes getLayer returns, so hiding or changing a layer found by
    // name changes what the map draws.
    EXPECT_EQ(map->getChildren()[0], map->getLayer("title"));
    EXPECT_EQ(map->getChildren()[4], map->getLayer("block"));
}

TEST_F(TMXTiledMapTest, TilesCanBeRewrittenAndRemoved) {
    TMXTiledMap* map = TMXTiledMap::create("level/m1.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* title = map->getLayer("title");
    title->setTileGID(2, Vec2(3, 5));
    EXPECT_EQ(title->getTileGIDAt(Vec2(3, 5)), 2u);
    title->setTileGID(7 | engine::kTMXTileVerticalFlag, Vec2(4, 5));
    std::uint32_t flags = 0;
    // Flags go in as part of the GID but come out apart: the return value is the bare 7 and the
    // vertical bit arrives through the second argument.
    EXPECT_EQ(title->getTileGIDAt(Vec2(4, 5), &flags), 7u);
    EXPECT_EQ(flags, engine::kTMXTileVerticalFlag);
    title->removeTileAt(Vec2(3, 5));
    EXPECT_EQ(title->getTileGIDAt(Vec2(3, 5)), 0u);
    // Neighbours are untouched.
    EXPECT_EQ(title->getTileGIDAt(Vec2(2, 5)), 1u);
}

TEST_F(TMXTiledMapTest, CellsOutsideTheLayerAreRefusedWithOneErrorLine) {
    TMXTiledMap* map = TMXTiledMap::create("level/m1.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* ice = map->getLayer("ice");
    // In a 9 x 9 layer, 9 is the first index outside. The last cell is the subtle one: -0.5 cut to
    // an integer would be row 0, so the range has to be checked before the conversion.
    for (Vec2 cell : {Vec2(9, 0), Vec2(0, 9), Vec2(-1, 3), Vec2(3, -0.5f)}) {
        testsupport::LogCapture capture;
        EXPECT_EQ(ice->getTileGIDAt(cell), 0u);
        ice->setTileGID(5, cell);
        std::string errors = capture.takeErrors();
        // One line from the read and one from the write.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
        EXPECT_NE(errors.find("TMXLayer 'ice'"), std::string::npos) << errors;
    }
}

TEST_F(TMXTiledMapTest, MalformedMapGivesNoNode) {
    testsupport::LogCapture capture;
    EXPECT_EQ(TMXTiledMap::create("level/absent.tmx"), nullptr);
    std::string errors = capture.takeErrors();
    // The reader has already reported the problem, so create() returns null without adding a line.
    EXPECT_EQ(errors, "TMX 'level/absent.tmx': file not found\n");
}

// Draws a real map with a real tileset picture: two 8-pixel tiles, red, and green|blue halves,
// so a mirrored tile shows its halves swapped.
class TMXTiledMapDrawTest : public TMXTiledMapTest {
protected:
    void SetUp() override {
        TMXTiledMapTest::SetUp();
        // Two 8 x 8 tiles side by side, four bytes per pixel in the order red, green, blue, alpha.
        std::vector<std::uint8_t> pixels(16 * 8 * 4);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // Columns 0 to 7 are the first tile; 8 to 11 are the green half and 12 to 15 the
                // blue half of the second.
                Color4B c = x < 8 ? Color4B{255, 0, 0, 255}
                                  : (x < 12 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 255, 255});
                std::uint8_t* p = &pixels[(y * 16 + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        ASSERT_TRUE(engine::Image(16, 8, pixels).saveToPng(scratch.file("tiles.png")));
        std::filesystem::copy_file(kRoot + "/draw/draw.tmx", scratch.file("draw.tmx"));
        // Must come after the base SetUp, which sets the root to the fixture folder. The map is
        // copied next to the picture so that both are found under the new root.
        files.setResourceRoot(scratch.path());
    }

    // The pixel under a design point, at the driver's 2 pixels per point.
    Color4B pixelAt(const engine::SoftwareRenderer& frame, Vec2 point) {
        // Design points count up from the bottom and pixels down from the top of the 960-pixel
        // frame: point (12, 26) is pixel (24, 908).
        return frame.getPixel(static_cast<int>(point.x * 2), static_cast<int>(960 - point.y * 2));
    }

    ScratchFolder scratch;
};

TEST_F(TMXTiledMapDrawTest, TilesLandInTheirCellsWithTheirPictureAndFlips) {
    engine::Scene* scene = driver.runScene();
    TMXTiledMap* map = TMXTiledMap::create("draw.tmx");
    ASSERT_NE(map, nullptr);
    // Off the origin on purpose, so that a renderer ignoring the node's position would miss the
    // sampled points.
    map->setPosition(10, 20);
    scene->addChild(map);
    driver.stepFrames(1);

    engine::Director& director = engine::Director::getInstance();
    engine::SoftwareRenderer frame;
    frame.setFrameSize(640, 960);
    frame.setViewport(director.getViewport(), 2, 2);
    director.drawScene(frame);

    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        black{0, 0, 0, 255};
    struct Case {
        Vec2 point;  // design points, relative to the map's lower left corner
        Color4B colour;
    };
    // A tile of 8 pixels is 4 points wide, so the 2 x 2 map covers 8 x 8 points and x = 9 lies
    // outside. GID 2 in the upper right spans x from 4 to 8, green up to 6 and blue after it; a
    // mirrored one has these the other way round.
    const Case cases[] = {
        {{2, 6}, red},                     // cell (0, 0), the upper left: GID 1
        {{5, 6}, green},                   // cell (1, 0): GID 2, left half green
        {{7, 6}, blue},                    //              right half blue
        {{5, 2}, blue},                    // cell (1, 1): GID 2 mirrored left to right
        {{7, 2}, green}, {{1, 2}, green},  // cell (0, 1): empty below, GID 2 on the upper layer
        {{3, 2}, blue},  {{9, 6}, black},  // outside the map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(pixelAt(frame, c.point + Vec2(10, 20)), c.colour);
    }
}

TEST_F(TMXTiledMapDrawTest, HiddenLayersAndEmptyCellsDrawNothing) {
    engine::Scene* scene = driver.runScene();
    TMXTiledMap* map = TMXTiledMap::create("draw.tmx");
    ASSERT_NE(map, nullptr);
    scene->addChild(map);
    testsupport::RecordingRenderer recorder;
    engine::Director::getInstance().drawScene(recorder);
    // One batch per layer and tileset: three tiles below, one above.
    auto calls = recorder.getDrawCalls();
    ASSERT_EQ(calls.size(), 2u);
    // A tile is two triangles of three vertices each, so 18 vertices stand for three tiles. The
    // fourth cell of the lower layer is empty and adds none.
    EXPECT_EQ(calls[0].vertices.size(), 3u * 6);
    EXPECT_EQ(calls[1].vertices.size(), 1u * 6);

    map->getLayer("top")->setVisible(false);
    map->getLayer("floor")->removeTileAt(Vec2(0, 0));
    engine::Director::getInstance().drawScene(recorder);
    calls = recorder.getDrawCalls();
    // The hidden layer must give no batch at all, not an empty one. The count also relies on the
    // recorder holding just the latest frame, as the two earlier calls are no longer in the list.
    ASSERT_EQ(calls.size(), 1u);
    // Three tiles less the removed one: a change made after the first drawing has to show in the
    // next.
    EXPECT_EQ(calls[0].vertices.size(), 2u * 6);
}

}  // namespace
