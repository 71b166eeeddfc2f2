/*
 * Covers both ends of a purchase. doOrder turns a catalogue position into an order request;
 * startPay, given the server's reply, finds the goods again by id and hands the host the amount to
 * pay. That amount comes from the catalogue, while the order id, pay type and extra texts come
 * from the reply. Unknown goods, a pay type without a mode or an unusable price end startPay
 * before the host is called.
 */
#include "net/PayUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/GameToast.h"
#include "shell/Helpers.h"
#include "shell/HostBridge.h"
#include "engine/base/Log.h"
#include "net/ShopGoods.h"
#include "net/SocketSend.h"
#include "net/UserData.h"

PayUtil* PayUtil::getInstance() {
    static PayUtil util;
    return &util;
}

void PayUtil::doOrder(engine::Node* node, int index) {
    // The index is a position in gShopGoods, not a goods id; with an empty catalogue each index
    // fails here.
    if (index < 0 || index >= static_cast<int>(gShopGoods.size())) {
        if (node) {
            GameToast::getInstance()->toast(node, unicode2Utf8("下单失败"), 1.25f, 270, 480);
        } else {
            engine::log("PayUtil::doOrder: goods %d is not in the catalogue", index);
        }
        return;
    }
    const ShopGoodsInfo& goods = gShopGoods[static_cast<std::size_t>(index)];
    OrderRequest order;
    order.payType = goods.payType;
    order.goodsId = goods.goodsId;
    order.a = 0;
    order.b = 0;
    order.orderValue = goods.orderValue;
    order.flag = false;
    getOrder(order);
}

void PayUtil::getOrder(const OrderRequest& order) {
    SocketSend::instance()->getOrderInfo(order.payType, order.goodsId, order.a, order.b, order.orderValue,
                                         order.flag);
}

int PayUtil::paymentMode(int payType) {
    switch (payType) {
        case 1:
            return 0;
        case 7:
            return 1;
        default:
            return -1;
    }
}

bool PayUtil::priceToFen(float price, int& fen) {
    if (!std::isfinite(price) || price < 0) return false;
    const double exact = static_cast<double>(price) * 100.0;
    // A float holds a price to about one part in 2^24: 0.29 is stored as
    // 0.28999999..., which must still pay 29 fen, while 5.999 pays 599.
    const double slack = std::max(1e-6, exact * std::ldexp(1.0, -22));
    const double cut = std::floor(exact + slack);
    // Compared as a double before the cast, since converting a value beyond the int range is
    // undefined.
    if (cut > static_cast<double>(INT_MAX)) return false;
    fen = static_cast<int>(cut);
    return true;
}

std::string PayUtil::extraText(int platformType, const PayInfo& info) {
    switch (platformType) {
        case 2:
        case 5:
            return info.firstExtra + "&" + info.secondExtra;
        // The first part stays empty but its separator remains: a secondExtra of "x" and order
        // number 42 give "&x&42".
        case 3:
            // The order number in decimal, whatever the width of long.
            return std::string() + "&" + info.secondExtra + "&" + std::to_string(info.orderNumber);
        default:
            return std::string();
    }
}

void PayUtil::startPay(engine::Node*, int, const PayInfo& info) {
    engine::log("###Start Pay");
    const ShopGoodsInfo* goods = nullptr;
    for (const ShopGoodsInfo& g : gShopGoods) {
        if (g.goodsId == info.goodsId) {
            goods = &g;
            break;
        }
    }
    if (!goods) {
        engine::log("###NO GOODS");
        return;
    }
    const int mode = paymentMode(info.payType);
    if (mode < 0) return;
    int fen = 0;
    if (!priceToFen(goods->price, fen)) {
        engine::log("PayUtil::startPay: goods %d has no payable price", goods->goodsId);
        return;
    }
    payPlatform(info.orderId, fen, goods->name, extraText(UserData::getInstance()->platformType, info), mode);
}
