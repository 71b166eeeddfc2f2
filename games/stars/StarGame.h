#pragma once
// The pop-the-stars game's process-wide values and its registration with the
// hall.
namespace stars {

// Current classic level; 1 when the program starts.
extern int level;
// Running score of the classic game, or of the level mode's current board.
extern int grade;
// Prop kind the prop prompt offers: 1 boom, 2 one-colour, 3 all-colour.
extern int wh_property;

}  // namespace stars

// Registers the game's scenes with the hall under the names its panel opens
// (hall::scenes::kStarGameLayer, hall::scenes::kStarLevel). The launch calls
// it (games/CMakeLists.txt declares it); safe to call more than once.
void registerStarGame();
