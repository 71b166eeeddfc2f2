/*
 * Builds the list of goods, either from the built-in table or from a JSON file, and looks goods up
 * by id. Loading checks the goods one at a time and stops at the first problem, with an error that
 * names the file and, past the outer array, the position of the entry. Goods keep the order in
 * which they were listed.
 */
#include "server/Catalogue.h"

#include <climits>
#include <set>

#include "server/JsonFile.h"

namespace gameserver {

namespace {

// Goods counts above this make a catalogue reply too large to be useful.
constexpr std::size_t kMaxGoods = 200;
constexpr std::size_t kMaxNameBytes = 120;

}  // namespace

Catalogue Catalogue::defaults() {
    Catalogue c;
    c.goods_ = {
        {1, "一小袋钻石", 60, 6.0f, 1, 1},
        {2, "一袋钻石", 130, 12.0f, 2, 1},
        {3, "一盒钻石", 350, 30.0f, 3, 1},
        {4, "一箱钻石", 600, 50.0f, 4, 1},
        {5, "一大箱钻石", 1200, 98.0f, 5, 1},
        {6, "钻石宝库", 2500, 198.0f, 6, 1},
    };
    return c;
}

bool Catalogue::load(const std::string& path, Catalogue& out, std::string& error) {
    nlohmann::json doc;
    if (!readJsonFile(path, doc, error)) return false;
    if (!doc.is_array() || doc.empty() || doc.size() > kMaxGoods) {
        error = path + ": must be an array of 1 to " + std::to_string(kMaxGoods) + " goods";
        return false;
    }
    // Goods collect in a local object and reach out only after the last one passes, so a refused
    // file leaves the caller's catalogue as it was.
    Catalogue c;
    std::set<int> ids;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        const std::string where = path + ": goods " + std::to_string(i);
        if (!entry.is_object()) {
            error = where + ": must be an object";
            return false;
        }
        Goods g;
        // An entry without "order" takes its position counted from 1, so the third one gets 3;
        // "payType" falls back to 1.
        long long id = 0, jewels = 0, order = static_cast<long long>(i + 1), payType = 1;
        double price = 0;
        // The bounds asked for here match the narrower types Goods stores, which the casts below
        // rely on.
        if (!readIntField(entry, "id", 1, INT_MAX, id, where, error) ||
            !readTextField(entry, "name", kMaxNameBytes, g.name, where, error) ||
            !readIntField(entry, "jewels", 1, 100000000, jewels, where, error) ||
            !readNumberField(entry, "price", 0.0, 1000000.0, price, where, error)) {
            return false;
        }
        if (entry.contains("order") && !readIntField(entry, "order", SHRT_MIN, SHRT_MAX, order, where, error)) {
            return false;
        }
        if (entry.contains("payType") && !readIntField(entry, "payType", 0, INT_MAX, payType, where, error)) {
            return false;
        }
        if (!ids.insert(static_cast<int>(id)).second) {
            error = where + ": goods id " + std::to_string(id) + " appears twice";
            return false;
        }
        g.id = static_cast<int>(id);
        g.jewels = static_cast<int>(jewels);
        g.price = static_cast<float>(price);
        g.orderValue = static_cast<std::int16_t>(order);
        g.payType = static_cast<int>(payType);
        c.goods_.push_back(std::move(g));
    }
    out = std::move(c);
    return true;
}

// Ids are unique after load, so the first match is the only one; null means no such goods.
const Goods* Catalogue::find(int id) const {
    for (const Goods& g : goods_) {
        if (g.id == id) return &g;
    }
    return nullptr;
}

}  // namespace gameserver
