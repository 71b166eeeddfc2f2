#pragma once
// The props the games buy with jewels: per item id, what one purchase costs
// and how many of the prop it adds. Every game's prompt offers five props for
// five jewels, and the games share item ids 1 to 3 (hints, undo, revives,
// bombs...: the meaning is each game's own), so the built-in table is that one
// offer for each of the three ids.
#include <string>
#include <vector>

namespace gameserver {

struct Item {
    int id = 0;
    int price = 0;  // jewels
    int count = 0;  // props added per purchase
};

class ItemTable {
public:
    static ItemTable defaults();
    // A JSON array of objects {"id", "price", "count"}. False with an error
    // naming the file.
    static bool load(const std::string& path, ItemTable& out, std::string& error);

    const Item* find(int id) const;
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

}  // namespace gameserver
