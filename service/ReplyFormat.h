#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// What the game and its web service agree on about the service's replies: the shape of an
// invitation code, the largest payment a redemption can carry and the plain decimal numbers the
// replies are written in. Header only, so the game reads replies by the same rules the service
// writes them.
namespace reward {

// Upper-case letters and digits without the look-alikes 0/O, 1/I/L, so a code read aloud or
// copied by hand comes out right.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeLength = 8;

// The most coins one redemption may pay; the service refuses to start with a larger payment.
inline constexpr std::int64_t kMaxPayment = 1000;

// Check-in times the game takes for real: 2001-09-09 to 2286-11-20 (ten decimal digits).
inline constexpr std::int64_t kEarliestTime = 1000000000;
inline constexpr std::int64_t kLatestTime = 9999999999;

inline char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `text` is a code in either letter case.
inline bool isCodeShape(std::string_view text) {
    if (text.size() != kCodeLength) {
        return false;
    }
    for (char c : text) {
        if (kCodeAlphabet.find(upperAscii(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// `text` as a number if it is nothing but an optional '-' and 1 to 18 decimal digits.
inline std::optional<std::int64_t> parsePlainDecimal(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace reward
