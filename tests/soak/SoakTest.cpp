// The monkey soak of every built game, one test each (readable names: the
// hall button's target). The frames per game and the seed are options:
//   soak [--frames N] [--seed S] [gtest options]
// (10,000 frames and seed 1 by default, a few seconds per game.) Each test
// prints the frames run and the resident memory at the start and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/soak/Monkey.h"

namespace {

long gFrames = 10000;
std::uint32_t gSeed = 1;

class Soak : public ::testing::TestWithParam<soak::Game> {};

TEST_P(Soak, PlaysWithinBounds) {
    soak::Monkey monkey(GetParam(), gSeed);
    const soak::Report r = monkey.run(gFrames);
    std::printf("soak: %s: %ld frames (%ld in a game, %zu kinds of scene), %ld launches, %ld times into the game, "
                "%ld server frames, resident memory %zu KiB at the start, %zu KiB at the end\n",
                GetParam().name.c_str(), r.frames, r.framesInGame, r.scenesSeen, r.launches, r.enteredGame,
                r.serverFrames, r.rssStartKiB, r.rssEndKiB);
    std::string resident, heap;
    for (std::size_t kib : r.rssTenthsKiB) resident += " " + std::to_string(kib / 1024);
    for (std::size_t kib : r.heapTenthsKiB) heap += " " + std::to_string(kib / 1024);
    if (std::all_of(r.heapTenthsKiB.begin(), r.heapTenthsKiB.end(), [](std::size_t k) { return k == 0; }))
        heap = " not known (a sanitizer's allocator)";
    std::printf("soak: %s: after each tenth of the frames, resident memory (MiB):%s; heap in use (MiB):%s\n",
                GetParam().name.c_str(), resident.c_str(), heap.c_str());
    EXPECT_EQ(r.failure, "") << "seed " << gSeed;
    EXPECT_EQ(r.frames, gFrames);
}

std::string testName(const ::testing::TestParamInfo<soak::Game>& info) {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::ValuesIn(soak::builtGames()), testName);

// Takes "--name value" out of argv; false when absent.
bool takeOption(int& argc, char** argv, const char* name, std::string& value) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        value = argv[i + 1];
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string value;
    if (takeOption(argc, argv, "--frames", value)) gFrames = std::strtol(value.c_str(), nullptr, 10);
    if (takeOption(argc, argv, "--seed", value)) gSeed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    if (gFrames < 1) {
        std::fprintf(stderr, "soak: --frames wants a number above 0\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
