/*
 * Compares a rendered frame with a stored PNG and reports a flag and a readable message.
 * matchGolden() checks the name, then either rewrites the stored picture or loads it and hands
 * both images to compareImages(), whose count of differing pixels decides the result. The folders
 * are looked up in the environment on each call, so a changed variable counts from the next
 * comparison on.
 */
#include "engine/testing/Golden.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace testing {
namespace {

#ifndef GAMES_GOLDEN_DIR
#define GAMES_GOLDEN_DIR "tests/golden"
#endif
#ifndef GAMES_GOLDEN_OUT_DIR
#define GAMES_GOLDEN_OUT_DIR "golden-out"
#endif

// An unset and an empty variable both give the fallback. A non-empty result ends in '/', so
// callers append the file name directly: "out" becomes "out/".
std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string dir = value && *value ? value : fallback;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Names become file names: letters, digits, '-', '_' and '.' only.
bool saneName(const std::string& name) {
    // With '/' excluded below and no leading '.', a name cannot point outside the golden folder:
    // "hall.night" passes, "../hall" does not.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.';
    });
}

// Premultiplied RGBA of an image, whatever it stores.
void premultipliedPixel(const Image& image, int x, int y, int out[4]) {
    const Color4B c = image.getPixel(x, y);
    if (image.hasPremultipliedAlpha()) {
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return;
    }
    // Adding 127 rounds to the nearest value: red 201 at alpha 128 gives 25855 / 255 = 101, where
    // plain division would give 100. At alpha 0 each colour becomes 0, so colour hidden under
    // transparent pixels makes no difference.
    out[0] = (c.r * c.a + 127) / 255;
    out[1] = (c.g * c.a + 127) / 255;
    out[2] = (c.b * c.a + 127) / 255;
    out[3] = c.a;
}

std::string percent(double share) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f%%", share * 100);
    return buffer;
}

}  // namespace

std::string goldenDirectory() { return fromEnvironment("GAMES_GOLDEN_DIR", GAMES_GOLDEN_DIR); }

std::string goldenOutputDirectory() { return fromEnvironment("GAMES_GOLDEN_OUT", GAMES_GOLDEN_OUT_DIR); }

ImageDifference compareImages(const Image& actual, const Image& expected, int channelThreshold, bool withPicture) {
    ImageDifference d;
    d.sameSize = actual.getWidth() == expected.getWidth() && actual.getHeight() == expected.getHeight();
    // The counts stay 0 and the picture stays null here, so callers must test sameSize before
    // using either.
    if (!d.sameSize) return d;
    const int w = actual.getWidth(), h = actual.getHeight();
    d.total = static_cast<long>(w) * h;
    PixelBuffer picture;
    if (withPicture) picture.resize(static_cast<size_t>(d.total) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int a[4], e[4];
            premultipliedPixel(actual, x, y, a);
            premultipliedPixel(expected, x, y, e);
            int delta = 0;
            // The worst channel decides, not the sum: offsets of 30, 30, 30 and 0 give 30, which a
            // threshold of 40 lets pass, while a single channel off by 41 does not.
            for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(a[c] - e[c]));
            d.largestDelta = std::max(d.largestDelta, delta);
            const bool differs = delta > channelThreshold;
            if (differs) ++d.differing;
            if (withPicture) {
                uint8_t* p = &picture[(static_cast<size_t>(y) * w + x) * 4];
                if (differs) {
                    p[0] = 255, p[1] = 0, p[2] = 0;
                } else {
                    // The expected frame, grey and dim, for orientation.
                    const auto grey = static_cast<uint8_t>((e[0] * 3 + e[1] * 6 + e[2]) / 40);
                    // The weights add up to 10, so dividing by 40 leaves a quarter of the
                    // brightness: white gives 2550 / 40 = 63, dark enough for the red to stand
                    // out.
                    p[0] = p[1] = p[2] = grey;
                }
                p[3] = 255;
            }
        }
    }
    if (withPicture) {
        d.picture = RefPtr<Image>(new Image());
        // The RefPtr took its own reference, so the one from new is given up here; otherwise the
        // picture would never be freed.
        d.picture->release();
        d.picture->initWithRawData(w, h, std::move(picture));
    }
    return d;
}

GoldenResult matchGolden(const Image& actual, const std::string& name, const GoldenTolerance& tolerance) {
    GoldenResult result;
    if (!saneName(name)) {
        result.message = "golden name \"" + name + "\" is not a plain file name";
        return result;
    }
    const std::string goldenPath = goldenDirectory() + name + ".png";
    const char* update = std::getenv("GAMES_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden. Nothing is compared then, and ok tells just
    // whether the file was saved.
    if (update && std::strcmp(update, "1") == 0) {
        std::error_code ec;
        std::filesystem::create_directories(goldenDirectory(), ec);
        result.ok = actual.saveToPNG(goldenPath);
        result.message = result.ok ? "golden " + goldenPath + " written" : "cannot write " + goldenPath;
        return result;
    }

    const std::string outDir = goldenOutputDirectory();
    auto writeActual = [&]() {
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        actual.saveToPNG(outDir + name + ".actual.png");
        return outDir + name + ".actual.png";
    };
    RefPtr<Image> expected(Image::createWithFile(goldenPath, true));
    if (!expected) {
        result.message = "no golden " + goldenPath + " (actual frame in " + writeActual() +
                         "; run with GAMES_UPDATE_GOLDEN=1 to make it)";
        return result;
    }
    ImageDifference d = compareImages(actual, *expected, tolerance.channelThreshold);
    if (!d.sameSize) {
        result.message = "frame is " + std::to_string(actual.getWidth()) + "x" + std::to_string(actual.getHeight()) +
                         ", golden " + goldenPath + " is " + std::to_string(expected->getWidth()) + "x" +
                         std::to_string(expected->getHeight()) + " (actual frame in " + writeActual() + ")";
        return result;
    }
    // Two images without pixels get share 0 and match, where 0 / 0 would be NaN and fail. In a 540
    // x 960 frame (518400 pixels) the default share of 0.002 lets 1036 differing pixels pass and
    // fails at 1037.
    const double share = d.total > 0 ? static_cast<double>(d.differing) / static_cast<double>(d.total) : 0;
    result.ok = share <= tolerance.maxDifferingShare;
    result.message = std::to_string(d.differing) + " of " + std::to_string(d.total) + " pixels (" + percent(share) +
                     ", allowed " + percent(tolerance.maxDifferingShare) + ") differ from " + goldenPath +
                     " by more than " + std::to_string(tolerance.channelThreshold) + "; largest difference " +
                     std::to_string(d.largestDelta);
    if (!result.ok) {
        const std::string actualPath = writeActual();
        const std::string diffPath = outDir + name + ".diff.png";
        // The picture is set here: the sizes matched and compareImages() was called with its
        // default withPicture.
        d.picture->saveToPNG(diffPath);
        result.message += "; see " + actualPath + " and " + diffPath;
    }
    return result;
}

}  // namespace testing
}  // namespace engine
