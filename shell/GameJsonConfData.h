#pragma once
// The configuration text the server sends after login (JSON), and integer
// settings read from it. Rendering thread only.
#include <string>

class GameJsonConfData {
public:
    static GameJsonConfData* getInstance();

    void setJsonText(const std::string& text) { _text = text; }
    const std::string& getJsonText() const { return _text; }

    // The integer member `name` of the text's object; 0 when the text is
    // empty or does not parse, or the member is absent or no integer.
    int getIntValue(const char* name) const;

private:
    std::string _text;
};
