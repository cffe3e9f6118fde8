#include "tools/levelgen/LevelDesign.h"

#include <algorithm>
#include <random>
#include <vector>

#include "tools/levelgen/LevelFiles.h"
#include "tools/levelgen/LevelIdeas.h"
#include "tools/levelgen/LevelShapes.h"
#include "tools/levelgen/TutorialLevels.h"

namespace levelgen {

namespace {

namespace tiles = passmode::maptiles;
namespace types = passmode::piecetypes;

constexpr int kLastLevel = 200;
// The levels the greedy player must win often keep their obstacles simple.
constexpr int kFirstLevels = 20;

// A small, portable random source: the same numbers for a level on every machine.
class Dice {
public:
    explicit Dice(int level) : engine(static_cast<std::uint32_t>(level) * 2654435761u + 17u) {}
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine;
};

// The obstacle ideas a level can be built around, once known.
constexpr Idea kThemes[] = {Idea::Blocks,   Idea::Fruits,    Idea::Locks,     Idea::Cakes,
                            Idea::Donuts,   Idea::Bread,     Idea::Spreading, Idea::Sleeping,
                            Idea::Segments, Idea::DryColumns};

class Designer {
public:
    explicit Designer(int level) : dice(level), progress(level / double(kLastLevel)) {
        design.level = level;
        hard = isHardLevel(level);
    }

    LevelDesign run() {
        const int level = design.level;
        Idea introduced = Idea::Candies;
        const bool introduction = introducedIn(level, introduced);
        cutShape(design, level <= 5     ? 0
                         : introduction ? dice.below(kGentleShapes)
                                        : dice.below(shapeCount()));
        std::vector<Idea> themes = introduction ? std::vector<Idea>{introduced} : pickThemes();
        fruits = contains(themes, Idea::Fruits);
        chooseColours(introduction ? introduced : Idea::Candies, themes);
        markColumns(fruits, contains(themes, Idea::Segments), contains(themes, Idea::DryColumns));
        for (Idea theme : themes) {
            build(theme, introduction);
        }
        const bool onlyCandies = design.targets.empty();
        addColourTargets(onlyCandies && level > 1 ? 2 : 1, introduction);
        design.moves = std::min(
            45, 16 + static_cast<int>(design.targets.size()) * 4 + static_cast<int>(progress * 8));
        design.oneStar = design.moves * 300;
        design.twoStar = design.oneStar * 2;
        design.threeStar = design.oneStar * 3;
        return design;
    }

private:
    static bool contains(const std::vector<Idea>& ideas, Idea idea) {
        return std::find(ideas.begin(), ideas.end(), idea) != ideas.end();
    }

    // Counts grow along the levels and are a third larger on the hard ones.
    int scaled(int first, int last) const {
        const double value = first + (last - first) * progress;
        return static_cast<int>(hard ? value * 1.3 : value);
    }

    std::vector<Idea> pickThemes() {
        std::vector<Idea> known;
        for (Idea idea : kThemes) {
            if (isKnown(idea, design.level)) {
                known.push_back(idea);
            }
        }
        std::vector<Idea> themes;
        if (known.empty() || dice.chance(10)) {
            return themes;
        }
        themes.push_back(
            known[static_cast<std::size_t>(dice.below(static_cast<int>(known.size())))]);
        // From the second quarter on, often a second idea beside the first.
        if (design.level > 50 && dice.chance(55)) {
            const Idea second =
                known[static_cast<std::size_t>(dice.below(static_cast<int>(known.size())))];
            const bool clash = (second == Idea::Fruits) != (themes[0] == Idea::Fruits) &&
                               (contains({second, themes[0]}, Idea::Segments) ||
                                contains({second, themes[0]}, Idea::DryColumns));
            if (second != themes[0] && !clash) {
                themes.push_back(second);
            }
        }
        return themes;
    }

