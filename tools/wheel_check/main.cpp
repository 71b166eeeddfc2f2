// wheel_check: proves every wheel level winnable with the stand-in pin.
//   wheel_check [--size N] [--static] [--levels A-B] [--runs]
//       checks levels A … B (1 … 300) with a pin picture N pixels wide
//       (default: "room/ball.png" of assets/pictures/wheel.txt), with the
//       start pins' pulse on layout kind 3 (--static: standing still);
//       --runs prints the attach ticks of every level
//   wheel_check scan FROM TO [--static]
//       the levels that fail at each pin size FROM … TO
// check exits 1 when any level fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "games/wheel/JfczRules.h"
#include "games_asset_paths.h"
#include "tools/wheel_check/WheelCheck.h"

namespace {

namespace check = wheel::check;

int usage() {
    std::fprintf(stderr,
                 "usage: wheel_check [--size N] [--static] [--levels A-B] [--runs] | wheel_check scan FROM TO "
                 "[--static]\n");
    return 2;
}

std::string levelList(const check::Report& report) {
    std::string text;
    for (int level : report.failed) text += (text.empty() ? "" : " ") + std::to_string(level);
    return text;
}

int scan(int argc, char** argv) {
    if (argc < 4) return usage();
    const int from = std::atoi(argv[2]), to = std::atoi(argv[3]);
    check::Options options;
    for (int i = 4; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--static"))
            options.pulse = false;
        else
            return usage();
    }
    if (from < 1 || to < from) return usage();
    for (int side = from; side <= to; ++side) {
        options.pinSide = static_cast<float>(side);
        const check::Report report = check::checkLevels(1, wheel::kLevelCount, options);
        std::printf("%3d px: %3zu levels fail%s%s\n", side, report.failed.size(), report.ok() ? "" : ": ",
                    levelList(report).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "scan")) return scan(argc, argv);
    check::Options options;
    options.pinSide = check::pinSideFromManifest(std::string(GAMES_PICTURE_MANIFESTS) + "/wheel.txt");
    int first = 1, last = wheel::kLevelCount;
    bool runs = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            options.pinSide = std::strtof(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--static"))
            options.pulse = false;
        else if (!std::strcmp(argv[i], "--runs"))
            runs = true;
        else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc &&
                 std::sscanf(argv[++i], "%d-%d", &first, &last) == 2) {
        } else
            return usage();
    }
    if (options.pinSide <= 0) {
        std::fprintf(stderr, "wheel_check: no pin size (no square \"room/ball.png\" in wheel.txt); give --size\n");
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    const check::Report report = check::checkLevels(first, last, options);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    for (const check::LevelResult& r : report.levels) {
        if (!r.passed) std::printf("level %d fails: %s\n", r.level, r.problem.c_str());
        if (!runs || !r.passed) continue;
        std::printf("level %d (%d of %d angles free):", r.level, r.freePositions, r.positions);
        for (int tick : r.ticks) std::printf(" %d", tick);
        std::printf("\n");
    }
    std::printf("wheel_check: %zu of %zu levels winnable with a %g px pin%s, %.1f ms\n",
                report.levels.size() - report.failed.size(), report.levels.size(), static_cast<double>(options.pinSide),
                options.pulse ? " (pulse on layout kind 3)" : " (static model)", ms);
    return report.ok() ? 0 : 1;
}
