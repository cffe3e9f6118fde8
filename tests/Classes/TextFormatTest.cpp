#include <gtest/gtest.h>

#include <string>

#include "TextFormat.h"

// Localized texts are longer than frame names; none may be cut to a buffer's size.
TEST(TextFormatTest, FillsTheNumberInAtAnyLength) {
    const std::string longText(300, 'x');
    const struct {
        std::string format;
        int value;
        std::string expected;
    } cases[] = {
        {"syms/s%d.png", 3, "syms/s3.png"},
        {"mission%03d", 7, "mission007"},
        {"/%d", -12, "/-12"},
        {longText + " %d", 42, longText + " 42"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(c.format.c_str(), c.value), c.expected) << c.format;
    }
}
