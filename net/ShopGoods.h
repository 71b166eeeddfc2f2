#pragma once
// The store catalogue the server sends after login ("s744"), in the order of
// the reply; replaced as a whole by every catalogue. Rendering thread only.
#include <string>
#include <vector>

class IDataX;

struct ShopGoodsInfo {
    // The pay type sent with an order of this goods; no catalogue key fills
    // it. The server's order reply carries the pay type that decides the
    // payment, so 1 (the platform's ordinary payment) is only the request's
    // proposal.
    static constexpr int kDefaultPayType = 1;

    int goodsId = 0;         // 0xFE3F
    std::string name;        // 0xFE40
    int jewels = 0;          // 0xFE43
    float price = 0;         // 0xFE44, yuan
    int orderValue = 0;      // 0xFE49, read as a short
    int payType = kDefaultPayType;
};

extern std::vector<ShopGoodsInfo> gShopGoods;

// Rebuilds gShopGoods from a catalogue body (array under 0xFF39; none
// empties it) and logs "###goodsnum=%d".
void parseShopGoods(const IDataX& body);
