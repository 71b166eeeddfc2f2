#pragma once
// The check of the task mode's level data: the table's shape rules for each
// level's rows and, per fixed seed, a plan that wins the level.
#include <string>
#include <vector>

#include "games/blocks/ElsfkLevelData.h"
#include "tools/blocks_levels/ElsfkPlanner.h"

namespace blocks {

// The seeds the check plays each level with; the first ones also serve the
// quick re-run in the tests.
std::vector<unsigned> checkSeeds(int count);

// Shape rules of one level's rows against its table entry: the row and '2'
// counts, ten characters of 0, 1 or 2 each, no full row, no '2' on a
// row-goal level, at least as many '2' as the target (exactly as many but on
// level 75), a non-empty top row. Each broken rule adds a line to `problems`.
void checkLevelShape(const LevelInfo& info, const std::vector<std::string>& rows, std::vector<std::string>* problems);
// The row-goal list against the goal column.
void checkRowGoalList(std::vector<std::string>* problems);

struct SeedOutcome {
    unsigned seed = 0;
    PlanResult plan;
    bool replayed = false;
    std::string why;  // when the replay disagrees
};

struct LevelOutcome {
    int level = 0;
    std::vector<std::string> problems;
    std::vector<SeedOutcome> seeds;
    bool ok() const;
};

// The piece kinds of each seed's game (enough for every level). Uses the
// process's C generator: call it from one thread.
std::vector<std::vector<int>> seedKinds(const std::vector<unsigned>& seeds);

// Shape rules, then for each seed (its kinds from seedKinds) a plan that
// must win and replay. Safe to run on several threads at once.
LevelOutcome checkLevel(int level, const std::vector<std::string>& rows, const std::vector<unsigned>& seeds,
                        const std::vector<std::vector<int>>& kinds, const PlanOptions& options = {});

// Every level, the levels spread over `threads` workers (1: on this thread).
std::vector<LevelOutcome> checkAllLevels(const std::vector<unsigned>& seeds, int threads,
                                         const PlanOptions& options = {});

}  // namespace blocks
