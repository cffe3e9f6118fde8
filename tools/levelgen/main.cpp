// jellyrun-levelgen <folder> [balance file]: writes the level content under <folder>/share: the
// level table stage.xml (rows 0 to 200) and the maps map/m1.tmx ... map/m200.tmx with their
// tileset map/board.tsx; moves and star scores come from the balance file (by default the
// source tree's tools/levelgen/balance.txt).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tools/levelgen/LevelBalance.h"
#include "tools/levelgen/LevelDesign.h"
#include "tools/levelgen/LevelFiles.h"

namespace {

constexpr int kLastLevel = 200;

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    return engine::FileUtils::getInstance().writeStringToFile(text, path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: jellyrun-levelgen <folder> [balance file]\n");
        return 2;
    }
    const levelgen::BalanceTable balance =
        levelgen::readBalance(argc == 3 ? argv[2] : JELLYRUN_BALANCE_FILE);
    std::filesystem::path share = std::filesystem::path(argv[1]) / "share";
    std::error_code error;
    std::filesystem::create_directories(share / "map", error);
    if (error) {
        std::fprintf(stderr, "jellyrun-levelgen: cannot make '%s': %s\n", (share / "map").c_str(),
                     error.message().c_str());
        return 1;
    }
    std::vector<levelgen::LevelDesign> designs;
    bool written = writeFile(share / "map" / "board.tsx", levelgen::tilesetText());
    for (int level = 0; level <= kLastLevel; ++level) {
        designs.push_back(levelgen::balanced(levelgen::designLevel(level), balance));
        if (level > 0) {
            written = written && writeFile(share / "map" / ("m" + std::to_string(level) + ".tmx"),
                                           levelgen::mapText(designs.back()));
        }
    }
    written = written && writeFile(share / "stage.xml", levelgen::stageTableText(designs));
    return written ? 0 : 1;
}
