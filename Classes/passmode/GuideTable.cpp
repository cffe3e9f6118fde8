/*
 * Keeps the tutorial steps as comma-separated texts in a table with one entry per level and turns
 * a single text into a `GuideStep` when asked. `guideStep` checks its arguments, takes the text
 * from the table, which is built on first use, and passes it to `parseGuideStep`. A level without
 * a row has only null slots, so it answers no step, just as an index past a guide's end does.
 */
#include "passmode/GuideTable.h"

#include <utility>

#include "passmode/LevelNumbers.h"

namespace passmode {

namespace {

constexpr int kStepNumbers = 11;

GuideTable makeGuides() {
    // The braces null every slot; `guideStep` relies on that to tell a missing step from a text.
    GuideTable table{};
    const std::pair<int, GuideEntry> rows[] = {
        {1, {"1,3,5,1,1,3,5,2,1,1,1", "1,2,3,1,1,2,3,1,2,2,0", "0,0,0,0,0,0,0,0,0,3,0"}},
        {2, {"1,4,5,1,1,4,5,2,3,4,1", "1,4,4,1,1,4,4,2,1,5,1"}},
        {3, {"1,2,3,1,1,2,3,3,3,6,0", "1,2,2,1,1,2,2,3,1,7,0"}},
        {4, {"1,3,3,1,1,3,3,2,5,8,0", "1,3,2,1,1,3,2,2,1,9,0"}},
        {6, {"1,3,6,1,1,3,6,3,1,10,1"}},
        {8, {"2,104,56,1,2,44,56,60,60,11,0", "1,1,3,1,1,1,3,1,1,12,0"}},
        {9, {"1,5,3,1,1,5,3,1,5,13,0"}},
        {12, {"2,164,56,1,2,104,56,60,60,14,0", "1,3,4,2,1,3,4,1,1,15,0"}},
        {16, {"2,220,56,1,2,160,56,60,60,16,0", "1,6,3,2,1,6,3,1,1,17,0"}},
        {21, {"1,3,4,1,1,3,4,1,2,18,1"}},
        {23, {"2,278,56,1,2,218,56,60,60,19,0", "1,1,3,2,1,1,3,1,1,20,0"}},
        {41, {"0,0,0,0,0,0,0,0,0,21,0"}},
        {61, {"0,0,0,0,0,0,0,0,0,22,0"}},
        {81, {"0,0,0,0,0,0,0,0,0,23,0"}},
        {101, {"0,0,0,0,0,0,0,0,0,24,0"}},
        {121, {"0,0,0,0,0,0,0,0,0,25,0"}},
        {141, {"0,0,0,0,0,0,0,0,0,26,0"}},
        {161, {"0,0,0,0,0,0,0,0,0,27,0"}},
        {181, {"0,0,0,0,0,0,0,0,0,28,0"}},
        {1001, {"0,0,0,0,0,0,0,0,0,1001,0"}},
        {1002, {"0,0,0,0,0,0,0,0,0,1002,0"}},
        {1003, {"0,0,0,0,0,0,0,0,0,1003,0"}},
        {1004, {"0,0,0,0,0,0,0,0,0,1004,0"}},
    };
    for (const auto& [level, entry] : rows) {
        // Level 1 goes to slot 0 and level 1004 to slot 1003. The index is not checked, so a new
        // row's level must lie in 1 … `kGuideLevels`.
        table[static_cast<std::size_t>(level - 1)] = entry;
    }
    return table;
}

}  // namespace

const GuideTable& guides() {
    static const GuideTable kTable = makeGuides();
    return kTable;
}

std::optional<GuideStep> parseGuideStep(const char* text) {
    const std::vector<int> numbers = readLevelNumberList(text);
    // This check keeps the indexing below in range; numbers after the eleventh are ignored.
    if (numbers.size() < kStepNumbers) {
        return std::nullopt;
    }
    GuideStep step;
    // The pointers stand in the order of the text. "1,4,5,1,1,4,5,2,3,4,1" gives a hand on cell
    // (4, 5), advance mode 1, a hole of 2 × 3 cells from (4, 5), tip 4 and bubble place 1.
    int* fields[kStepNumbers] = {&step.handMode,   &step.handX, &step.handY,      &step.advanceMode,
                                 &step.holeMode,   &step.holeX, &step.holeY,      &step.holeWidth,
                                 &step.holeHeight, &step.tip,   &step.bubblePlace};
    for (int k = 0; k < kStepNumbers; ++k) {
        *fields[k] = numbers[static_cast<std::size_t>(k)];
    }
    return step;
}

std::optional<GuideStep> guideStep(int level, int index) {
    if (level < 1 || level > kGuideLevels || index < 0 || index >= kGuideSteps) {
        return std::nullopt;
    }
    const char* text =
        guides()[static_cast<std::size_t>(level - 1)][static_cast<std::size_t>(index)];
    return text != nullptr ? parseGuideStep(text) : std::nullopt;
}

}  // namespace passmode
