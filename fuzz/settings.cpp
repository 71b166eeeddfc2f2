// Fuzzes the settings-store file loader: the input becomes "UserDefault.xml"
// in the writable path and the store is loaded afresh from it. The key "k"
// is read as every type; a value can only come from a file that was kept or
// from the entries before the damage of one that was set aside. Then one
// value (the input's last bytes, whatever they are) is stored, flushed and
// loaded again: it and "k" must read back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzFiles.h"

namespace {

using engine::SettingsStore;

// Set-aside files of refused inputs, so that they do not pile up.
void removeSetAside() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(fuzz::folder(), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().find(".damaged") != std::string::npos) {
            std::filesystem::remove(it->path(), ec);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::writeFile(SettingsStore::kFileName, data, size);
    SettingsStore::resetInstance();
    SettingsStore* store = SettingsStore::getInstance();
    if (SettingsStore::getFilePath() != path) std::abort();

    store->getBoolForKey("k");
    store->getIntegerForKey("k", 7);
    store->getFloatForKey("k");
    store->getDoubleForKey("k");
    const bool known = store->isKnownKey("k");
    const std::string before = store->getStringForKey("k");
    std::error_code ec;
    const bool kept = std::filesystem::exists(path, ec) || std::filesystem::exists(path + ".damaged", ec);
    if (known && !kept) std::abort();  // values come only from a file that was read

    const size_t tail = std::min<size_t>(size, 24);
    const std::string value(reinterpret_cast<const char*>(data) + size - tail, tail);
    store->setStringForKey("fuzz value", value);
    if (!store->flush()) std::abort();
    SettingsStore::resetInstance();
    if (store->getStringForKey("fuzz value") != value) std::abort();
    if (store->getStringForKey("k") != before) std::abort();
    removeSetAside();
    return 0;
}
