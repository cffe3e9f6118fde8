/*
 * Draws the report's chart into a pixel buffer in memory and hands it to the PNG writer at the
 * end. Everything, digits included, comes down to filled rectangles, and later ones cover earlier
 * ones, so the order of drawing matters: grid, then each level's bar, then its marks. Each level
 * takes one column by its position in the list, not by its number. Coordinates start at the top
 * left with y growing downwards, so bars are measured up from their base line.
 */
#include "tools/levelbot/ReportPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/image/PngWriter.h"

namespace levelbot {

namespace {

struct Colour {
    std::uint8_t r, g, b;
};

constexpr Colour kBackground{255, 255, 255};
constexpr Colour kGrid{220, 220, 220};
constexpr Colour kAxis{90, 90, 90};
constexpr Colour kSearch{70, 120, 200};
constexpr Colour kGreedy{230, 120, 30};
constexpr Colour kHardest{200, 40, 40};
// Indexed by stars − 1, so the first entry is the colour for one star.
constexpr std::array<Colour, 3> kStars{{{205, 150, 100}, {170, 175, 185}, {240, 190, 30}}};

constexpr int kLeft = 34;
// Bars are drawn kColumn − 1 wide, which leaves one pixel between neighbouring levels.
constexpr int kColumn = 5;
constexpr int kTop = 10;
constexpr int kRateHeight = 200;
constexpr int kMarkGap = 6;
// The three gaps are a blank, the hardest mark and another blank: the rates end at 210, the mark
// fills 216 to 221 and the stars begin at 228.
constexpr int kStarsTop = kTop + kRateHeight + 3 * kMarkGap;
constexpr int kStarsHeight = 80;
constexpr int kBottom = 24;

// Digits 3 wide and 5 high, a row of bits each.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{{7, 5, 5, 5, 7},
                                                               {2, 6, 2, 2, 7},
                                                               {7, 1, 7, 4, 7},
                                                               {7, 1, 7, 1, 7},
                                                               {5, 5, 7, 1, 1},
                                                               {7, 4, 7, 1, 7},
                                                               {7, 4, 7, 5, 7},
                                                               {7, 1, 1, 1, 1},
                                                               {7, 5, 7, 5, 7},
                                                               {7, 5, 7, 1, 7}}};

class Canvas {
public:
    Canvas(int width, int height)
        : width(width), height(height), pixels(static_cast<std::size_t>(width * height * 4), 255) {}

    // Clips to the canvas, so a rectangle may stick out over an edge; a width or height of zero
    // draws nothing, as for a bar at 0 %.
    void fill(int x0, int y0, int w, int h, Colour colour) {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                std::uint8_t* p =
                    &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x)) *
                            4];
                p[0] = colour.r;
                p[1] = colour.g;
                p[2] = colour.b;
                p[3] = 255;
            }
        }
    }

    // A number in the little digits, scaled by 2, its right edge at x.
    void number(int value, int right, int top, Colour colour) {
        // The value must not be negative, since kDigits has no entry for a minus sign.
        const std::string text = std::to_string(value);
        // A digit takes 6 pixels and a gap of 2, and the last gap is dropped: 100 with its right
        // edge at 30 starts at 8, and its last digit fills 24 to 29.
        int x = right - static_cast<int>(text.size()) * 8 + 2;
        for (char c : text) {
            const auto& rows = kDigits[static_cast<std::size_t>(c - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int bit = 0; bit < 3; ++bit) {
                    // The highest of the three bits is the left column, so a row of 1 sets just
                    // the right one.
                    if (rows[static_cast<std::size_t>(row)] & (4 >> bit)) {
                        fill(x + bit * 2, top + row * 2, 2, 2, colour);
                    }
                }
            }
            x += 8;
        }
    }

    bool write(const std::string& path) const {
        return engine::PngWriter::writeFile(path, pixels.data(), width, height);
    }

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

}  // namespace

bool writeReportPicture(const std::string& path, const std::vector<LevelSummary>& levels) {
    // Room for at least one column, so an empty list still gives a picture with grid and axes.
    const int count = std::max(1, static_cast<int>(levels.size()));
    const int width = kLeft + count * kColumn + 10;
    const int height = kStarsTop + kStarsHeight + kBottom;
    Canvas canvas(width, height);
    canvas.fill(0, 0, width, height, kBackground);
    for (int percent = 0; percent <= 100; percent += 25) {
        // 25 % lies 50 pixels above the base line, at y 160. The label starts 5 higher, which
        // centres its 10 pixel digits on the line.
        const int y = kTop + kRateHeight - percent * kRateHeight / 100;
        canvas.fill(kLeft, y, count * kColumn, 1, kGrid);
        canvas.number(percent, kLeft - 4, y - 5, kAxis);
    }
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const LevelSummary& level = levels[static_cast<std::size_t>(i)];
        const int x = kLeft + i * kColumn;
        const PlayerSummary& search = level.players[static_cast<std::size_t>(PlayerKind::Search)];
        const PlayerSummary& greedy = level.players[static_cast<std::size_t>(PlayerKind::Greedy)];
        const int bar = static_cast<int>(search.winRate * kRateHeight + 0.5);
        canvas.fill(x, kTop + kRateHeight - bar, kColumn - 1, bar, kSearch);
        // Drawn after the bar so it stays visible on top; without plays there is no mark, which
        // would otherwise read as a rate of 0 %.
        if (greedy.plays > 0) {
            const int y = kTop + kRateHeight - static_cast<int>(greedy.winRate * kRateHeight + 0.5);
            canvas.fill(x, y - 1, kColumn - 1, 3, kGreedy);
        }
        if (level.hardestTenth) {
            canvas.fill(x, kTop + kRateHeight + kMarkGap, kColumn - 1, kMarkGap, kHardest);
        }
        // Stacked from the bottom: three stars, then two, then one.
        int y = kStarsTop + kStarsHeight;
        // The check on plays also keeps the division below from dividing by zero.
        for (int stars = 3; stars >= 1 && search.plays > 0; --stars) {
            // Rounds down, so a stack never outgrows its 80 pixels: 7 of 30 plays give 18. Losses
            // are not drawn and show as the empty space above.
            const int h =
                search.stars[static_cast<std::size_t>(stars)] * kStarsHeight / search.plays;
            y -= h;
            canvas.fill(x, y, kColumn - 1, h, kStars[static_cast<std::size_t>(stars - 1)]);
        }
        if (level.level % 20 == 0) {
            canvas.fill(x + kColumn / 2, kStarsTop + kStarsHeight + 2, 1, 4, kAxis);
            // The right edge lies 8 past the tick, which roughly centres a two-digit number under
            // it.
            canvas.number(level.level, x + kColumn / 2 + 8, kStarsTop + kStarsHeight + 8, kAxis);
        }
    }
    // One pixel longer than the rate area, so the axis reaches the 0 % line.
    canvas.fill(kLeft - 1, kTop, 1, kRateHeight + 1, kAxis);
    canvas.fill(kLeft - 1, kStarsTop, 1, kStarsHeight + 1, kAxis);
    return canvas.write(path);
}

}  // namespace levelbot
