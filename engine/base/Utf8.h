#pragma once

#include <cstddef>
#include <string>

namespace engine::utf8 {

// UTF-8 helpers for text the labels, the edit box, the Java side and the tools handle. Malformed
// bytes never stop a decode: each one becomes U+FFFD, so text from a file or a keyboard is always
// drawable. Stateless, callable from any thread.

std::u32string decode(const std::string& text);
std::string encode(char32_t codePoint);

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::string truncateToBytes(const std::string& text, std::size_t maxBytes);

// Han, kana, hangul or CJK punctuation: text the Latin fonts cannot show.
bool isCjk(char32_t codePoint);
bool containsCjk(const std::string& text);

}  // namespace engine::utf8
