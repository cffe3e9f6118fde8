#pragma once

#include <fstream>
#include <map>
#include <string>
#include <vector>

// Level maps for tests, drawn as nine rows of nine characters per layer, top row first, and
// written as tiled map files in the level format. Characters by layer:
//   title: '#' a board cell (GID 1), anything else off the board;
//   start: 'P' producer 58, 'B' bottom 59, 'E' exit 60, 'X' top 61, '+' another GID (5);
//   block: 'Q' 4, 'K' 5, 'L' 6, 'M' 7, 'z' 8 (no piece), 'F' 9, 'G' 10, 'C' 11, 'D' 12,
//          'R' 13, 'S' 14, 'T' 15;
//   candy: 'c' a tile with "color" 3, 's' one with "sleep" 4, 'e' one with other properties,
//          'n' one without properties, '1' … '6' tiles with "color" 1 … 6, 'H' 'O' 'W' tiles
//          with "color" 1001, 1002, 1003 (thunder, bomb and colour pieces);
//   ice:   'I' 3 (a lock), 'o' 4.
// A layer given no rows is left out of the file.
struct LevelMapDrawing {
    std::vector<std::string> title;
    std::vector<std::string> start;
    std::vector<std::string> candy;
    std::vector<std::string> ice;
    std::vector<std::string> block;
};

inline std::string tmxLayerData(const std::vector<std::string>& rows,
                                const std::map<char, int>& gids) {
    std::string csv;
    for (int row = 0; row < 9; ++row) {
        std::string line = row < static_cast<int>(rows.size()) ? rows[row] : std::string();
        line.resize(9, ' ');
        for (int column = 0; column < 9; ++column) {
            auto found = gids.find(line[column]);
            csv += std::to_string(found == gids.end() ? 0 : found->second);
            csv += row == 8 && column == 8 ? "\n" : ",";
        }
        csv += row == 8 ? "" : "\n";
    }
    return csv;
}

inline std::string tmxText(const LevelMapDrawing& drawing) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"9\" "
        "height=\"9\" tilewidth=\"70\" tileheight=\"70\" infinite=\"0\">\n"
        " <tileset firstgid=\"1\" name=\"board\" tilewidth=\"70\" tileheight=\"70\" "
        "tilecount=\"100\" columns=\"10\"/>\n"
        " <tileset firstgid=\"101\" name=\"candy\" tilewidth=\"70\" tileheight=\"70\" "
        "tilecount=\"4\" columns=\"4\">\n"
        "  <tile id=\"0\"><properties><property name=\"color\" type=\"int\" value=\"3\"/>"
        "</properties></tile>\n"
        "  <tile id=\"1\"><properties><property name=\"sleep\" type=\"int\" value=\"4\"/>"
        "</properties></tile>\n"
        "  <tile id=\"2\"><properties><property name=\"empty\" value=\"yes\"/>"
        "</properties></tile>\n"
        " </tileset>\n"
        " <tileset firstgid=\"111\" name=\"colours\" tilewidth=\"70\" tileheight=\"70\" "
        "tilecount=\"6\" columns=\"6\">\n";
    for (int colour = 1; colour <= 6; ++colour) {
        text += "  <tile id=\"" + std::to_string(colour - 1) +
                "\"><properties><property name=\"color\" type=\"int\" value=\"" +
                std::to_string(colour) + "\"/></properties></tile>\n";
    }
    text += " </tileset>\n";
    text +=
        " <tileset firstgid=\"121\" name=\"power\" tilewidth=\"70\" tileheight=\"70\" "
        "tilecount=\"3\" columns=\"3\">\n";
    for (int power = 0; power < 3; ++power) {
        text += "  <tile id=\"" + std::to_string(power) +
                "\"><properties><property name=\"color\" type=\"int\" value=\"" +
                std::to_string(1001 + power) + "\"/></properties></tile>\n";
    }
    text += " </tileset>\n";
    const std::vector<
        std::pair<const char*, std::pair<const std::vector<std::string>*, std::map<char, int>>>>
        layers = {
            {"title", {&drawing.title, {{'#', 1}}}},
            {"start", {&drawing.start, {{'P', 58}, {'B', 59}, {'E', 60}, {'X', 61}, {'+', 5}}}},
            {"candy",
             {&drawing.candy,
              {{'c', 101},
               {'s', 102},
               {'e', 103},
               {'n', 104},
               {'1', 111},
               {'2', 112},
               {'3', 113},
               {'4', 114},
               {'5', 115},
               {'6', 116},
               {'H', 121},
               {'O', 122},
               {'W', 123}}}},
            {"ice", {&drawing.ice, {{'I', 3}, {'o', 4}}}},
            {"block",
             {&drawing.block,
              {{'Q', 4},
               {'K', 5},
               {'L', 6},
               {'M', 7},
               {'z', 8},
               {'F', 9},
               {'G', 10},
               {'C', 11},
               {'D', 12},
               {'R', 13},
               {'S', 14},
               {'T', 15}}}},
        };
    for (const auto& [name, layer] : layers) {
        if (layer.first->empty()) {
            continue;
        }
        text += std::string(" <layer name=\"") + name +
                "\" width=\"9\" height=\"9\">\n  <data encoding=\"csv\">\n" +
                tmxLayerData(*layer.first, layer.second) + "  </data>\n </layer>\n";
    }
    return text + "</map>\n";
}

inline void writeLevelMap(const std::string& path, const LevelMapDrawing& drawing) {
    std::ofstream(path) << tmxText(drawing);
}

// Nine rows of nine board cells.
inline std::vector<std::string> fullBoard() {
    return std::vector<std::string>(9, "#########");
}
