/*
 * Turns catalogue records into display text, replacing amounts that cannot be shown with "0" so a
 * bad record still gets its row.
 */
#include "hall/StoreRows.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "net/ShopGoods.h"

namespace hall {

std::vector<StoreRow> storeRows(const std::vector<ShopGoodsInfo>& goods) {
    std::vector<StoreRow> rows;
    rows.reserve(goods.size());
    for (std::size_t i = 0; i < goods.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        rows.push_back({static_cast<int>(i), "Store/" + std::to_string(std::min(row, kStoreRowPictures)) + ".png",
                        jewelText(goods[i].jewels), wholeYuanText(goods[i].price)});
    }
    return rows;
}

std::string wholeYuanText(float price) {
    // The finite check is needed because NaN would pass both comparisons. The limit is 2 to the
    // power 31, which a float holds exactly; 2147483647 would round up to it.
    if (!std::isfinite(price) || price < 0 || price >= 2147483648.0f) {
        engine::log("Store: a goods price of %g yuan can not be shown", static_cast<double>(price));
        return "0";
    }
    return std::to_string(static_cast<long long>(std::trunc(price)));
}

std::string jewelText(int jewels) {
    if (jewels < 0) {
        engine::log("Store: a goods amount of %d jewels can not be shown", jewels);
        return "0";
    }
    return std::to_string(jewels);
}

}  // namespace hall
