#pragma once
// Plans a task level on the falling-block rules: for one sequence of piece
// kinds, a placement per piece that meets the level's goal within the pieces
// the step limit gives (L + 1, no bought steps) with a final score, bonus
// in, of at least star 1.
//
// Placements are only those the well's controls reach from the spawn: side
// moves and rotations (with their nudges), at most kFallMoves between two
// fall steps, gravity one row at a time, and at most kLandingMoves moves in
// each landing wait (a piece moved off its support there falls on). The search is a beam over
// the pieces, scored by the goal's progress and the shape of the stack.
#include <cstdint>
#include <string>
#include <vector>

#include "games/blocks/ElsfkLevelData.h"
#include "games/blocks/ElsfkPiece.h"
#include "games/blocks/ElsfkRules.h"

namespace blocks {

// Moves a player makes in one 0.43 s landing wait (a held side button gives
// a move at once, then one at 0.3 s and at 0.4 s).
constexpr int kLandingMoves = 3;
// Moves a player makes between two fall steps of the task mode's 1 s interval.
constexpr int kFallMoves = 5;

// The controls a placement is reached with.
enum class Control : char { Left = 'L', Right = 'R', Rotate = 'O', Fall = 'F', Settle = 'S' };

struct Placement {
    Place place;                   // where the piece locks
    std::vector<Control> controls;  // from the spawn (after its first drop) to the lock, the final settle included
};

// Every place a piece of `kind` can lock at from the spawn, with one way to
// get there. Places whose lock would leave a cell above the well are left
// out (they end the game).
std::vector<Placement> reachablePlacements(int kind, const Rows& rows);

// The kinds of the first `count` pieces of a game whose C library generator
// was seeded with `seed`, drawn as the well draws them. Not thread-safe (it
// uses the process's C generator).
std::vector<int> gameKinds(unsigned seed, int count);

struct PlanOptions {
    int beamWidth = 24;
};

struct PlanResult {
    bool success = false;
    bool goalMet = false;
    int pieces = 0;      // pieces locked up to the goal (or all of them)
    int score = 0;       // rows score when the goal was met
    int finalScore = 0;  // bonus in
    int progress = 0;    // best progress reached
    std::vector<Placement> placements;
};

PlanResult planLevel(const LevelInfo& info, const std::vector<std::string>& rows, const std::vector<int>& kinds,
                     const PlanOptions& options = {});

// Plays a plan on the well's own rules (spawn, controls, fall and settle
// steps, locks) and the task's counting; true when the game it plays ends as
// the plan says (goal met with the same pieces and final score). `why` gets
// the reason of a mismatch.
bool replayPlan(const LevelInfo& info, const std::vector<std::string>& rows, const std::vector<int>& kinds,
                const PlanResult& plan, std::string* why = nullptr);

}  // namespace blocks
