/*
 * Parses and prints numbers with std::from_chars and std::to_chars, which ignore the locale. Both
 * strict parsers strip blanks and one plus sign, then demand that the conversion consume
 * everything left; parseIntOrTruncatedText tries the int parser first and falls back on the double
 * one. Failure is an empty optional, so callers pick their own default.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading '+'; a single one is allowed here.
std::string_view dropPlus(std::string_view s) {
    // Testing the second character leaves "+-5" and "++5" whole, so from_chars rejects them at the
    // plus.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

}  // namespace

std::optional<int> parseIntText(std::string_view text) {
    std::string_view s = dropPlus(trim(text));
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // The end test refuses trailing text: "12px" converts to 12 but stops at the p.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> parseDoubleText(std::string_view text) {
    std::string_view s = dropPlus(trim(text));
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> parseIntOrTruncatedText(std::string_view text) {
    if (auto i = parseIntText(text)) return i;
    auto d = parseDoubleText(text);
    if (!d) return std::nullopt;
    double t = std::trunc(*d);
    // Outside these bounds the cast below would be undefined. Truncating first lets "2147483647.9"
    // through as 2147483647.
    if (t < static_cast<double>(std::numeric_limits<int>::min()) ||
        t > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(t);
}

std::string formatFloatText(float v) {
    char buf[64];
    // to_chars writes no terminator, so the string is built from the pointer pair.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string formatDoubleText(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace engine
