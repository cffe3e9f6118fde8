#include "BoardPictures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureFile.h"
#include "engine/files/FileUtils.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelRun.h"
#include "harness/SceneDriver.h"

namespace {

// Levels of the shipped table whose maps the pictures' boards stand in for.
constexpr int kChainLevel = 150;
constexpr int kNoMatchLevel = 151;
// Frames after the tap: the strokes and sparks of the whole chain are on screen.
constexpr int kFramesIntoTheChain = 9;
// After play starts, the no-match banner at rest in the middle.
constexpr double kSecondsToTheBanner = 0.8;
// The board tileset's first tile with a candy colour (colour 1 at GID 16) and the first GID
// after it, where the tool's own tileset of power pieces starts.
constexpr int kFirstColourGid = 16;
constexpr int kFirstPowerGid = 65;

// Nine rows, top first: '1' … '6' candies, 'T' 'O' 'W' thunder, bomb and colour pieces, 'K' a
// one-layer block.
using BoardDrawing = std::vector<std::string>;

std::string layer(const char* name, const BoardDrawing& rows, int (*gid)(char)) {
    std::string csv;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            csv += std::to_string(gid(rows[row][column]));
            csv += row + 1 == rows.size() && column + 1 == rows[row].size() ? "\n" : ",";
        }
        csv += "\n";
    }
    return std::string(" <layer name=\"") + name +
           "\" width=\"9\" height=\"9\">\n  <data encoding=\"csv\">\n" + csv +
           "</data>\n </layer>\n";
}

int candyGid(char c) {
    if (c >= '1' && c <= '6') {
        return kFirstColourGid + (c - '1');
    }
    const std::string powers = "TOW";
    const std::size_t power = powers.find(c);
    return power == std::string::npos ? 0 : kFirstPowerGid + static_cast<int>(power);
}

int blockGid(char c) {
    return c == 'K' ? 5 : 0;
}

std::string mapText(const BoardDrawing& board) {
    const BoardDrawing full(9, "#########");
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"9\" "
        "height=\"9\" tilewidth=\"70\" tileheight=\"70\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" source=\"board.tsx\"/>\n"
        " <tileset firstgid=\"65\" name=\"power\" tilewidth=\"70\" tileheight=\"70\" "
        "tilecount=\"3\" columns=\"3\">\n";
    for (int power = 0; power < 3; ++power) {
        text += "  <tile id=\"" + std::to_string(power) +
                "\"><properties><property name=\"color\" type=\"int\" value=\"" +
                std::to_string(1001 + power) + "\"/></properties></tile>\n";
    }
    text += " </tileset>\n";
    text += layer("title", full, [](char) { return 1; });
    BoardDrawing start(9, "000000000");
    start[0] = "PPPPPPPPP";
    text += layer("start", start, [](char c) { return c == 'P' ? 58 : 0; });
    text += layer("candy", board, candyGid);
    text += layer("block", board, blockGid);
    return text + "</map>\n";
}

// Writes the board as the map of `level` into `root`, beside a copy of the board's tileset and
// its picture, so the level scene reads it in place of the shipped one.
bool writeMap(const std::string& root, int level, const BoardDrawing& board) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::filesystem::path folder = std::filesystem::path(root) / "share" / "map";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const char* file : {"board.tsx", "board.png"}) {
        const std::string shipped = files.fullPathForFilename(std::string("share/map/") + file);
        std::filesystem::copy_file(shipped, folder / file,
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "jellyrun-levelplay: cannot copy %s\n", shipped.c_str());
            return false;
        }
    }
    return files.writeStringToFile(mapText(board),
                                   (folder / ("m" + std::to_string(level) + ".tmx")).string());
}

}  // namespace

bool saveBoardPictures(harness::HeadlessGame& game, harness::SceneDriver& driver,
                       const std::string& folder) {
    const std::string root =
        (std::filesystem::temp_directory_path() / "jellyrun-levelplay-boards").string();
    // The tap on the two 1s sets off the thunder piece beside them; its column holds a bomb,
    // whose row holds a colour piece, whose side column holds another thunder piece.
    const BoardDrawing chain = {
        "565656565", "656565T56", "565656565", "656565656", "56O565W65",
        "656565656", "565656565", "656565656", "11T656565",
    };
    const BoardDrawing dead = {
        "565656565", "656565656", "56K656K65", "656565656", "565656565",
        "656565656", "56K656K65", "656565656", "565656565",
    };
    if (!writeMap(root, kChainLevel, chain) || !writeMap(root, kNoMatchLevel, dead)) {
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files.getSearchPaths();
    files.addSearchPath(root + "/", true);
    bool ok = harness::startLevel(driver, kChainLevel) && harness::waitForLevelPlay(driver);
    if (ok) {
        harness::tapLevelCell(driver, 0, 0);
        driver.stepFrames(kFramesIntoTheChain);
        ok = savePicture(game, folder + "/blast-chain.png");
    }
    if (harness::startLevel(driver, kNoMatchLevel) && harness::waitForLevelPlay(driver)) {
        driver.stepSeconds(kSecondsToTheBanner);
        ok = savePicture(game, folder + "/no-match.png") && ok;
    } else {
        ok = false;
    }
    files.setSearchPaths(searchPaths);
    return ok;
}
