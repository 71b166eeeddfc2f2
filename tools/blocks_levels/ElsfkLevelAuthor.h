#pragma once
// Authors the pre-filled rows of the task levels the table leaves open, in
// the style of the given ones: mirror-symmetric rows (a lone special cell
// sits opposite a block), empty separator rows between filled ones, a filled
// top row; dense rows with shafts where the pieces alone barely cover the
// target. Each candidate must pass the level check on every seed with a
// margin (no plan needs the last tenth of the pieces); of those the one whose
// plans use the share of the step limit nearest a target that grows with the
// level is kept.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tools/blocks_levels/ElsfkLevelCheck.h"

namespace blocks {

// The levels whose rows the table gives; the author keeps them as they are.
bool isGivenLevel(int level);
const std::vector<std::string>& givenLevelRows(int level);

struct AuthorOptions {
    uint32_t seed = 1;
    int candidates = 24;      // candidates tried per level
    int seeds = 8;            // check seeds every kept level passes
    int threads = 4;
    PlanOptions plan;
};

struct AuthoredLevel {
    int level = 0;
    std::vector<std::string> rows;
    double stepShare = 0;   // mean pieces the plans use / pieces the steps give
    int hardestPieces = 0;  // most pieces a plan needed
    int tried = 0;          // candidates looked at
    bool given = false;
};

// One candidate row set for a level (it may break the shape rules; the
// author checks it). Deterministic for one generator state.
std::vector<std::string> candidateRows(const LevelInfo& info, std::mt19937& random);

// All 80 levels (the given ones as they are). A level without a passing
// candidate comes back with no rows. Progress lines go to `progress`.
std::vector<AuthoredLevel> authorLevels(const AuthorOptions& options, FILE* progress);

// The C++ source of the level rows table.
std::string levelDataSource(const std::vector<AuthoredLevel>& levels, const AuthorOptions& options);

}  // namespace blocks
