#pragma once

#include <algorithm>
#include <string>

namespace testsupport {

// How many lines a captured stream holds: each logged error ends in one line feed.
inline int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace testsupport
