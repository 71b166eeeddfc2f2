/*
 * Turns the bytes of an XML property list into a ValueMap. readPropertyList checks the outer
 * elements, then readDict and readValue call each other down the tree and copy text and numbers
 * out of the XML document, which lives only for that call. The first fault stops the descent: the
 * error text is set where it occurs and each level above just returns false.
 */
#include "engine/scene/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

using tinyxml2::XMLElement;

bool readValue(const XMLElement* e, int depth, Value& out, std::string& error);

// Walks the children in pairs, a <key> and the element after it. `depth` is 1 for the outermost
// dict and grows by one per level, which bounds the recursion.
bool readDict(const XMLElement* dict, int depth, ValueMap& out, std::string& error) {
    if (depth > kPropertyListMaxDepth) {
        error = "nested too deeply";
        return false;
    }
    for (const XMLElement* key = dict->FirstChildElement(); key; key = key->NextSiblingElement()) {
        if (std::strcmp(key->Name(), "key") != 0) {
            error = std::string("<") + key->Name() + "> where a <key> was expected";
            return false;
        }
        const XMLElement* value = key->NextSiblingElement();
        const char* name = key->GetText();
        if (!value) {
            error = std::string("no value for the key \"") + (name ? name : "") + "\"";
            return false;
        }
        Value v;
        // Two keys in a row fail here, since <key> is not among the value elements.
        if (!readValue(value, depth + 1, v, error)) return false;
        // A repeated key overwrites the earlier value, and an empty <key> is stored under the
        // empty string.
        out[name ? name : ""] = std::move(v);
        // Moves onto the value, so that the loop's own step lands on the next key.
        key = value;
    }
    return true;
}

bool readNumber(const char* text, bool integer, Value& out) {
    if (!text) return false;
    // strtoll sets errno on overflow but does not clear it, so a leftover ERANGE would refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    if (integer) {
        const long long n = std::strtoll(text, &end, 10);
        if (end == text || errno == ERANGE) return false;
        while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
        // Only white space may follow the digits: "12 " passes, while "12px" and "1.5" do not.
        if (*end) return false;
        if (n >= INT_MIN && n <= INT_MAX) {
            out = Value(static_cast<int>(n));
        } else {
            out = Value(static_cast<double>(n));
        }
        return true;
    }
    const double d = std::strtod(text, &end);
    // Refuses "nan", "inf" and overflow such as 1e999, which strtod turns into infinity.
    if (end == text || !std::isfinite(d)) return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    if (*end) return false;
    out = Value(d);
    return true;
}

bool readValue(const XMLElement* e, int depth, Value& out, std::string& error) {
    const char* tag = e->Name();
    if (std::strcmp(tag, "dict") == 0) {
        ValueMap map;
        if (!readDict(e, depth, map, error)) return false;
        out = Value(std::move(map));
        return true;
    }
    if (std::strcmp(tag, "array") == 0) {
        // Arrays can nest without passing through readDict, so they need a depth check of their
        // own.
        if (depth > kPropertyListMaxDepth) {
            error = "nested too deeply";
            return false;
        }
        ValueVector items;
        for (const XMLElement* item = e->FirstChildElement(); item; item = item->NextSiblingElement()) {
            Value v;
            if (!readValue(item, depth + 1, v, error)) return false;
            items.push_back(std::move(v));
        }
        out = Value(std::move(items));
        return true;
    }
    if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0 || std::strcmp(tag, "data") == 0) {
        // GetText gives null for an empty element, which reads as an empty string.
        const char* text = e->GetText();
        out = Value(std::string(text ? text : ""));
        return true;
    }
    if (std::strcmp(tag, "integer") == 0 || std::strcmp(tag, "real") == 0) {
        // Only the two names tested above get here, so the first letter tells them apart.
        if (!readNumber(e->GetText(), tag[0] == 'i', out)) {
            error = std::string("<") + tag + "> that is not a number";
            return false;
        }
        return true;
    }
    if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
        out = Value(tag[0] == 't');
        return true;
    }
    error = std::string("unknown element <") + tag + ">";
    return false;
}

}  // namespace

bool readPropertyList(const std::vector<uint8_t>& bytes, ValueMap& out, std::string& error) {
    out.clear();
    if (bytes.empty()) {
        error = "empty file";
        return false;
    }
    tinyxml2::XMLDocument doc;
    // The length is passed because the bytes need not end in a zero.
    if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not well-formed XML (") + doc.ErrorName() + ")";
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        error = "no <plist> root";
        return false;
    }
    const XMLElement* dict = root->FirstChildElement();
    if (!dict || std::strcmp(dict->Name(), "dict") != 0) {
        error = "the <plist> holds no <dict>";
        return false;
    }
    // Filled separately and moved out at the end, so a fault deep in the tree leaves `out` empty.
    ValueMap map;
    if (!readDict(dict, 1, map, error)) return false;
    out = std::move(map);
    return true;
}

}  // namespace engine
