// Fuzzes the server's setting files: the first byte picks the file (the
// catalogue, the props table or the configuration text), the rest is its
// contents. A file that is refused says why and names itself; one that is
// accepted gives a table whose entries can be found by their ids.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzFiles.h"
#include "server/Catalogue.h"
#include "server/ConfigText.h"
#include "server/ItemTable.h"

namespace {

template <typename T>
void load(const std::string& path) {
    T table;
    std::string error;
    if (!T::load(path, table, error)) {
        if (error.find(path) == std::string::npos) std::abort();
        return;
    }
    if constexpr (std::is_same_v<T, gameserver::Catalogue>) {
        for (const gameserver::Goods& g : table.goods())
            if (table.find(g.id) != &g || g.name.empty()) std::abort();
    } else if constexpr (std::is_same_v<T, gameserver::ItemTable>) {
        for (const gameserver::Item& item : table.items())
            if (table.find(item.id) != &item || item.count <= 0 || item.price < 0) std::abort();
    } else {
        if (table.text().empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string path = fuzz::writeFile("settings.json", data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            load<gameserver::Catalogue>(path);
            break;
        case 1:
            load<gameserver::ItemTable>(path);
            break;
        default:
            load<gameserver::ConfigText>(path);
            break;
    }
    return 0;
}
