#pragma once
// The tile-matching game's process-wide values and its registration with
// the hall.
namespace matching {

extern int gameType;         // the play layer's mode: 1 history, 2 relive, 3 fast, 4 move
extern int levelType;        // the open mode scene's mode
extern int ttt;              // the level map's mode
extern int findFunctionNum;  // 1 while only the level map is shown, 3 once a play layer was made
extern int JudgeNum;         // the purchase prompt's prop: 1 bomb, 2 reshuffle, 3 hint
extern int type;             // the result panel's kind: 1 won, 2 failed
extern int gameTip;          // the result panel's mode

}  // namespace matching

// Registers the mode scene with the hall under the name its panel opens
// (hall::scenes::kLevelScene, argument: the mode 1 … 4). The launch calls it
// (games/CMakeLists.txt declares it); safe to call more than once.
void registerMatchingGame();
