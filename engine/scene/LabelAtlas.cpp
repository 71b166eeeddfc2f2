/*
 * Builds a character-map label with its text in one step: create allocates and autoreleases the
 * label, while initWithString loads the picture and then sets the text.
 */
#include "engine/scene/LabelAtlas.h"

#include <new>

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // The picture comes first; if it fails, the text is not set and create deletes the label.
    if (!initWithCharMap(charMapFile, itemWidth, itemHeight, startCharMap)) return false;
    setString(text);
    return true;
}

}  // namespace engine
