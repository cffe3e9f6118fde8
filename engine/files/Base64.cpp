/*
 * Decodes base64 in one pass: digits collect six bits at a time in a group, and four of them yield
 * three bytes. A shorter last group is handled after the loop. Failures leave through one helper
 * that empties the output, so a caller never sees partial data.
 */
#include "engine/files/Base64.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool refuse(std::vector<std::uint8_t>& out) {
    out.clear();
    return false;
}

}  // namespace

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool decodeBase64(const char* text, std::size_t length, std::vector<std::uint8_t>& out) {
    out.clear();
    out.reserve(length / 4 * 3);
    std::uint32_t group = 0;
    int digits = 0;
    int padding = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            // Padding only completes the last group: at most two, after at least two digits.
            if (digits < 2 || ++padding > 4 - digits) {
                return refuse(out);
            }
            continue;
        }
        const int digit = base64Digit(c);
        if (digit < 0 || padding > 0) {
            return refuse(out);
        }
        // "TWFu" has the digits 19, 22, 5 and 46, which make 0x4D616E, the bytes of "Man".
        group = (group << 6) | static_cast<std::uint32_t>(digit);
        if (++digits == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            digits = 0;
        }
    }
    // A lone digit carries six bits, too few for a byte.
    if ((padding > 0 && digits + padding != 4) || digits == 1) {
        return refuse(out);
    }
    // A last group of two or three digits carries one or two bytes.
    if (digits >= 2) {
        // Moves the digits to where a full group would have them: "TQ" gives 0x4D0, shifted by 12
        // to 0x4D0000, so the top byte is 0x4D. Bits left below the last whole byte are dropped.
        group <<= 6 * (4 - digits);
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (digits == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 8));
        }
    }
    return true;
}

}  // namespace engine
