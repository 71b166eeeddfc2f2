#pragma once
// The falling-block game's process-wide values and its registration with the
// hall. The play screen's reset clears the flags and the special-cell count
// when a game starts or ends.
namespace blocks {

// Above 0: the task mode (the task dialog sets 3); 0: the endless mode (the
// hall's panel sets it).
extern int selectGameType;
// The goal of the task level was met; the next spawn stays paused.
extern bool isWin;
// An undo was just made (the next kinds advance as on every spawn).
extern bool isFH;
// The last lock cleared rows, or an undo just happened: no undo offered.
extern bool isClear;
// A control button is held (the landing sound plays, moves sound).
extern bool isLongTounch;
// Special cells cleared in this game.
extern int NowSpecicalBlocks;
// Undo props left; loaded from "fhdj" when ElsfkDefine is first made.
extern int Elsfk_props;

// Clears isFH, isWin, isClear, NowSpecicalBlocks and isLongTounch.
void reset();

}  // namespace blocks

// Registers the game's scenes ("ElsfkGamesScence::scene",
// "ElsfkLevel::createScene") and its mode variable ("selectGameType") with
// the hall. Safe to call more than once.
void registerElsfkGame();
