/*
 * Judges whether level rows are playable: first by their shape against the level's table entry,
 * then by having the planner win the level once per seed and replaying each winning plan on the
 * real game classes. Piece kinds are drawn by seedKinds before any worker starts, because the draw
 * goes through one process-wide generator. checkLevel then reads only its arguments and builds its
 * own outcome, which lets checkAllLevels spread levels over threads that share just a counter and
 * a result vector.
 */
#include "tools/blocks_levels/ElsfkLevelCheck.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace blocks {
namespace {

// Level whose special cells outnumber its target.
constexpr int kSpareSpecialsLevel = 75;
// Pieces drawn per seed: more than any level's step limit gives.
constexpr int kDrawnPieces = 96;

std::string at(int level, const std::string& what) { return "level " + std::to_string(level) + ": " + what; }

}  // namespace

// Seeds run from 1 upwards, so a count of 3 gives 1, 2, 3, and a smaller count is a prefix of a
// larger one.
std::vector<unsigned> checkSeeds(int count) {
    std::vector<unsigned> seeds;
    for (int i = 0; i < count; ++i) seeds.push_back(static_cast<unsigned>(1 + i));
    return seeds;
}

// A broken rule does not end the check, so one call reports all that is wrong with the rows. Lines
// are appended and `problems` is not cleared first.
void checkLevelShape(const LevelInfo& info, const std::vector<std::string>& rows, std::vector<std::string>* problems) {
    const int level = info.level;
    if (static_cast<int>(rows.size()) != info.rowCount)
        problems->push_back(at(level, std::to_string(rows.size()) + " rows, the table says " + std::to_string(info.rowCount)));
    int specials = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        const std::string where = "row " + std::to_string(i) + " \"" + row + "\"";
        if (row.size() != static_cast<size_t>(kColumns)) problems->push_back(at(level, where + " is not ten characters"));
        if (row.find_first_not_of("012") != std::string::npos) problems->push_back(at(level, where + " holds more than 0, 1, 2"));
        if (row.find('0') == std::string::npos) problems->push_back(at(level, where + " starts full"));
        specials += static_cast<int>(std::count(row.begin(), row.end(), '2'));
    }
    if (!rows.empty() && rows.back().find_first_not_of('0') == std::string::npos)
        problems->push_back(at(level, "the top row is empty"));
    if (specials != info.specialCells)
        problems->push_back(at(level, std::to_string(specials) + " special cells, the table says " + std::to_string(info.specialCells)));
    if (info.rowGoal && specials > 0) problems->push_back(at(level, "special cells on a row-goal level"));
    if (!info.rowGoal) {
        if (specials < info.target) problems->push_back(at(level, "fewer special cells than the target"));
        if (level != kSpareSpecialsLevel && specials != info.target)
            problems->push_back(at(level, "special cells differ from the target"));
    }
}

void checkRowGoalList(std::vector<std::string>* problems) {
    for (int level = 1; level <= kLevelCount; ++level) {
        if ((levelType(level) == 1) != levelInfo(level)->rowGoal)
            problems->push_back(at(level, "the row-goal list and the goal column disagree"));
    }
}

// An outcome without seeds is ok when it has no problems: the loop then has nothing to reject.
bool LevelOutcome::ok() const {
    if (!problems.empty()) return false;
    for (const SeedOutcome& s : seeds)
        if (!s.plan.success || !s.replayed) return false;
    return true;
}

LevelOutcome checkLevel(int level, const std::vector<std::string>& rows, const std::vector<unsigned>& seeds,
                            const std::vector<std::vector<int>>& kinds, const PlanOptions& options) {
    LevelOutcome outcome;
    outcome.level = level;
    const LevelInfo* info = levelInfo(level);
    if (!info) {
        outcome.problems.push_back(at(level, "not in the table"));
        return outcome;
    }
    checkLevelShape(*info, rows, &outcome.problems);
    // Misshapen rows never reach the planner, and the outcome then has no seed entries.
    if (!outcome.problems.empty()) return outcome;
    for (size_t i = 0; i < seeds.size(); ++i) {
        SeedOutcome s;
        s.seed = seeds[i];
        s.plan = planLevel(*info, rows, kinds[i], options);
        // A failed plan is not replayed; `replayed` stays false and `why` empty, and ok() already
        // rejects it on `success`.
        if (s.plan.success) s.replayed = replayPlan(*info, rows, kinds[i], s.plan, &s.why);
        outcome.seeds.push_back(std::move(s));
    }
    return outcome;
}

std::vector<std::vector<int>> seedKinds(const std::vector<unsigned>& seeds) {
    std::vector<std::vector<int>> kinds;
    // Each call reseeds the shared generator, so the games are drawn one after another here and
    // only the finished lists go to the workers.
    for (unsigned seed : seeds) kinds.push_back(gameKinds(seed, kDrawnPieces));
    return kinds;
}

std::vector<LevelOutcome> checkAllLevels(const std::vector<unsigned>& seeds, int threads, const PlanOptions& options) {
    const std::vector<std::vector<int>> kinds = seedKinds(seeds);
    // Sized up front so that workers write to separate elements and the vector never reallocates
    // under them.
    std::vector<LevelOutcome> outcomes(kLevelCount);
    std::atomic<int> nextLevel{1};
    auto work = [&] {
        // The atomic increment hands each level to exactly one worker; a slow level delays only
        // the worker that took it.
        for (int level = nextLevel++; level <= kLevelCount; level = nextLevel++)
            outcomes[level - 1] = checkLevel(level, levelRows(level), seeds, kinds, options);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 threads means 3 in the pool, and 1 or
    // less means none.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return outcomes;
}

}  // namespace blocks
