/*
 * Converts text between UTF-8 and UTF-16 in single forward passes that replace malformed input and
 * carry on. Decoding UTF-8 reads a lead byte, gathers its continuation bytes and checks the
 * resulting value before writing it; the other direction joins surrogate pairs first.
 */
#include "engine/platform/Utf16.h"

#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = kReplacementCharacter;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Values from 0x10000 up become a surrogate pair. For U+1F600 the remainder is 0xF600: its upper
// bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input, since no sequence gives more units than it has bytes.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto lead = static_cast<unsigned char>(in[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t extra;
        char32_t cp;
        // The smallest value that needs this sequence length. C0 80 decodes to 0, below 0x80, and
        // is rejected as overlong.
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte or a lead byte no encoding uses.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t n = 0;
        while (n < extra && i + 1 + n < in.size() && isContinuation(static_cast<unsigned char>(in[i + 1 + n]))) {
            cp = (cp << 6) | (static_cast<unsigned char>(in[i + 1 + n]) & 0x3F);
            ++n;
        }
        if (n < extra) {
            // Cut off: the bytes read so far stand for one bad character.
            out.push_back(kReplacement);
            // Skips only the bytes that belonged to the sequence. In E2 82 41, n stops at 1, i
            // moves by 2, and 41 is then read as "A".
            i += 1 + n;
            continue;
        }
        i += 1 + extra;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
        } else {
            appendUtf16(out, cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    // A single unit needs at most three bytes; a pair needs four for its two units.
    out.reserve(in.size() * 3);
    for (size_t i = 0; i < in.size(); ++i) {
        const char32_t unit = in[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            const char32_t low = in[i + 1];
            // Reverses the split in appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which
            // is U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
