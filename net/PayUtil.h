#pragma once
// The store's order flow: a tap on a goods row becomes the order request
// "c75"; the server's order reply ("s75", decoded by OMsgOrderInfo) becomes
// the host's payment call. The library grants nothing itself: the jewel
// balance changes only through the server's "n74".
#include <string>

#include "net/OMsgOrderInfo.h"

namespace engine {
class Node;
}
struct ShopGoodsInfo;

// What "c75" carries.
struct OrderRequest {
    int payType = 0;
    int goodsId = 0;
    int a = 0;  // 0xFD6B
    int b = 0;  // 0xFD6D
    int orderValue = 0;
    bool flag = false;
};

class PayUtil {
public:
    static PayUtil* getInstance();

    // Orders the catalogue record at `index` (a store row's tag); an index
    // outside the catalogue shows the toast "下单失败" on `node`.
    void doOrder(engine::Node* node, int index);
    // "c75", subject to the sender's 2 s limit.
    void getOrder(const OrderRequest& order);
    // Calls the host's payment for a successful order reply (`code` has no effect).
    void startPay(engine::Node* node, int code, const PayInfo& info);

    // The payment mode of a reply's pay type: 1 -> 0, 7 -> 1, else -1 (no payment).
    static int paymentMode(int payType);
    // The amount in fen: the price in yuan times 100, cut towards zero. The
    // cut forgives the float's own rounding (0.29 yuan is 29 fen, not 28);
    // false for a price that is negative, not a number or too large.
    static bool priceToFen(float price, int& fen);
    // The extra text by the login platform's kind: 2 or 5 "first&second",
    // 3 "&second&number", any other "".
    static std::string extraText(int platformType, const PayInfo& info);
};
