/*
 * Builds the text of the tileset, the maps and the level table as strings in memory and leaves
 * writing them to the caller. Map and tileset depend on each other: a map names board.tsx with a
 * first GID of 1, and the tile ids written into the tileset count on that offset. Layer cells are
 * copied through as the design holds them, with no check against the tiles that exist.
 */
#include "tools/levelgen/LevelFiles.h"

#include <sstream>

namespace levelgen {

namespace {

// The name goes into the XML unescaped, so it must hold no quotes or markup characters.
void writeLayer(std::ostringstream& out, int id, const char* name, const Layer& layer,
                bool visible) {
    out << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << kSize << "\" height=\""
        << kSize << "\"" << (visible ? "" : " visible=\"0\"") << ">\n"
        << "  <data encoding=\"csv\">\n";
    for (int row = 0; row < kSize; ++row) {
        for (int x = 0; x < kSize; ++x) {
            // Only the very last cell goes without a comma: a row's end keeps its comma before the
            // line break, as the values form one list across all rows.
            bool last = row == kSize - 1 && x == kSize - 1;
            out << layer[row][x] << (last ? "" : ",");
        }
        out << "\n";
    }
    out << "</data>\n </layer>\n";
}

std::string numberList(const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) {
        // Empty text marks the first number, which works because a number's text is never empty;
        // no numbers give an empty string.
        text += (text.empty() ? "" : ",") + std::to_string(number);
    }
    return text;
}

void tileProperty(std::ostringstream& out, std::uint32_t gid, const char* name, int value) {
    // Ids inside a tileset start at 0 while GIDs start at the map's firstgid of 1, so GID 16 is
    // written as id 15.
    out << " <tile id=\"" << gid - 1 << "\">\n  <properties>\n   <property name=\"" << name
        << "\" type=\"int\" value=\"" << value << "\"/>\n  </properties>\n </tile>\n";
}

}  // namespace

std::string tilesetText() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<tileset version=\"1.10\" name=\"board\" tilewidth=\"70\" tileheight=\"70\" "
           "tilecount=\"64\" columns=\"8\">\n"
        << " <image source=\"board.png\" width=\"560\" height=\"560\"/>\n";
    for (int type = 1; type <= 6; ++type) {
        // Colours 1 to 6 take GIDs 16 to 21, right up to the first sleeping tile at 22, so a
        // seventh would collide with it.
        tileProperty(out, kColorTileFirst + static_cast<std::uint32_t>(type - 1), "color", type);
    }
    for (int type = 1; type <= 6; ++type) {
        tileProperty(out, kSleepTileFirst + static_cast<std::uint32_t>(type - 1), "sleep", type);
    }
    tileProperty(out, kEmptyCellTile, "empty", 1);
    out << "</tileset>\n";
    return out.str();
}

std::string mapText(const LevelDesign& design) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kSize << "\" height=\"" << kSize
        << "\" tilewidth=\"70\" tileheight=\"70\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" source=\"board.tsx\"/>\n";
    writeLayer(out, 1, "title", design.title, true);
    writeLayer(out, 2, "start", design.start, false);
    writeLayer(out, 3, "block", design.block, true);
    writeLayer(out, 4, "candy", design.candy, true);
    writeLayer(out, 5, "ice", design.ice, true);
    out << "</map>\n";
    return out.str();
}

std::string stageTableText(const std::vector<LevelDesign>& designs) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<stages>\n";
    for (const LevelDesign& design : designs) {
        // Pairs are flattened into one list of type then count: {4, 10} and {2, 8} become
        // "4,10,2,8".
        std::vector<int> targets;
        for (const auto& [type, count] : design.targets) {
            targets.push_back(type);
            targets.push_back(count);
        }
        out << " <stage>\n  <stageid>" << design.level << "</stageid>\n  <move>" << design.moves
            << "</move>\n  <onestar>" << design.oneStar << "</onestar>\n  <twostar>"
            << design.twoStar << "</twostar>\n  <threestar>" << design.threeStar
            << "</threestar>\n";
        if (!targets.empty()) {
            out << "  <target>" << numberList(targets) << "</target>\n";
        }
        out << "  <candy>" << numberList(design.candyTypes) << "</candy>\n";
        // Stage type 1 is the design's default and is left out of the row.
        if (design.stageType != 1) {
            out << "  <stagetype>" << design.stageType << "</stagetype>\n";
        }
        out << " </stage>\n";
    }
    out << "</stages>\n";
    return out.str();
}

}  // namespace levelgen