    void chooseColours(Idea introduced, const std::vector<Idea>& themes) {
        const int level = design.level;
        // The first levels keep to four colours but for the one that brings in the fifth.
        const bool fiveColours = isKnown(Idea::FiveColours, level) &&
                                 (level > kFirstLevels || introduced == Idea::FiveColours);
        int colours = fiveColours ? 5 : 4;
        const bool obstacleTargets = fruits || contains(themes, Idea::Blocks);
        // A locked candy opens only in a group of its own colour and a block goes only beside
        // a group, which six colours make a matter of luck; the level after a hard one is
        // meant to be a rest.
        const bool sixColoursFit = !contains(themes, Idea::Locks) &&
                                   !contains(themes, Idea::Blocks) && !isHardLevel(level) &&
                                   !isHardLevel(level - 1);
        // The power pieces come from big groups: their first levels have three colours. So do
        // the first levels after the tutorial whose targets are fruits or blocks, which a
        // player who simply takes the biggest group would otherwise seldom reach.
        if (introduced == Idea::ThunderPiece || introduced == Idea::BombPiece ||
            introduced == Idea::ColourPiece || (obstacleTargets && level <= kFirstLevels)) {
            colours = 3;
        } else if (isKnown(Idea::SixColours, level) &&
                   (introduced == Idea::SixColours || (level % 3 == 0 && sixColoursFit))) {
            colours = 6;
        }
        // A fruit comes down only through groups under it, which more colours make rare.
        if (fruits) {
            colours = std::min(colours, 4);
        }
        for (int type = 1; type <= colours; ++type) {
            design.candyTypes.push_back(type);
        }
    }

    bool onBoard(int x, int row) const { return design.title[row][x] != 0; }

    int topRow(int x) const {
        for (int row = 0; row < kSize; ++row) {
            if (onBoard(x, row)) {
                return row;
            }
        }
        return -1;
    }

    int bottomRow(int x) const {
        for (int row = kSize - 1; row >= 0; --row) {
            if (onBoard(x, row)) {
                return row;
            }
        }
        return -1;
    }

    // A producer on each column's top board cell and a bottom on its lowest, an exit in fruit
    // levels; split columns get a bottom and a producer of their own in the middle; dry
    // columns a top that produces nothing.
    void markColumns(bool exits, bool split, bool dry) {
        for (int x = 0; x < kSize; ++x) {
            const bool dryColumn = dry && (x == 1 || x == 7);
            design.start[topRow(x)][x] = dryColumn ? tiles::kTop : tiles::kProducer;
            // Every bottom is an exit, so a fruit that slides aside still leaves at the bottom.
            const bool exit = exits;
            // A column of one cell has only its producer: it is its own lowest cell.
            if (bottomRow(x) != topRow(x)) {
                design.start[bottomRow(x)][x] = exit ? tiles::kExit : tiles::kBottom;
            }
            if (split && !exit && onBoard(x, 3) && onBoard(x, 4) && topRow(x) < 3 &&
                bottomRow(x) > 4) {
                design.start[3][x] = tiles::kBottom;
                design.start[4][x] = tiles::kProducer;
            }
        }
    }

    static bool isFruitColumn(int x) { return x == 2 || x == 6; }

    bool isFree(int x, int row) const {
        const bool fruitColumn = fruits && isFruitColumn(x);
        return onBoard(x, row) && !fruitColumn && design.block[row][x] == 0 &&
               design.ice[row][x] == 0 && design.candy[row][x] == 0 && design.start[row][x] == 0;
    }

    // A free board cell of the middle rows, and its mirror image when that is free too; false
    // when none could be found.
    bool pickCells(std::vector<std::pair<int, int>>& cells) {
        cells.clear();
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int x = dice.below(kSize);
            const int row = 2 + dice.below(kSize - 4);
            if (!isFree(x, row)) {
                continue;
            }
            cells.push_back({x, row});
            if (x != kSize - 1 - x && isFree(kSize - 1 - x, row)) {
                cells.push_back({kSize - 1 - x, row});
            }
            return true;
        }
        return false;
    }

    // Places `count` tiles on free cells, in mirrored pairs; answers how many it placed.
    template <typename Place>
    int placeMirrored(int count, Place place) {
        int placed = 0;
        std::vector<std::pair<int, int>> cells;
        while (placed < count && pickCells(cells)) {
            for (const auto& [x, row] : cells) {
                if (placed < count) {
                    place(x, row, placed++);
                }
            }
        }
        return placed;
    }

