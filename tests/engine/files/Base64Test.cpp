#include <gtest/gtest.h>

#include <string>

#include "engine/files/Base64.h"

namespace {

TEST(Base64Test, EachAlphabetCharacterHasItsPlaceAndEveryOtherByteNone) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const std::size_t place = alphabet.find(c);
        const int expected = place == std::string::npos ? -1 : static_cast<int>(place);
        EXPECT_EQ(engine::base64Digit(c), expected) << "byte " << byte;
    }
}

}  // namespace
