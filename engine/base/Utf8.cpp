/*
 * Turns UTF-8 bytes into code points and back. Decoding, truncating and the CJK search all walk
 * their text through one decoder that reports how many bytes it used, so they agree on where a
 * character ends and on how a malformed byte counts. Nothing is kept between calls.
 */
#include "engine/base/Utf8.h"

namespace engine::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; leads
    // above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Decodes the character at `at`; answers the bytes it used (at least 1).
std::size_t decodeOne(const std::string& text, std::size_t at, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    // A sequence cut off by the end of the text stops here too, which keeps the reads in the loop
    // below within range.
    if (length == 0 || at + length > text.size()) {
        out = kReplacement;
        return 1;
    }
    if (length == 1) {
        out = lead;
        return 1;
    }
    // The mask keeps the lead's payload bits. For E4 BD A0 the length is 3 and the mask 0x0F, so
    // the value goes 0x4, 0x13D, 0x4F60.
    char32_t value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            out = kReplacement;
            return 1;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: E0 80 80 decodes to 0, below the 0x800 a three-byte form
    // must reach. Only its lead is used up, so the two bytes after it become replacements of their
    // own.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        out = kReplacement;
        return 1;
    }
    out = value;
    return length;
}

}  // namespace

std::u32string decode(const std::string& text) {
    std::u32string result;
    // A character takes at least one byte, so the byte count is an upper bound.
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        at += decodeOne(text, at, codePoint);
        result.push_back(codePoint);
    }
    return result;
}

std::string encode(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string truncateToBytes(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t end = 0;
    while (end < text.size()) {
        char32_t ignored = 0;
        const std::size_t next = end + decodeOne(text, end, ignored);
        // Cutting "aé" to 2 bytes keeps "a": the second character would end at byte 3.
        if (next > maxBytes) {
            break;
        }
        end = next;
    }
    return text.substr(0, end);
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);  // rare Han
}

bool containsCjk(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        at += decodeOne(text, at, codePoint);
        // U+FFFD lies outside the CJK ranges, so malformed bytes never count as a match.
        if (isCjk(codePoint)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine::utf8