    void build(Idea theme, bool introduction) {
        switch (theme) {
            case Idea::Blocks: {
                const int most =
                    introduction || design.level <= kFirstLevels ? 1 : (progress < 0.2 ? 2 : 3);
                placeBlocks(introduction ? 4 : scaled(5, 12), most);
                break;
            }
            case Idea::Fruits:
                placeFruits(introduction ? 2 : scaled(2, 5));
                break;
            case Idea::Locks:
                placeLocks(introduction ? 4 : scaled(4, 10));
                break;
            case Idea::Cakes:
            case Idea::Donuts:
                placeCakes(theme == Idea::Cakes ? tiles::kCake : tiles::kDonut,
                           theme == Idea::Cakes ? types::kCake : types::kDonut,
                           introduction ? 2 : scaled(2, 5));
                break;
            case Idea::Bread:
                placeMirrored(introduction ? 4 : scaled(4, 10), [this](int x, int row, int) {
                    design.block[row][x] =
                        tiles::kBreadOneLayer + static_cast<std::uint32_t>(dice.below(3));
                });
                break;
            case Idea::Spreading:
                placeMirrored(
                    introduction ? 1 : (progress < 0.5 ? 1 : 2),
                    [this](int x, int row, int) { design.block[row][x] = tiles::kQklBlocker; });
                break;
            case Idea::Sleeping:
                design.stageType = 2;
                placeMirrored(introduction ? 4 : scaled(4, 8), [this](int x, int row, int) {
                    const int type = design.candyTypes[static_cast<std::size_t>(
                        dice.below(static_cast<int>(design.candyTypes.size())))];
                    design.candy[row][x] = kSleepTileFirst + static_cast<std::uint32_t>(type - 1);
                });
                break;
            default:
                // Candies, the power pieces, colours and the cell marks need nothing placed.
                break;
        }
    }

    void placeBlocks(int count, int mostLayers) {
        const int placed = placeMirrored(count, [this, mostLayers](int x, int row, int) {
            design.block[row][x] =
                tiles::kBlockOneLayer + static_cast<std::uint32_t>(dice.below(mostLayers));
        });
        if (placed > 0) {
            design.targets.push_back({types::kBlockOneLayer, 0});
        }
    }

    void placeLocks(int count) {
        const int placed = placeMirrored(
            count, [this](int x, int row, int) { design.ice[row][x] = tiles::kLock; });
        if (placed > 0) {
            design.targets.push_back({types::kLockMarker, 0});
        }
    }

    void placeCakes(std::uint32_t gid, int type, int count) {
        const int placed =
            placeMirrored(count, [this, gid](int x, int row, int) { design.block[row][x] = gid; });
        if (placed > 0) {
            design.targets.push_back({type, placed});
        }
    }

    // Fruits start under the producers of the exit columns, so they fall straight to an exit.
    void placeFruits(int count) {
        int placed[2] = {0, 0};
        // In the first levels they start half-way down, a short way from the exits.
        const int start = design.level <= kFirstLevels ? 3 : 1;
        int nextRow[2] = {topRow(2) + start, topRow(6) + start};
        const int kinds = count >= 3 ? 2 : 1;
        for (int i = 0; i < count; ++i) {
            const int side = i % 2;
            const int x = side == 0 ? 2 : 6;
            int& row = nextRow[side];
            while (row < bottomRow(x) && !onBoard(x, row)) {
                ++row;
            }
            if (row >= bottomRow(x) - 1) {
                continue;
            }
            const int kind = kinds == 1 ? 0 : side;
            design.block[row++][x] = tiles::kFruitFirst + static_cast<std::uint32_t>(kind);
            ++placed[kind];
        }
        for (int kind = 0; kind < 2; ++kind) {
            if (placed[kind] > 0) {
                design.targets.push_back({types::kFirstFruit + kind, placed[kind]});
            }
        }
    }

    void addColourTargets(int kinds, bool introduction) {
        const int colours = static_cast<int>(design.candyTypes.size());
        const int beside = static_cast<int>(design.targets.size());
        // The first levels ask for one thing at a time.
        if (beside > 0 && design.level <= kFirstLevels) {
            return;
        }
        for (int k = 0; k < kinds; ++k) {
            const int type =
                design.candyTypes[static_cast<std::size_t>((design.level + k * 2) % colours)];
            int count = introduction ? 12 + k * 4 : scaled(14, 30) + k * 4;
            // Beside other targets a colour asks for less.
            count = beside > 0 ? count * 2 / 3 : count;
            design.targets.push_back({type, count});
        }
    }

    Dice dice;
    double progress;
    bool hard = false;
    bool fruits = false;  // the fruit columns stay clear of obstacles
    LevelDesign design;
};

}  // namespace

LevelDesign designLevel(int level) {
    if (level == 0) {
        LevelDesign unused;
        unused.moves = 1;
        unused.candyTypes = {1, 2, 3, 4};
        unused.oneStar = 1;
        unused.twoStar = 2;
        unused.threeStar = 3;
        return unused;
    }
    // The guided levels are drawn by hand around their tutorial's steps.
    if (std::optional<LevelDesign> tutorial = tutorialLevel(level)) {
        return *tutorial;
    }
    return Designer(level).run();
}

}  // namespace levelgen
