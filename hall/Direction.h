#pragma once
// The four directions of a move on a board, as the board games read a swipe
// (the tiles move that way), and their names for logs and test messages.

namespace hall {

enum class Direction { Left, Right, Down, Up };

// "left", "right", "down", "up".
const char* directionName(Direction d);

}  // namespace hall
