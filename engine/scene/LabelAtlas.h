#pragma once
// The older name of a character-map label: the same node as
// Label::createWithCharMap, made with its text in one call.
#include <string>

#include "engine/scene/Label.h"

namespace engine {

class LabelAtlas : public Label {
public:
    // Null, with a log line naming the file, when the picture is missing.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
};

}  // namespace engine
