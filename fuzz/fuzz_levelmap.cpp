// A level map: bytes as share/map/m1.tmx (beside the shipped tileset) under a small valid table,
// checked as a level is before it opens (the tiled-map reader, then the level's rules over its
// layers and cells), then read onto a board as the level scene reads it.
#include <filesystem>
#include <memory>

#include "FuzzSupport.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "passmode/LevelBoard.h"
#include "passmode/LevelCheck.h"
#include "passmode/LevelMapReader.h"
#include "passmode/LevelTable.h"

namespace {

const char* const kTable =
    "<stages><stage><stageid>0</stageid><move>1</move><onestar>1</onestar><twostar>2</twostar>"
    "<threestar>3</threestar><candy>1,2,3,4</candy></stage>"
    "<stage><stageid>1</stageid><move>26</move><onestar>7820</onestar><twostar>15640</twostar>"
    "<threestar>23460</threestar><target>2,12,4,16</target><candy>1,2,3,4</candy></stage>"
    "</stages>";

const passmode::LevelTable& table() {
    static const std::unique_ptr<passmode::LevelTable> made = [] {
        auto read = std::make_unique<passmode::LevelTable>();
        read->readText(kTable, "fuzz-stage.xml");
        std::filesystem::create_directories(fuzzsupport::scratchRoot() + "/share/map");
        std::filesystem::copy_file(std::string(JELLYRUN_SOURCE_RESOURCES) + "/share/map/board.tsx",
                                   fuzzsupport::scratchRoot() + "/share/map/board.tsx",
                                   std::filesystem::copy_options::overwrite_existing);
        // The tileset's picture: 8 x 8 tiles of 70 pixels.
        engine::Image(560, 560, std::vector<std::uint8_t>(560 * 560 * 4, 200))
            .saveToPng(fuzzsupport::scratchRoot() + "/share/map/board.png");
        return read;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    const passmode::LevelTable& levels = table();
    fuzzsupport::writeInput("share/map/m1.tmx", data, size);
    passmode::checkLevel(levels, 1);
    passmode::isLevelPlayable(levels, 1);
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::create("share/map/m1.tmx")) {
        passmode::LevelBoard board;
        board.setCandyTypes({1, 2, 3, 4});
        passmode::LevelMapReading reading;
        if (passmode::readLevelMap(*map, "share/map/m1.tmx", board, reading)) {
            passmode::TargetList targets;
            passmode::applyMapTargetCounts(targets, reading);
            for (int l = 0; l <= passmode::kBoardSize; ++l) {
                for (int k = 0; k <= passmode::kBoardSize; ++k) {
                    passmode::borderTileNumber(board, l, k);
                }
            }
            passmode::centringShift(reading, 315);
        }
    }
    fuzzsupport::drainPool();
    return 0;
}
