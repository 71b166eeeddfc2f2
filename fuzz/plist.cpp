// Fuzzes the property-list reader. Besides surviving any input, a list that
// is accepted must read back the same once written out again (text escaped so
// that XML keeps every byte of it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/PropertyList.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Escapes text so that the reader gives back the same bytes. The unsigned copy matters: as a
// signed char, a byte such as 0xC3 would be negative and fall into the control branch, whereas
// here bytes above 0x20 other than the three markup signs pass through unchanged.
void writeText(const std::string& text, std::string& out) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c <= 0x20) {
            // The longest reference made here is "&#x20;", six characters and the terminator, so
            // eight bytes are enough. Spaces are written this way too, which keeps leading and
            // trailing ones out of reach of whitespace trimming.
            char ref[8];
            std::snprintf(ref, sizeof ref, "&#x%x;", c);
            out += ref;
        } else {
            out += ch;
        }
    }
}

void writeValue(const Value& v, std::string& out);

void writeDict(const ValueMap& map, std::string& out) {
    out += "<dict>";
    for (const auto& [key, value] : map) {
        out += "<key>";
        writeText(key, out);
        out += "</key>";
        writeValue(value, out);
    }
    out += "</dict>";
}

void writeValue(const Value& v, std::string& out) {
    // Holds a number with its tags. The longest real takes 24 characters and its tags 13, so 38
    // bytes with the terminator.
    char number[40];
    switch (v.getType()) {
        case Value::Type::MAP: writeDict(v.asValueMap(), out); return;
        case Value::Type::VECTOR:
            out += "<array>";
            for (const Value& item : v.asValueVector()) writeValue(item, out);
            out += "</array>";
            return;
        case Value::Type::STRING:
            out += "<string>";
            writeText(v.asString(), out);
            out += "</string>";
            return;
        case Value::Type::INTEGER:
            std::snprintf(number, sizeof number, "<integer>%d</integer>", v.asInt());
            out += number;
            return;
        case Value::Type::DOUBLE:
            // Seventeen significant digits bring a finite double back exactly: 0.1 is written as
            // 0.10000000000000001 and reads as the same value. Fewer digits could fail the
            // comparison at the end.
            std::snprintf(number, sizeof number, "<real>%.17g</real>", v.asDouble());
            out += number;
            return;
        case Value::Type::BOOLEAN: out += v.asBool() ? "<true/>" : "<false/>"; return;
        default: std::abort();  // the reader makes no other kind
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    ValueMap map;
    std::string error;
    if (!engine::readPropertyList(bytes, map, error)) {
        // A refusal must give a reason and leave no half-read entries in the map.
        if (error.empty() || !map.empty()) std::abort();
        return 0;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    writeDict(map, text);
    text += "</plist>\n";
    ValueMap again;
    if (!engine::readPropertyList(std::vector<std::uint8_t>(text.begin(), text.end()), again, error)) std::abort();
    if (again != map) std::abort();
    return 0;
}
