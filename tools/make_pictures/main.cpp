// make_pictures: draws every picture of a manifest into a folder.
//   make_pictures --manifest assets/pictures.txt --out build/assets [--strict]
// --strict fails (exit 1) when a manifest line was skipped.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/FontCache.h"
#include "tools/make_pictures/Manifest.h"
#include "tools/make_pictures/PictureMaker.h"

int main(int argc, char** argv) {
    std::string manifestPath, outDir;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--manifest") && i + 1 < argc) {
            manifestPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--strict")) {
            strict = true;
        } else {
            std::fprintf(stderr, "usage: make_pictures --manifest FILE --out DIR [--strict]\n");
            return 2;
        }
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: make_pictures --manifest FILE --out DIR [--strict]\n");
        return 2;
    }
    pictures::Manifest manifest;
    if (!pictures::readManifestFile(manifestPath, manifest)) return 1;
    engine::Font* font = engine::FontCache::getInstance()->getDefaultFont();
    int failed = 0;
    for (const auto& spec : manifest.pictures) {
        if (!pictures::writePicture(spec, font, outDir)) ++failed;
    }
    std::printf("make_pictures: %zu pictures written to %s", manifest.pictures.size() - failed, outDir.c_str());
    if (manifest.skippedLines) std::printf(", %d manifest lines skipped", manifest.skippedLines);
    std::printf("\n");
    if (failed || (strict && manifest.skippedLines)) return 1;
    return 0;
}
