#pragma once
// What the jewel store shows for the catalogue: one row per record, in
// catalogue order. Row k (from 1) shows record k - 1 with the picture
// "Store/k.png" up to 5 and "Store/5.png" for every later row, the jewel
// amount, and the price cut towards zero to whole yuan; its buy button
// orders record k - 1.
#include <string>
#include <vector>

struct ShopGoodsInfo;

namespace hall {

struct StoreRow {
    int record;           // catalogue index, the buy button's tag
    std::string picture;  // "Store/%d.png"
    std::string jewels;   // decimal
    std::string price;    // whole yuan, decimal
};

constexpr int kStoreRowPictures = 5;

std::vector<StoreRow> storeRows(const std::vector<ShopGoodsInfo>& goods);

// The price in whole yuan, cut towards zero ("5" for 5.5); a price from the
// server that is negative, not a number or beyond the int range shows "0"
// with a log line.
std::string wholeYuanText(float price);
// The jewel amount; a negative one shows "0" with a log line.
std::string jewelText(int jewels);

}  // namespace hall
