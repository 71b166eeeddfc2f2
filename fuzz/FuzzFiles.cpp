#include "fuzz/FuzzFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/EngineInit.h"
#include "engine/storage/FileUtils.h"

namespace fuzz {
namespace {

std::string makeFolder() {
    std::error_code ec;
    // In memory when the system has such a folder: the settings store syncs
    // every file it writes, which on a disk costs more than the input's run.
    std::filesystem::path base = "/dev/shm";
    if (std::getenv("TMPDIR") || !std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path(ec);
    }
    std::string templ = (base / "games-fuzz-XXXXXX").string();
    if (ec || !::mkdtemp(templ.data())) {
        std::perror("fuzz: cannot make a temporary folder");
        std::abort();
    }
    return templ + "/";
}

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

}  // namespace

const std::string& folder() {
    // Never destroyed: the exit handler that removes the folder needs it.
    static const std::string* path = [] {
        auto* p = new std::string(makeFolder());
        std::atexit(removeFolder);
        if (!std::getenv("FUZZ_LOG")) engine::setLogSink([](const std::string&) {});
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({*p});
        files->setWritablePath(*p);
        engine::installFileResolvers();
        return p;
    }();
    return *path;
}

std::string writeFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = folder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror("fuzz: cannot write the input file");
        std::abort();
    }
    return path;
}

void endOfInput() { engine::AutoreleasePool::getInstance()->clear(); }

}  // namespace fuzz
