// UTF-8 <-> UTF-16 for text that crosses into Java.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Utf16.h"

namespace {

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellFormedTextConvertsBothWays) {
    // The NUL row passes explicit lengths, or both strings would end after "a". For the pair,
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    const std::vector<RoundTrip> cases = {
        {"empty", "", u""},
        {"ascii", "abc 123", u"abc 123"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"mixed", "x\xE7\x8E\xA9\xF0\x9F\x98\x80y", u"x\u73A9\xD83D\xDE00y"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(engine::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters) {
    // A malformed sequence yields one U+FFFD, not one per byte: the three bytes F0 9F 98 give one,
    // the two encoded halves give two. Literals are split before a hex digit because \x would
    // otherwise swallow it.
    const std::vector<RoundTrip> cases = {
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"cut-off four bytes", "\xF0\x9F\x98", u"\uFFFD"},
        {"cut-off then ascii", "\xE4\xB8" "A", u"\uFFFDA"},
        {"overlong NUL (modified UTF-8)", "\xC0\x80", u"\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
        {"encoded surrogate half", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"unused lead byte", "\xFF" "a", u"\uFFFDa"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16);
    }
}

// EF BF BD is U+FFFD in UTF-8. Only this direction is checked, since the replacement no longer
// tells which surrogate stood there. Order matters: a low half before a high one makes two
// replacements, not a pair.
TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    const std::vector<RoundTrip> cases = {
        {"lone high at end", "a\xEF\xBF\xBD", u"a\xD83D"},
        {"lone low", "\xEF\xBF\xBD" "b", u"\xDE00" "b"},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"},
        {"high before ascii", "\xEF\xBF\xBDx", u"\xD83Dx"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
