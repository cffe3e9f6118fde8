/*
 * Formats in two passes, the first measuring the text and the second writing it.
 */
#include "TextFormat.h"

#include <cstdio>

std::string formatted(const char* format, int value) {
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) {
        return std::string();
    }
    // One more for the closing zero: "/%d" with 12 measures 3 and needs 4.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}
