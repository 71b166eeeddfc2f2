/*
 * Turns JSON text into a document and reads typed members out of it without throwing on bad text
 * or mismatched kinds. The typed getters go through findMember and then check the stored kind
 * before converting, so absent, mismatched and out-of-range integer members all end at the
 * caller's default. jsonToValue instead copies a whole tree recursively, and widens large integers
 * to double rather than dropping them.
 */
#include "engine/base/Json.h"

#include <limits>

namespace engine {

JsonDocument JsonDocument::parse(std::string_view text) {
    JsonDocument doc;
    try {
        doc._root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The null root makes every later member read return its default, so a caller that ignores
        // the error still gets defined results. Empty text also ends here.
        doc._root = nullptr;
        doc._failed = true;
        doc._error = e.what();
    }
    return doc;
}

// The pointer refers into the object itself, so it is valid only while that object lives and the
// member is not removed.
const Json* findMember(const Json& object, const char* name) {
    if (!object.is_object() || !name) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

int64_t getInt64(const Json& object, const char* name, int64_t defaultValue) {
    const Json* m = findMember(object, name);
    if (!m) return defaultValue;
    // The library's parser stores non-negative integers as unsigned, and is_number_integer is true
    // for those too. Testing unsigned first lets 9223372036854775808, one above the int64_t
    // maximum, give the default instead of wrapping to a negative number.
    if (m->is_number_unsigned()) {
        auto u = m->get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? defaultValue
                                                                              : static_cast<int64_t>(u);
    }
    if (m->is_number_integer()) return m->get<int64_t>();
    return defaultValue;
}

int getInt(const Json& object, const char* name, int defaultValue) {
    const Json* m = findMember(object, name);
    if (!m) return defaultValue;
    if (m->is_number_unsigned()) {
        auto u = m->get<uint64_t>();
        // Out of range means the default, not the nearest int: 3000000000 is not clamped to
        // 2147483647.
        return u > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? defaultValue : static_cast<int>(u);
    }
    if (m->is_number_integer()) {
        auto v = m->get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
        return static_cast<int>(v);
    }
    return defaultValue;
}

double getDouble(const Json& object, const char* name, double defaultValue) {
    const Json* m = findMember(object, name);
    // Integers are accepted too, so 2 reads as 2.0.
    return (m && m->is_number()) ? m->get<double>() : defaultValue;
}

float getFloat(const Json& object, const char* name, float defaultValue) {
    const Json* m = findMember(object, name);
    return (m && m->is_number()) ? static_cast<float>(m->get<double>()) : defaultValue;
}

bool getBool(const Json& object, const char* name, bool defaultValue) {
    const Json* m = findMember(object, name);
    // Numbers are not taken as truth values: 0 and 1 give the default.
    return (m && m->is_boolean()) ? m->get<bool>() : defaultValue;
}

std::string getString(const Json& object, const char* name, const std::string& defaultValue) {
    const Json* m = findMember(object, name);
    return (m && m->is_string()) ? m->get<std::string>() : defaultValue;
}

Value jsonToValue(const Json& json) {
    switch (json.type()) {
        case Json::value_t::object: {
            ValueMap map;
            map.reserve(json.size());
            // Each child is converted in full before it is stored, so recursion goes as deep as
            // the JSON is nested.
            for (auto it = json.begin(); it != json.end(); ++it) map.emplace(it.key(), jsonToValue(it.value()));
            return Value(std::move(map));
        }
        case Json::value_t::array: {
            ValueVector vec;
            vec.reserve(json.size());
            for (const auto& e : json) vec.push_back(jsonToValue(e));
            return Value(std::move(vec));
        }
        case Json::value_t::string: return Value(json.get<std::string>());
        case Json::value_t::boolean: return Value(json.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            if (json.is_number_unsigned()) {
                auto u = json.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return Value(static_cast<int>(u));
                // Past the int range the value is kept as a double: 3000000000 stays exact, but
                // above 2^53 neighbouring integers can merge.
                return Value(static_cast<double>(u));
            }
            auto i = json.get<int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
                return Value(static_cast<int>(i));
            }
            return Value(static_cast<double>(i));
        }
        case Json::value_t::number_float: return Value(json.get<double>());
        // Null lands here, as does any kind without a case above.
        default: return Value();
    }
}

}  // namespace engine
