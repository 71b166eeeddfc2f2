/*
 * Checks conversion between UTF-8 bytes and UTF-32 text in both directions. Neither direction
 * fails on bad input: what cannot be converted becomes the replacement character.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

using engine::utf32ToUtf8;
using engine::utf8ToUtf32;

TEST(Utf8, DecodesWellFormedAndReplacesEachBadByte) {
    const char32_t R = engine::kReplacementCharacter;
    // Each bad byte gives its own replacement, so a cut-off three-byte sequence of two bytes gives
    // two, and decoding resumes at the next byte. Literals such as "\x80" "b" are split because
    // the hex escape would swallow the b.
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "Ab 9", U"Ab 9"},
        {"chinese", "温馨提示！", U"温馨提示！"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"truncated before ascii", "\xE6\xB8" "A", {R, R, U'A'}},
        {"overlong lead", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF" "x", {R, U'x'}},
        {"truncated at end", "x\xF0\x9F", {U'x', R, R}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf32(c.bytes), c.expected) << c.name;
    }
}

TEST(Utf8, EncodesAndRoundTrips) {
    // One character for each encoded length, from one byte to four.
    const std::u32string text = U"a\u00E9温\U0001F600";
    EXPECT_EQ(utf32ToUtf8(text), "a\xC3\xA9\xE6\xB8\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8ToUtf32(utf32ToUtf8(text)), text);
    // Unencodable values come out as U+FFFD.
    EXPECT_EQ(utf32ToUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
