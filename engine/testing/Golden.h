#pragma once
// Golden pictures: a frame compared with tests/golden/<name>.png within a
// tolerance that a wrong transform, z-order, clip or blend exceeds and a
// rounding change does not. A pixel differs when any channel (colour
// multiplied by alpha) is off by more than `channelThreshold`; the match
// fails when more than `maxDifferingShare` of the pixels differ.
//
// On a failure the actual frame and a difference picture (the expected
// frame dimmed, differing pixels in red) are written to
// <build>/golden-out/<name>.actual.png and <name>.diff.png. With the
// environment variable GAMES_UPDATE_GOLDEN=1 the golden is (re)written from
// the actual frame instead. GAMES_GOLDEN_DIR and GAMES_GOLDEN_OUT override
// the two folders.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace engine {
namespace testing {

struct GoldenTolerance {
    int channelThreshold = 40;
    double maxDifferingShare = 0.002;
};

struct ImageDifference {
    bool sameSize = false;
    long differing = 0;  // pixels over the channel threshold
    long total = 0;
    int largestDelta = 0;  // of any channel of any pixel
    RefPtr<Image> picture;  // the difference picture (when the sizes match)
};

// Compares premultiplied colour; the picture is made only when `withPicture`.
ImageDifference compareImages(const Image& actual, const Image& expected, int channelThreshold,
                              bool withPicture = true);

struct GoldenResult {
    bool ok = false;
    std::string message;
    explicit operator bool() const { return ok; }
};

GoldenResult matchGolden(const Image& actual, const std::string& name,
                         const GoldenTolerance& tolerance = GoldenTolerance());

std::string goldenDirectory();
std::string goldenOutputDirectory();

}  // namespace testing
}  // namespace engine

// In a GoogleTest test: EXPECT_MATCHES_GOLDEN(harness, "toast");
#define EXPECT_MATCHES_GOLDEN(harness, name)                                  \
    do {                                                                      \
        const ::engine::testing::GoldenResult golden_result_ =               \
            (harness).expectMatchesGolden(name);                              \
        EXPECT_TRUE(golden_result_.ok) << golden_result_.message;             \
    } while (0)
