/*
 * Holds the offers of props for jewels, either the built-in ones or a list read from a JSON file,
 * and looks them up by item id. Loading checks every entry before the caller's table is replaced,
 * so a faulty file leaves that table as it was.
 */
#include "server/ItemTable.h"

#include <climits>
#include <set>

#include "server/JsonFile.h"

namespace gameserver {

namespace {

constexpr std::size_t kMaxItems = 1000;

}  // namespace

ItemTable ItemTable::defaults() {
    ItemTable t;
    t.items_ = {{1, 5, 5}, {2, 5, 5}, {3, 5, 5}};
    return t;
}

bool ItemTable::load(const std::string& path, ItemTable& out, std::string& error) {
    nlohmann::json doc;
    if (!readJsonFile(path, doc, error)) return false;
    if (!doc.is_array() || doc.empty() || doc.size() > kMaxItems) {
        error = path + ": must be an array of 1 to " + std::to_string(kMaxItems) + " items";
        return false;
    }
    ItemTable t;
    std::set<int> ids;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        const std::string where = path + ": item " + std::to_string(i);
        if (!entry.is_object()) {
            error = where + ": must be an object";
            return false;
        }
        long long id = 0, price = 0, count = 0;
        // The bounds keep the three values inside int, which the casts below rely on. A price of 0
        // is accepted, a count of 0 is not.
        if (!readIntField(entry, "id", INT_MIN, INT_MAX, id, where, error) ||
            !readIntField(entry, "price", 0, 1000000, price, where, error) ||
            !readIntField(entry, "count", 1, 1000000, count, where, error)) {
            return false;
        }
        // Ids must be unique because find() stops at the first match and would not reach a second
        // entry.
        if (!ids.insert(static_cast<int>(id)).second) {
            error = where + ": item id " + std::to_string(id) + " appears twice";
            return false;
        }
        t.items_.push_back({static_cast<int>(id), static_cast<int>(price), static_cast<int>(count)});
    }
    out = std::move(t);
    return true;
}

// Null for an unknown id. The pointer leads into the table's own vector, so it must not outlive
// the table or a change to it.
const Item* ItemTable::find(int id) const {
    for (const Item& item : items_) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

}  // namespace gameserver
