/*
 * Answers questions about the level order from one table of ideas and their first levels, and
 * derives difficulty from it. Hard levels and win rates both ask whether a level is an
 * introduction, so moving an idea in the table also changes the targets balancing aims at.
 */
#include "tools/levelgen/LevelIdeas.h"

#include <iterator>

namespace levelgen {

namespace {

struct Introduction {
    Idea idea;
    int level;
};

// Levels 1 to 21 follow the tutorial's tips; the rest come every five levels or so.
constexpr Introduction kIntroductions[] = {
    {Idea::Candies, 1},   {Idea::ThunderPiece, 2}, {Idea::BombPiece, 3},    {Idea::ColourPiece, 4},
    {Idea::Blocks, 6},    {Idea::Fruits, 9},       {Idea::FiveColours, 14}, {Idea::Locks, 21},
    {Idea::Cakes, 26},    {Idea::Donuts, 31},      {Idea::Bread, 36},       {Idea::Spreading, 42},
    {Idea::Sleeping, 47}, {Idea::Segments, 52},    {Idea::DryColumns, 57},  {Idea::SixColours, 76},
};

constexpr int kFirstLevels = 5;
constexpr int kHardEvery = 5;
constexpr int kLastLevel = 200;

}  // namespace

int introducedAt(Idea idea) {
    for (const Introduction& introduction : kIntroductions) {
        if (introduction.idea == idea) {
            return introduction.level;
        }
    }
    // An idea missing from the table lands past the last level, so isKnown stays false for it
    // through level 200.
    return kLastLevel + 1;
}

bool introducedIn(int level, Idea& idea) {
    for (const Introduction& introduction : kIntroductions) {
        if (introduction.level == level) {
            // Written only on a match; otherwise the caller's value stays as it was.
            idea = introduction.idea;
            return true;
        }
    }
    return false;
}

bool isIntroduction(int level) {
    Idea idea = Idea::Candies;
    // The first test is what covers level 5, which has no idea in the table.
    return level <= kFirstLevels || introducedIn(level, idea);
}

bool isKnown(Idea idea, int level) {
    return introducedAt(idea) <= level;
}

bool isHardLevel(int level) {
    return level > 2 * kHardEvery && level % kHardEvery == 0 && !isIntroduction(level);
}

double intendedWinRate(int level) {
    if (isIntroduction(level) || level <= 2 * kHardEvery) {
        return 0.95;
    }
    // Runs from 0 at level 10 to 1 at level 200; at level 105 it is 0.5, giving a hard level 0.25.
    const double ramp = (level - 2 * kHardEvery) / double(kLastLevel - 2 * kHardEvery);
    if (isHardLevel(level)) {
        return 0.35 - 0.2 * ramp;
    }
    const double normal = 0.88 - 0.23 * ramp;
    return level % kHardEvery == 1 ? normal + 0.07 : normal;
}

}  // namespace levelgen
