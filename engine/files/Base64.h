#pragma once

namespace engine {

// The base64 alphabet (A-Z a-z 0-9 + /), shared by every reader of base64 text: the value 0 to
// 63 of one digit, or -1 for any other character ('=' padding and white space included). Pure
// and callable from any thread.
int base64Digit(char c);

}  // namespace engine
