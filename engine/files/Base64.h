#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The base64 alphabet (A-Z a-z 0-9 + /): the value 0 to 63 of one digit, or -1 for any other
// character ('=' padding and white space included). Pure and callable from any thread.
int base64Digit(char c);

// Standard base64, the one set of rules of every reader of base64 text (property-list data,
// map tile data, embedded particle pictures). White space anywhere is skipped. The last group
// may be padded with '=' to four characters or left short; padding needs at least two digits
// before it, completes its group exactly, and only white space may follow it. A lone digit in
// the last group, any other character or a bad padding make it false with `out` empty. Pure and
// callable from any thread.
bool decodeBase64(const char* text, std::size_t length, std::vector<std::uint8_t>& out);

}  // namespace engine
