#pragma once
// UTF-8 to code points and back. Bad input never fails: every byte that does
// not start a well-formed sequence becomes one U+FFFD.
#include <string>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(const std::u32string& text);
// Appends one code point (U+FFFD for surrogates and values past U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
