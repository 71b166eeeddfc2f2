// matching_playout_check: plays tile-matching boards of every geometry, move
// kind and mode to the end and checks every step.
//   matching_playout_check [--seeds N] [--first S]
// Exits 1 when a board does not empty within the bound or a step loses,
// makes or misplaces a tile or its picture.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/matching_playout/TilePlayout.h"

int main(int argc, char** argv) {
    int seeds = 200;
    unsigned first = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) seeds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--first") && i + 1 < argc) first = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "usage: matching_playout_check [--seeds N] [--first S]\n");
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const auto cases = matching::playoutCases(seeds, first);
    const matching::PlayoutSummary s = matching::checkPlayouts(cases, 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& p : s.problems) std::printf("FAILED %s\n", p.c_str());
    std::printf("%d boards played out, %d failed; %lld pairs, %lld reshuffles of dead boards "
                "(at most %d pairs and %d reshuffles on one board), %lld jumps, %lld partners, in %.2f s\n",
                s.boards, s.failures, s.pairs, s.reshuffles, s.mostPairs, s.mostReshuffles, s.jumps, s.partners,
                seconds);
    return s.failures ? 1 : 0;
}
