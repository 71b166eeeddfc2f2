/*
 * Turns a direction into a fixed lower-case string; a value outside the four enumerators gives
 * "?", never null.
 */
#include "hall/Direction.h"

namespace hall {

const char* directionName(Direction d) {
    switch (d) {
        case Direction::Left: return "left";
        case Direction::Right: return "right";
        case Direction::Down: return "down";
        case Direction::Up: return "up";
    }
    return "?";
}

}  // namespace hall
