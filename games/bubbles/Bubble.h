#pragma once
// One bubble: a sprite showing its kind's frame of "bubbles.plist" (the
// scene loads the sheet). Its cell and everything the rules track live in
// the board; the sprite only knows its kind.
#include <string>

#include "engine/scene/Sprite.h"

class Bubble : public engine::Sprite {
public:
    // A bubble of a colour (1 … 7) or a colour bubble (8); null for any other
    // kind or when the frame is not loaded.
    static Bubble* initWithType(int type);
    // The frame name of a kind a bubble is made with; "" for any other kind.
    static std::string getStringByType(int type);

    int getType() const { return _type; }
    void setType(int type) { _type = type; }
    // Sets the kind and shows its frame (the bomb included).
    void showType(int type);

private:
    int _type = 0;
};
