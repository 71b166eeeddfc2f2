/*
 * Rebuilds the shared catalogue from a server body, one record per array element, in the order
 * received.
 */
#include "net/ShopGoods.h"

#include <memory>

#include "engine/base/Log.h"
#include "net/BodyText.h"
#include "net/codec/IDataX.h"

std::vector<ShopGoodsInfo> gShopGoods;

void parseShopGoods(const IDataX& body) {
    int count = 0;
    // A missing array counts as an empty one, so the old catalogue is still cleared.
    if (!body.GetDataXArraySize(0xFF39, count) || count < 0) count = 0;
    gShopGoods.clear();
    for (int i = 0; i < count; ++i) {
        ShopGoodsInfo goods;
        std::unique_ptr<IDataX> element;
        if (body.GetDataXArrayElement(0xFF39, i, element) && element) {
            element->GetInt(0xFE3F, goods.goodsId);
            element->GetInt(0xFE43, goods.jewels);
            std::int16_t orderValue = 0;
            if (element->GetShort(0xFE49, orderValue)) goods.orderValue = orderValue;
            element->GetFloat(0xFE44, goods.price);
            getUtf8Text(*element, 0xFE40, goods.name);
        }
        // An unreadable element is stored as a default record, which keeps later indexes equal to
        // the server's positions.
        gShopGoods.push_back(goods);
    }
    engine::log("###goodsnum=%d", static_cast<int>(gShopGoods.size()));
}
