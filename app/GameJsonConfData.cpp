/*
 * Answers whole-number settings by name from JSON text held in one shared object. A result of 0
 * also stands for empty text, a null name or a parse error, so callers cannot tell these from a
 * stored 0.
 */
#include "app/GameJsonConfData.h"

#if __has_include("engine/base/Json.h")
#include "engine/base/Json.h"
#else
#include <limits>

#include <nlohmann/json.hpp>
#endif

GameJsonConfData* GameJsonConfData::getInstance() {
    static GameJsonConfData instance;
    return &instance;
}

int GameJsonConfData::getIntValue(const char* name) const {
    if (_text.empty() || !name) return 0;
    // Parsed on every read; the document lives only for this call.
#if __has_include("engine/base/Json.h")
    engine::JsonDocument doc = engine::JsonDocument::parse(_text);
    if (doc.hasParseError()) return 0;
    return engine::getInt(doc, name, 0);
#else
    // Stand-in for the engine's JSON reader until it is in the tree.
    const nlohmann::json doc = nlohmann::json::parse(_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_number_integer()) return 0;
    // Non-negative numbers are checked in their unsigned type before narrowing: 3000000000 is
    // above the int maximum of 2147483647, so it gives 0 instead of wrapping to a negative value.
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        return v <= static_cast<unsigned long long>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : 0;
    }
    const auto v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
#endif
}
