#pragma once
// Reads the XML property-list format (as particle files use) into plain
// values: dict -> ValueMap, array -> ValueVector, string/date/data -> text,
// integer -> int (double when out of range), real -> double, true/false ->
// bool. The root element's one child is the result.
//
// The files are outside input: text that is not a property list, a dict key
// without a value, nesting deeper than kMaxDepth or a file larger than
// kMaxFileBytes is refused with the reason in `error`.
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

struct PropertyList {
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxFileBytes = 8u << 20;

    // False (with `error` set) when the text cannot be read.
    static bool parse(const std::string& text, Value& out, std::string& error);
    // The file through FileUtils; false when missing or unreadable.
    static bool readFile(const std::string& file, Value& out, std::string& error);
};

}  // namespace engine
