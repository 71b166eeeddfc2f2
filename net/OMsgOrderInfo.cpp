/*
 * Decodes an order reply in two stages: the result code decides whether the payment fields are
 * read at all.
 */
#include "net/OMsgOrderInfo.h"

#include "engine/base/Log.h"
#include "net/BodyText.h"
#include "net/codec/IDataX.h"

bool OMsgOrderInfo::decode(const IDataX& body, PayInfo& info) {
    // Starts at -1, so that a missing code counts as a refusal, not as success.
    int result = -1;
    body.GetInt(0xFF3A, result);
    engine::log("###OMsgOrderInfo::decode-1");
    if (result != 0) return false;
    engine::log("###OMsgOrderInfo::decode-2");
    body.GetInt(0xFE50, info.payType);
    body.GetInt(0xFE68, info.goodsId);
    getUtf8Text(body, 0xFD4E, info.orderId);
    getUtf8Text(body, 0xFE4F, info.firstExtra);
    body.GetInt64(0xFDE4, info.orderNumber);
    getUtf8Text(body, 0xFD6C, info.secondExtra);
    return true;
}
