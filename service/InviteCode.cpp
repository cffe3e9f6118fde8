/*
 * Draws invitation codes from the kernel's random bytes by rejection sampling, and folds typed
 * codes to upper case.
 */
#include "service/InviteCode.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "service/ReplyFormat.h"

namespace reward {

namespace {

void fillRandom(std::uint8_t* bytes, std::size_t count) {
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked for, so the rest is requested until the buffer
    // is full.
    while (filled < count) {
        ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            throw std::runtime_error("getrandom failed");
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace

std::string makeInviteCode() {
    // Bytes at or above the largest multiple of the alphabet's size are thrown away, so every
    // symbol is equally likely.
    constexpr unsigned kSymbols = kCodeAlphabet.size();
    // With 31 symbols this is 256 / 31 * 31 = 248. Bytes 248 to 255 would map to remainders 0 to 7
    // and favour the first eight symbols.
    constexpr unsigned kAccepted = 256 / kSymbols * kSymbols;
    std::string code;
    std::array<std::uint8_t, 32> pool{};
    // A pool with too few accepted bytes keeps the symbols found so far and draws another 32.
    while (code.size() < kCodeLength) {
        fillRandom(pool.data(), pool.size());
        for (std::uint8_t byte : pool) {
            if (byte < kAccepted && code.size() < kCodeLength) {
                code += kCodeAlphabet[byte % kSymbols];
            }
        }
    }
    return code;
}

std::string normalizeCode(std::string_view code) {
    std::string upper(code);
    for (char& c : upper) {
        c = upperAscii(c);
    }
    return upper;
}

}  // namespace reward
