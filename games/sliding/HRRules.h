#pragma once
// The sliding-number puzzle's rules as numbers: the board sizes, the level
// count, the fixed line length of the level files, the goal order, how a
// touch becomes a move (the touched cell, the direction, whether it counts
// as a step), the shift results, the clock's shrink and the result's choice
// of logo. Pure functions of plain values; pictures, positions and sounds
// are in HRLook.h.

namespace sliding {

// Board sizes N (an N x N board) and levels per size.
constexpr int kMinSize = 3;
constexpr int kMaxSize = 10;
constexpr int kLevelCount = 100;

// A size outside 3 … 10 is brought to the nearest one.
int clampSize(int n);
bool isSize(int n);
bool isLevel(int level);

// Characters of a level line before its line feed: each number 0 … N·N − 1
// once in decimal, each followed by a comma, then one carriage return
// (3: 19, 4: 39, 5: 66, 6: 99, 7: 138, 8: 183, 9: 234, 10: 291); 0 for a
// size outside 3 … 10.
int lineLength(int n);
// Bytes of a whole level file: 100 lines of lineLength + 1.
int fileLength(int n);

// The number a cell holds when solved, cells by column from the left and
// row from the bottom: reading the screen from the top row, left to right,
// 1, 2, …, N·N − 1, and the blank (0) in the bottom-right corner.
int goalNumber(int n, int column, int row);

// A move's direction: the tiles move that way, into the blank.
enum class Direction { Left, Right, Down, Up };
const char* directionName(Direction d);

// What a finished touch asks: the cell its start lies in (kept on the
// board, so that a start on the right or top edge gives N − 1), the
// direction, and whether it counts as a step.
struct Gesture {
    int column = 0;
    int row = 0;
    Direction direction = Direction::Down;
    bool counted = false;
};

// The touch from (startX, startY) to (endX, endY), in the same points as
// the board's lower-left corner (boardX, boardY) and its cell side.
// A touch counts as a step unless it moved exactly as far across as up or
// down (a tap that did not move at all does not count, yet still moves).
// Mostly across: left unless it ended 5 points or more right of its start;
// otherwise down unless it ended 5 points or more above (so a tap is down).
Gesture readGesture(float startX, float startY, float endX, float endY, float boardX, float boardY, float cell,
                    int n);

// Result of a shift: nothing moved, the last tile moved is off its goal
// cell, or the last tile moved now stands on its goal cell.
constexpr int kShiftNone = 0;
constexpr int kShiftMoved = 2;
constexpr int kShiftOnGoal = 3;

// The scale of the tile numbers on a board of size n: 0.65 for 7, 0.55 for
// 8, 0.45 from 9 on, else 1.
float labelScale(int n);

// From this many seconds on the clock and its "s" are drawn at half scale.
constexpr int kClockShrinkSeconds = 100;
constexpr float kClockShrunkScale = 0.5f;
bool clockShrunk(int seconds);

// The best time after a solve in `seconds` with `best` stored before (0:
// none yet): the smaller of the two, or the solve's own time.
int bestAfter(int best, int seconds);
// The result screen shows the new-best logo unless the best is lower than
// this solve's time.
bool isNewBest(int seconds, int best);

// The level map of a size with `unlocked` stored under its unlock key: the
// current level (pointer, avatar, opening scroll) is kept within 1 … 100,
// and the best times show on levels 1 … lastPassedLevel. A solve of level
// 100 stores 101, so then level 100 is current and shows its time too.
int mapCurrentLevel(int unlocked);
int lastPassedLevel(int unlocked);
// Whether a level has one after it to play (level 100 has none).
bool hasNextLevel(int level);

}  // namespace sliding
