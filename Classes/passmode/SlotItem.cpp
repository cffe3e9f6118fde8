/*
 * Turns a level's target text into counted items, two numbers at a time.
 */
#include "passmode/SlotItem.h"

#include "passmode/LevelNumbers.h"

namespace passmode {

TargetList parseTargets(const char* text) {
    std::vector<int> numbers = readLevelNumberList(text);
    TargetList targets;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        engine::RefPtr<SlotItem> item(new SlotItem(numbers[i], numbers[i + 1]));
        // Gives up the reference held since construction, so the list's pointers alone keep the
        // item alive.
        item->release();
        targets.push_back(item);
    }
    return targets;
}

}  // namespace passmode
