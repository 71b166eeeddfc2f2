// matching_playout_check: plays tile-matching boards of every geometry, move
// kind and mode to the end and checks every step.
//   matching_playout_check [--seeds N] [--first S]
// Exits 1 when a board does not empty within the bound or a step loses,
// makes or misplaces a tile or its picture.
#include <cstdio>
#include <cstdlib>

#include "tools/command_line/CommandLine.h"
#include "tools/matching_playout/TilePlayout.h"

int main(int argc, char** argv) {
    int seeds = 200;
    unsigned first = 1;
    for (int i = 1; i < argc; ++i) {
        if (tools::intOption(argc, argv, &i, "--seeds", &seeds)) continue;
        if (const char* value = tools::optionValue(argc, argv, &i, "--first")) {
            first = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: matching_playout_check [--seeds N] [--first S]\n");
            return 2;
        }
    }
    const tools::Stopwatch clock;
    const auto cases = matching::playoutCases(seeds, first);
    const matching::PlayoutSummary s = matching::checkPlayouts(cases, 20);
    const double seconds = clock.seconds();
    for (const auto& p : s.problems) std::printf("FAILED %s\n", p.c_str());
    std::printf("%d boards played out, %d failed; %lld pairs, %lld reshuffles of dead boards "
                "(at most %d pairs and %d reshuffles on one board), %lld jumps, %lld partners, in %.2f s\n",
                s.boards, s.failures, s.pairs, s.reshuffles, s.mostPairs, s.mostReshuffles, s.jumps, s.partners,
                seconds);
    return s.failures ? 1 : 0;
}
