/*
 * Parses the integers and comma-separated integer lists of the level files without failing: odd
 * text yields 0 and huge values saturate.
 */
#include "passmode/LevelNumbers.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace passmode {

int readLevelNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    while (std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // One past INT_MAX, so that a negated value can still reach INT_MIN. Capping after each digit
    // also keeps the multiplication by ten within long long.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        value = std::min(value * 10 + (*text - '0'), kLimit);
    }
    if (negative) {
        return static_cast<int>(-value);
    }
    return static_cast<int>(std::min<long long>(value, INT_MAX));
}

std::vector<int> readLevelNumberList(const char* text) {
    std::vector<int> numbers;
    if (text == nullptr) {
        return numbers;
    }
    // The increment steps over the comma just found, so "1,,2" gives 1, 0, 2 and an empty string
    // gives a single 0.
    for (const char* item = text;; ++item) {
        numbers.push_back(readLevelNumber(item));
        while (*item != ',' && *item != '\0') {
            ++item;
        }
        if (*item == '\0') {
            return numbers;
        }
    }
}

}  // namespace passmode
