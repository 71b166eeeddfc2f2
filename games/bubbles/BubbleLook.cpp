/*
 * Builds the sprite-frame name from a bubble's kind, so 3 gives "bubble_3.png" and kNone gives an
 * empty string.
 */
#include "games/bubbles/BubbleLook.h"

#include "games/bubbles/BubbleRules.h"

namespace bubbles {

std::string bubbleFrame(int type) {
    if (isColour(type)) return "bubble_" + std::to_string(type) + ".png";
    if (type == kColorBubble) return "caihong1.png";
    if (type == kBomb) return "zhadan1.png";
    return "";
}

}  // namespace bubbles
