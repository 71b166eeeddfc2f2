#pragma once
// UTF-8 <-> UTF-16 conversion for text that crosses into Java. Java strings are
// UTF-16; JNI's own "modified UTF-8" differs from real UTF-8 (four-byte
// characters become two three-byte halves), so text always crosses as UTF-16.
// Malformed input never fails: each bad sequence becomes U+FFFD.
#include <string>
#include <string_view>

namespace engine {

// Overlong forms, encoded surrogates, values above U+10FFFF and cut-off
// sequences each give one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
// A surrogate without its partner gives U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
