#include "tools/assetgen/DigitMaps.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Scale.h"

namespace assetgen {

namespace {

const std::vector<std::string> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

// The coin count reads "×10": "/" picks the cell before "0", which shows the sign.
std::vector<std::string> timesAndDigits() {
    std::vector<std::string> glyphs{"\u00d7"};
    glyphs.insert(glyphs.end(), kDigits.begin(), kDigits.end());
    return glyphs;
}

}  // namespace

const std::vector<DigitMap>& digitMaps() {
    static const std::vector<DigitMap> kMaps = {
        {"share/digit_score.png", '0', kDigits, 16, 28, Rgba::hex(0xffffff), Rgba::hex(0xffe27a),
         Rgba::hex(0x6b2a85)},
        {"share/digit_bowl_count.png", '/', timesAndDigits(), 22, 36, Rgba::hex(0xfff9c4),
         Rgba::hex(0xffb01f), Rgba::hex(0x7a3408)},
        {"share/digit_left_count.png", '0', kDigits, 26, 40, Rgba::hex(0xe3fff0),
         Rgba::hex(0x3fd27a), Rgba::hex(0x0f4a2a)},
        // The level board's score pop-ups: one per candy colour, the sixth for everything else.
        {"share/score1.png", '0', kDigits, 30, 40, Rgba::hex(0xf4ffd8), Rgba::hex(0x8fcc12),
         Rgba::hex(0x2f4a06)},
        {"share/score2.png", '0', kDigits, 30, 40, Rgba::hex(0xfffbe0), Rgba::hex(0xfbd21a),
         Rgba::hex(0x6b4a00)},
        {"share/score3.png", '0', kDigits, 30, 40, Rgba::hex(0xffe6dc), Rgba::hex(0xf2481f),
         Rgba::hex(0x5a1204)},
        {"share/score4.png", '0', kDigits, 30, 40, Rgba::hex(0xffe4f1), Rgba::hex(0xf7559f),
         Rgba::hex(0x5e0f36)},
        {"share/score5.png", '0', kDigits, 30, 40, Rgba::hex(0xdff6ff), Rgba::hex(0x17b8f2),
         Rgba::hex(0x073a5c)},
        {"share/score6.png", '0', kDigits, 30, 40, Rgba::hex(0xfff9c4), Rgba::hex(0xffb01f),
         Rgba::hex(0x7a3408)},
        // The level buttons' numbers: cells of 30 × 54 pixels.
        {"share/text_guanka.png", '0', kDigits, 15, 27, Rgba::hex(0xffffff), Rgba::hex(0xffe9a8),
         Rgba::hex(0x8a1f4f)},
    };
    return kMaps;
}

namespace {

// The first and last rows of a mask that hold ink, or {-1, -1}.
std::pair<int, int> inkRows(const Mask& mask) {
    int first = -1, last = -1;
    for (int y = 0; y < mask.getHeight(); ++y) {
        for (int x = 0; x < mask.getWidth(); ++x) {
            if (mask.get(x, y) > 0.003f) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace

bool writeDigitMap(OutputTree& out, TextRenderer& text, const DigitMap& map) {
    int cellWidth = points(map.glyphWidth);
    int cellHeight = points(map.glyphHeight);
    LetteringStyle style;
    style.fontPath = kBoldFontPath;
    style.fill = {{0, map.top}, {0.5f, mix(map.top, map.bottom, 0.5f)}, {1, map.bottom}};
    style.outline = map.outline;
    style.outlineWidth = std::max(2.0f, cellHeight * 0.07f);
    style.shadowOffset = Vec{0, std::max(1.0f, cellHeight * 0.04f)};
    style.shadowBlur = 1;
    style.shadowAlpha = 0.45f;
    style.shine = 0.3f;
    int margin = letteringMargin(style);
    // What shows around the ink: the outline on every side and the shadow below it.
    int edge = static_cast<int>(std::ceil(style.outlineWidth)) + 1;
    int below = static_cast<int>(std::ceil(style.shadowOffset.y + style.shadowBlur));

    // One font size for every glyph, the largest at which all of them fit their cells on a
    // common baseline.
    std::vector<Mask> lines;
    int inkTop = 0, inkBottom = 0;
    int size = cellHeight * 3 / 2;
    for (; size > 6; --size) {
        lines.clear();
        inkTop = 1 << 20;
        inkBottom = -1;
        int widest = 0;
        for (const std::string& glyph : map.glyphs) {
            lines.push_back(text.render(style.fontPath, size, glyph));
            std::pair<int, int> rows = inkRows(lines.back());
            if (rows.first < 0) {
                engine::logError("writeDigitMap: '%s' has no glyph for %s", glyph.c_str(),
                                 map.path.c_str());
                return false;
            }
            inkTop = std::min(inkTop, rows.first);
            inkBottom = std::max(inkBottom, rows.second);
            widest = std::max(widest, trimMask(lines.back()).getWidth());
        }
        int inkHeight = inkBottom - inkTop + 1;
        if (inkHeight + 2 * edge + below <= cellHeight && widest + 2 * edge <= cellWidth) {
            break;
        }
    }
    style.pixelSize = size;

    Canvas strip(cellWidth * static_cast<int>(map.glyphs.size()), cellHeight);
    int inkHeight = inkBottom - inkTop + 1;
    int firstRow = (cellHeight - below - inkHeight) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Mask ink = trimMask(lines[i]);
        Canvas glyph = composeLettering(ink, style);
        // Each glyph is drawn into its own cell first, so nothing of it reaches a neighbour.
        Canvas cell(cellWidth, cellHeight);
        int left = (cellWidth - ink.getWidth()) / 2 - margin;
        int top = firstRow + (inkRows(lines[i]).first - inkTop) - margin;
        cell.drawCanvas(glyph, left, top);
        strip.drawCanvas(cell, static_cast<int>(i) * cellWidth, 0);
    }
    return out.writePng(map.path, strip);
}

}  // namespace assetgen
