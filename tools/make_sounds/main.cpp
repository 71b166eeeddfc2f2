// make_sounds: writes every sound of a set of manifests into a folder.
//   make_sounds --manifest assets/sounds/stars.txt [--manifest ...] --out build/assets
//               [--lame /usr/bin/lame] [--strict]
// Without --lame the ".mp3" names are left out (and counted). A name defined
// in two of the files, like any line that cannot be read, is reported and
// skipped; --strict then fails (exit 1).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/command_line/CommandLine.h"
#include "tools/make_sounds/SoundMaker.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool writeWhole(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

// Starts lame on one file, without a shell: the names go in as plain
// arguments. 0 when it could not be started.
pid_t startLame(const std::string& lame, const fs::path& wav, const fs::path& mp3) {
    std::vector<std::string> args = {lame, "--quiet", "-m", "m", "-b", "48", "--noreplaygain", wav.string(),
                                     mp3.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
}

struct Mp3Job {
    fs::path target, staged, encoded;
    pid_t pid = 0;
};

// Checks a finished encoding and moves it into place; false on any failure.
bool finishMp3(const Mp3Job& job, bool exitedOk) {
    std::error_code ec;
    fs::remove(job.staged, ec);
    std::string bytes;
    bool ok = exitedOk && tools::readFile(job.encoded.string(), bytes) && sounds::looksLikeMp3(bytes);
    if (ok) {
        fs::rename(job.encoded, job.target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(job.encoded, ec);
    return ok;
}

int usage() {
    std::fprintf(stderr,
                 "usage: make_sounds --manifest FILE [--manifest FILE ...] --out DIR [--lame PROGRAM] [--strict]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> manifestPaths;
    std::string outDir, lame;
    bool strict = false;
    for (int i = 1; i < argc; ++i) {
        if (const char* manifest = tools::optionValue(argc, argv, &i, "--manifest")) {
            manifestPaths.push_back(manifest);
        } else if (const char* out = tools::optionValue(argc, argv, &i, "--out")) {
            outDir = out;
        } else if (const char* program = tools::optionValue(argc, argv, &i, "--lame")) {
            lame = program;
        } else if (!std::strcmp(argv[i], "--strict")) {
            strict = true;
        } else {
            return usage();
        }
    }
    if (manifestPaths.empty() || outDir.empty()) return usage();
    // Absolute, so that no path handed to lame can look like an option.
    outDir = fs::absolute(outDir).string();

    sounds::Manifest manifest;
    manifests::ManifestNames names;
    for (const std::string& path : manifestPaths) {
        std::string text;
        if (!tools::readFile(path, text)) {
            std::fprintf(stderr, "make_sounds: cannot read %s\n", path.c_str());
            return 1;
        }
        sounds::Manifest one = sounds::parseManifest(text, path, names);
        manifest.sounds.insert(manifest.sounds.end(), one.sounds.begin(), one.sounds.end());
        manifest.skippedLines += one.skippedLines;
    }

    int written = 0, failed = 0, leftOut = 0;
    // Encodings run side by side, a few at a time.
    const size_t parallel = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<Mp3Job> running;
    auto reapOne = [&]() {
        int status = 0;
        pid_t pid = ::wait(&status);
        auto it = std::find_if(running.begin(), running.end(), [pid](const Mp3Job& j) { return j.pid == pid; });
        if (it == running.end()) return;
        if (finishMp3(*it, WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ++written;
        } else {
            std::fprintf(stderr, "make_sounds: cannot encode %s with %s\n", it->target.c_str(), lame.c_str());
            ++failed;
        }
        running.erase(it);
    };
    for (const auto& spec : manifest.sounds) {
        const fs::path target = fs::path(outDir) / spec.name;
        const bool isMp3 = spec.name.size() > 4 && spec.name.compare(spec.name.size() - 4, 4, ".mp3") == 0;
        if (isMp3 && lame.empty()) {
            ++leftOut;
            continue;
        }
        const std::string wav = sounds::encodeWav(sounds::synthesize(spec));
        if (!isMp3) {
            if (writeWhole(target, wav)) {
                ++written;
            } else {
                std::fprintf(stderr, "make_sounds: cannot write %s\n", target.c_str());
                ++failed;
            }
            continue;
        }
        Mp3Job job;
        job.target = target;
        job.staged = target;
        job.staged += ".source.wav";
        job.encoded = target;
        job.encoded += ".part.mp3";
        if (running.size() >= parallel) reapOne();
        if (!writeWhole(job.staged, wav) || (job.pid = startLame(lame, job.staged, job.encoded)) == 0) {
            finishMp3(job, false);
            std::fprintf(stderr, "make_sounds: cannot encode %s with %s\n", target.c_str(), lame.c_str());
            ++failed;
            continue;
        }
        running.push_back(job);
    }
    while (!running.empty()) reapOne();
    std::printf("make_sounds: %d sounds written to %s", written, outDir.c_str());
    if (leftOut) std::printf(", %d MP3 names left out (no lame)", leftOut);
    if (manifest.skippedLines) std::printf(", %d manifest lines skipped", manifest.skippedLines);
    std::printf("\n");
    if (failed || (strict && manifest.skippedLines)) return 1;
    return 0;
}
