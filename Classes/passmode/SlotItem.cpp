#include "passmode/SlotItem.h"

#include <cstdlib>
#include <string>

namespace passmode {

std::vector<int> parseNumberList(const char* text) {
    std::vector<int> numbers;
    if (text == nullptr || *text == '\0') {
        return numbers;
    }
    std::string rest(text);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t comma = rest.find(',', start);
        std::string item =
            rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        numbers.push_back(std::atoi(item.c_str()));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return numbers;
}

TargetList parseTargets(const char* text) {
    std::vector<int> numbers = parseNumberList(text);
    TargetList targets;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        engine::RefPtr<SlotItem> item(new SlotItem(numbers[i], numbers[i + 1]));
        item->release();
        targets.push_back(item);
    }
    return targets;
}

}  // namespace passmode
