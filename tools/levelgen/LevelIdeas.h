#pragma once

// The order in which the levels bring in what the game has, one idea at a time, each first in
// an easy level: the ideas the tutorial's tips announce come at the levels their tips are shown
// on (candies and targets, the thunder, bomb and colour pieces, layered blocks, fruits, locks),
// the others after them, a few levels apart.
namespace levelgen {

enum class Idea {
    Candies,       // groups and a colour target
    ThunderPiece,  // a group of five or more
    BombPiece,     // eight or more
    ColourPiece,   // ten or more
    Blocks,        // layered blocks, counted by their target
    Fruits,        // fruits brought down to exits
    Locks,         // locked candies
    FiveColours,   // a fifth candy colour
    Cakes,         // cakes beside groups
    Donuts,        // donuts
    Bread,         // bread blocks in the way
    Spreading,     // the blocker that takes a candy after each move
    Sleeping,      // sleeping candies, and arrivals asleep
    Segments,      // columns split in two, each with its own producer
    DryColumns,    // columns without a producer, filled by slides
    SixColours,    // a sixth candy colour
};

// The level an idea is first met in.
int introducedAt(Idea idea);
// Whether the level is the first of its idea (or one of the very first levels).
bool isIntroduction(int level);
// Whether the idea is known by the time of the level.
bool isKnown(Idea idea, int level);
// The idea a level brings in, when it is an introduction.
bool introducedIn(int level, Idea& idea);

// The share of plays the balancing bot's search player should win: high for the first levels
// and for each level that brings in something new, then a sawtooth that slowly gets harder, a
// hard level every fifth and an easier one after it.
double intendedWinRate(int level);
// Whether the level is one of the sawtooth's hard ones.
bool isHardLevel(int level);

}  // namespace levelgen
