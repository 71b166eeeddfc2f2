// make_pictures: draws every picture of a set of manifests into a folder.
//   make_pictures --manifest assets/pictures/hall.txt [--manifest ...] --out build/assets [--strict]
// A name defined in two of the files, like any line that cannot be read, is
// logged and skipped; --strict then fails (exit 1).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/FontCache.h"
#include "tools/command_line/CommandLine.h"
#include "tools/make_pictures/Manifest.h"
#include "tools/make_pictures/PictureMaker.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: make_pictures --manifest FILE [--manifest FILE ...] --out DIR [--strict]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> manifestPaths;
    std::string outDir;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (const char* manifest = tools::optionValue(argc, argv, &i, "--manifest")) {
            manifestPaths.push_back(manifest);
        } else if (const char* out = tools::optionValue(argc, argv, &i, "--out")) {
            outDir = out;
        } else if (!std::strcmp(argv[i], "--strict")) {
            strict = true;
        } else {
            return usage();
        }
    }
    if (manifestPaths.empty() || outDir.empty()) return usage();
    pictures::Manifest manifest;
    if (!pictures::readManifestFiles(manifestPaths, manifest)) return 1;
    engine::Font* font = engine::FontCache::getInstance()->getDefaultFont();
    int failed = 0;
    size_t written = 0;
    for (const auto& spec : manifest.pictures) {
        if (pictures::writePicture(spec, font, outDir)) {
            ++written;
        } else {
            ++failed;
        }
    }
    size_t sheets = 0;
    for (const auto& sheet : manifest.sheets) {
        if (pictures::writeSheet(sheet, font, outDir)) {
            ++sheets;
        } else {
            ++failed;
        }
        // Sheets are drawn on autoreleased images; no frame loop drains them here.
        engine::AutoreleasePool::getInstance()->clear();
    }
    std::printf("make_pictures: %zu pictures and %zu sprite sheets written to %s", written, sheets, outDir.c_str());
    if (manifest.skippedLines) std::printf(", %d manifest lines skipped", manifest.skippedLines);
    std::printf("\n");
    if (failed || (strict && manifest.skippedLines)) return 1;
    return 0;
}
