#pragma once
// The jewel store's goods: what each one costs in yuan and how many jewels it
// gives. Sent to every client after its first request, used to create orders
// and, when an order is paid, to credit its jewels.
#include <cstdint>
#include <string>
#include <vector>

namespace gameserver {

struct Goods {
    int id = 0;
    std::string name;  // UTF-8
    int jewels = 0;
    float price = 0;  // yuan
    std::int16_t orderValue = 0;
    int payType = 1;
};

class Catalogue {
public:
    // The built-in six goods.
    static Catalogue defaults();
    // A JSON array of objects {"id", "name", "jewels", "price", and optionally
    // "order" and "payType"}. False with an error naming the file.
    static bool load(const std::string& path, Catalogue& out, std::string& error);

    const std::vector<Goods>& goods() const { return goods_; }
    const Goods* find(int id) const;

private:
    std::vector<Goods> goods_;
};

}  // namespace gameserver
