#pragma once
// Hex helpers for the codec tests: byte strings are written as hex text,
// spaces allowed, so that expected encodings read like a wire dump.
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes hex(const std::string& text) {
    Bytes out;
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (v < 0 || v > 15) throw std::invalid_argument("bad hex: " + text);
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd hex: " + text);
    return out;
}

inline std::string toHex(const std::uint8_t* data, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

inline std::string toHex(const Bytes& b) { return toHex(b.data(), b.size()); }

// Normalises expected hex text (drops spaces, lower case) for comparison.
inline std::string norm(const std::string& text) { return toHex(hex(text)); }

}  // namespace nettest
