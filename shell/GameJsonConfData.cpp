#include "shell/GameJsonConfData.h"

#include "engine/base/Json.h"

GameJsonConfData* GameJsonConfData::getInstance() {
    static GameJsonConfData instance;
    return &instance;
}

int GameJsonConfData::getIntValue(const char* name) const {
    if (_text.empty() || !name) return 0;
    // Parsed on every read; the document lives only for this call.
    engine::JsonDocument doc = engine::JsonDocument::parse(_text);
    if (doc.hasParseError()) return 0;
    return engine::getInt(doc, name, 0);
}
