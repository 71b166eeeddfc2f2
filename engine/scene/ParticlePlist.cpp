/*
 * Turns property-list XML into a tree of Values. Text loaded by readFile goes to parse, which
 * checks its size, builds the DOM and passes the root's first child element to readElement. That
 * recurses through dicts and arrays and leaves numbers to parseNumber. A failure at any level ends
 * the whole read: false is handed up with the reason in error, and out is assigned only once an
 * element has been read completely.
 */
#include "engine/scene/ParticlePlist.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// GetText gives null for an element without leading text, so an empty <string/> becomes "" while
// an empty <integer/> is refused later for having no digits.
std::string textOf(const XMLElement* e) {
    const char* t = e->GetText();
    return t ? std::string(t) : std::string();
}

// Surrounding blanks allowed, nothing else.
bool parseNumber(const std::string& s, bool integer, Value& out) {
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtoll and strtod set errno on a range error but never clear it; a leftover ERANGE would
    // refuse a good number.
    errno = 0;
    if (integer) {
        const long long v = std::strtoll(begin, &end, 10);
        if (end == begin || errno == ERANGE) return false;
        while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
        if (*end != '\0') return false;
        // With a 32-bit int, 2147483647 stays an int and 2147483648 becomes a double.
        if (v >= INT_MIN && v <= INT_MAX) {
            out = Value(static_cast<int>(v));
        } else {
            out = Value(static_cast<double>(v));
        }
        return true;
    }
    const double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return false;
    out = Value(v);
    return true;
}

bool readElement(const XMLElement* e, int depth, Value& out, std::string& error) {
    // The outermost value has depth 1 and scalars count as a level too, so 32 levels pass and the
    // 33rd is refused before it is read, which bounds the recursion.
    if (depth > PropertyList::kMaxDepth) {
        error = "nesting deeper than " + std::to_string(PropertyList::kMaxDepth);
        return false;
    }
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        ValueMap map;
        for (const XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                error = std::string("<") + k->Name() + "> where a <key> belongs (line " +
                        std::to_string(k->GetLineNum()) + ")";
                return false;
            }
            // The value is whichever element comes next: in <key>a</key><key>b</key> the second
            // key is taken as a's value and fails as an unknown element.
            const XMLElement* v = k->NextSiblingElement();
            if (!v) {
                error = "key \"" + textOf(k) + "\" has no value";
                return false;
            }
            Value value;
            if (!readElement(v, depth + 1, value, error)) return false;
            map[textOf(k)] = std::move(value);
            // Moves past the value, so that the loop's own step lands on the next key.
            k = v;
        }
        out = Value(std::move(map));
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        ValueVector list;
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            Value value;
            if (!readElement(c, depth + 1, value, error)) return false;
            list.push_back(std::move(value));
        }
        out = Value(std::move(list));
        return true;
    }
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out = Value(textOf(e));
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        // Only "integer" and "real" get here, so the first letter tells them apart.
        if (!parseNumber(textOf(e), name[0] == 'i', out)) {
            error = std::string("bad <") + name + "> \"" + textOf(e) + "\" (line " + std::to_string(e->GetLineNum()) +
                    ")";
            return false;
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = Value(name[0] == 't');
        return true;
    }
    error = std::string("unknown element <") + name + "> (line " + std::to_string(e->GetLineNum()) + ")";
    return false;
}

}  // namespace

bool PropertyList::parse(const std::string& text, Value& out, std::string& error) {
    // Checked before the DOM is built, so oversized text costs no parsing; exactly 8388608 bytes
    // still pass.
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "plist") != 0) {
        error = "no <plist> root element";
        return false;
    }
    const XMLElement* body = root->FirstChildElement();
    if (!body) {
        error = "empty <plist>";
        return false;
    }
    return readElement(body, 1, out, error);
}

bool PropertyList::readFile(const std::string& file, Value& out, std::string& error) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(file)) {
        error = "no such file";
        return false;
    }
    const std::string text = fu->getStringFromFile(file);
    // An empty file and a failed read both show up as empty text, hence the shared message.
    if (text.empty()) {
        error = "empty or unreadable";
        return false;
    }
    return parse(text, out, error);
}

}  // namespace engine
