#pragma once
// The JSON reader: nlohmann-json behind a parse that never throws, and typed
// member reads with defaults. A member that is absent or of another kind reads
// as the default (an integer read of 2.5, "7" or true gives the default).
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Value.h"

namespace engine {

using Json = nlohmann::json;

class JsonDocument {
public:
    JsonDocument() = default;
    // Parses the whole text; on failure the document is null and the error kept.
    static JsonDocument parse(std::string_view text);

    bool hasParseError() const { return _failed; }
    const std::string& getParseError() const { return _error; }
    const Json& root() const { return _root; }
    bool isObject() const { return _root.is_object(); }
    bool isArray() const { return _root.is_array(); }

private:
    Json _root;
    bool _failed = false;
    std::string _error;
};

// The member of an object, or null when `object` is no object or lacks it.
const Json* findMember(const Json& object, const char* name);

int getInt(const Json& object, const char* name, int defaultValue = 0);
int64_t getInt64(const Json& object, const char* name, int64_t defaultValue = 0);
// Any number (integer or not).
double getDouble(const Json& object, const char* name, double defaultValue = 0.0);
float getFloat(const Json& object, const char* name, float defaultValue = 0.0f);
bool getBool(const Json& object, const char* name, bool defaultValue = false);
std::string getString(const Json& object, const char* name, const std::string& defaultValue = "");

inline int getInt(const JsonDocument& d, const char* name, int def = 0) { return getInt(d.root(), name, def); }
inline int64_t getInt64(const JsonDocument& d, const char* name, int64_t def = 0) {
    return getInt64(d.root(), name, def);
}
inline double getDouble(const JsonDocument& d, const char* name, double def = 0.0) {
    return getDouble(d.root(), name, def);
}
inline float getFloat(const JsonDocument& d, const char* name, float def = 0.0f) {
    return getFloat(d.root(), name, def);
}
inline bool getBool(const JsonDocument& d, const char* name, bool def = false) {
    return getBool(d.root(), name, def);
}
inline std::string getString(const JsonDocument& d, const char* name, const std::string& def = "") {
    return getString(d.root(), name, def);
}

// The JSON as a plain Value: objects become ValueMaps, arrays ValueVectors;
// integers in the int range INTEGER, other numbers DOUBLE; null NONE.
Value jsonToValue(const Json& json);

}  // namespace engine
