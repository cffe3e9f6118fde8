/*
 * Checks the base64 reader at two levels: the value of a single character, over all 256 bytes, and
 * the decoding of whole texts, with a table of valid and broken input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/Base64.h"

namespace {

TEST(Base64Test, EachAlphabetCharacterHasItsPlaceAndEveryOtherByteNone) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int byte = 0; byte < 256; ++byte) {
        // On platforms where char is signed, bytes from 128 up turn negative here, so the lookup
        // has to cope with negative characters too.
        const char c = static_cast<char>(byte);
        const std::size_t place = alphabet.find(c);
        const int expected = place == std::string::npos ? -1 : static_cast<int>(place);
        EXPECT_EQ(engine::base64Digit(c), expected) << "byte " << byte;
    }
}

// The one set of rules of every base64 reader: padding only completes the last group, after at
// least two digits, and nothing but white space may follow it.
TEST(Base64Test, DecodesStandardTextAndHoldsToThePaddingRules) {
    // Two digits carry 12 bits, enough for one byte, and three carry 18, enough for two. So "TQ"
    // and "TWE" decode even without padding, while a lone "T" has 6 bits and fails.
    const struct {
        const char* text;
        bool valid;
        const char* bytes;
    } cases[] = {
        {"", true, ""},
        {"TWFu", true, "Man"},
        {"TWE=", true, "Ma"},
        {"TQ==", true, "M"},
        {"TWE", true, "Ma"},
        {"TQ", true, "M"},
        {"TW\n Fu\r\n\tTWE=\n", true, "ManMa"},
        {"TQ = =", true, "M"},
        {"T", false, ""},
        {"TWFuT", false, ""},
        {"TQ=", false, ""},
        {"TQ===", false, ""},
        {"TWE==", false, ""},
        {"T===", false, ""},
        {"TWFu=", false, ""},
        {"=TQ==", false, ""},
        {"TQ==TQ==", false, ""},
        {"TQ==x", false, ""},
        {"TW=u", false, ""},
        {"TWFu!", false, ""},
        {"TW-u", false, ""},
    };
    for (const auto& c : cases) {
        // Starts with a stray byte to show that decoding replaces the old contents, and that a
        // failure leaves the vector empty.
        std::vector<std::uint8_t> out{42};
        const std::string text = c.text;
        EXPECT_EQ(engine::decodeBase64(text.data(), text.size(), out), c.valid) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
}

}  // namespace
