#pragma once
// One tile: a sprite of a plain coloured rectangle of the tile's size,
// anchored at its bottom-left corner, with a text label centred on it.
// Every tile made is appended to DtwBlock::array, in creation order, and
// stays there until the scroll drops it (moveDownAndCleanUp) or a way out of
// the game clears the list; its node stays in its parent meanwhile.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/core/Vector.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Label;
}

class DtwBlock : public engine::Sprite {
public:
    static DtwBlock* create(const engine::Size& size, const std::string& text, float fontSize,
                            const engine::Color3B& colour);
    bool init(const engine::Size& size, const std::string& text, float fontSize, const engine::Color3B& colour);

    // The live tiles, oldest first.
    static engine::Vector<DtwBlock*>& getBlocksArray();
    static void clearBlocksArray();

    // Takes the tile out of the list (the node stays where it is).
    void moveDownAndCleanUp();

    int getLineIndex() const { return _lineIndex; }
    void setLineIndex(int index) { _lineIndex = index; }
    engine::Label* getLabel() const { return _label; }

private:
    static engine::Vector<DtwBlock*>& array();

    int _lineIndex = 0;
    engine::Label* _label = nullptr;
};
