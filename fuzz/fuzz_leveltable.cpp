// The level table: bytes as share/stage.xml, read as the level layer reads it; each of the first
// rows has its stars worked out and is checked against the shipped map of its level.
#include <filesystem>

#include "FuzzSupport.h"
#include "passmode/LevelCheck.h"
#include "passmode/LevelTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::setUpOnce();
    static const bool mapsCopied = [] {
        std::filesystem::create_directories(fuzzsupport::scratchRoot() + "/share/map");
        for (const char* name : {"board.tsx", "m1.tmx", "m2.tmx", "m3.tmx"}) {
            std::filesystem::copy_file(
                std::string(JELLYRUN_SOURCE_RESOURCES) + "/share/map/" + name,
                fuzzsupport::scratchRoot() + "/share/map/" + name,
                std::filesystem::copy_options::overwrite_existing);
        }
        return true;
    }();
    (void)mapsCopied;
    fuzzsupport::writeInput(passmode::LevelTable::kFileName, data, size);
    passmode::LevelTable table;
    if (table.readFile(passmode::LevelTable::kFileName)) {
        for (int level = 0; level < static_cast<int>(table.size()) && level < 4; ++level) {
            table.at(level)->starsForScore(table.at(level)->twostar);
            passmode::checkLevel(table, level);
        }
    }
    fuzzsupport::drainPool();
    return 0;
}
