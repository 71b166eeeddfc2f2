// The store catalogue and the order flow up to the host's payment call
// (without a JavaVM the bridge logs the call it could not make).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "net/CGameNetBean.h"
#include "net/NetNode.h"
#include "net/OMsgOrderInfo.h"
#include "net/OrderBook.h"
#include "net/PayUtil.h"
#include "net/ShopGoods.h"
#include "net/SocketEvent.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"
#include "tests/net/support/NetFixture.h"

namespace {

// One catalogue row as the tests write it. `order` is an int here but travels as a signed 16-bit
// value, so it must stay within -32768 to 32767.
struct GoodsSpec {
    int id;
    const char* name;
    int jewels;
    float price;
    int order;
};

// Builds one catalogue record under the keys that the "s744" handling reads. The caller gets a raw
// pointer it owns and must hand it to a put that attaches it.
XLDataX* goodsRecord(const GoodsSpec& g) {
    auto* r = new XLDataX();
    r->PutInt(0xFE3F, g.id);
    // The length is in bytes, not characters: a name of five Chinese characters in UTF-8 passes
    // 15.
    r->PutUTF8String(0xFE40, g.name, static_cast<int>(std::string(g.name).size()));
    r->PutInt(0xFE43, g.jewels);
    r->PutFloat(0xFE44, g.price);
    r->PutShort(0xFE49, static_cast<std::int16_t>(g.order));
    return r;
}

// Wraps the records in a body array under 0xFF39, in the order given, which is also the order of
// the rows in gShopGoods.
std::unique_ptr<XLDataX> catalogue(const std::vector<GoodsSpec>& goods) {
    auto body = std::make_unique<XLDataX>();
    std::vector<IDataX*> records;
    for (const GoodsSpec& g : goods) records.push_back(goodsRecord(g));
    // The final true hands the records to the array, which frees them with the body. With false
    // the array would hold clones and the ones made here would leak.
    body->PutDataXArray(0xFF39, records.data(), static_cast<int>(records.size()), true);
    return body;
}

// Feeds a command straight to the parser as if it had arrived, so no peer, framing or connection
// is involved. The body moves into the command, so each call needs a fresh one.
void raise(const char* name, std::unique_ptr<IDataX> body) {
    DataXCmd command(name, 0, 0);
    command.set_datax(std::move(body));
    SocketEvent::instance()->parsePacket(command);
}

// Builds an "s75" reply. The texts and the default number are fixed fillers; the cases vary the
// result, pay type and goods id.
std::unique_ptr<XLDataX> orderReply(int result, int payType, int goodsId, std::int64_t number = 12) {
    auto b = std::make_unique<XLDataX>();
    // -1 stands for a reply without a result key, so this helper cannot build one that carries -1
    // as its result.
    if (result != -1) b->PutInt(0xFF3A, result);
    b->PutInt(0xFE50, payType);
    b->PutInt(0xFE68, goodsId);
    b->PutUTF8String(0xFD4E, "GS1", 3);
    b->PutUTF8String(0xFE4F, "x", 1);
    b->PutInt64(0xFDE4, number);
    b->PutUTF8String(0xFD6C, "AB", 2);
    return b;
}

class StoreOrderTest : public nettest::NetFixture {};

TEST_F(StoreOrderTest, TheCatalogueIsReplacedByEveryReply) {
    NetNode::instance();
    // The second row has a negative order value, to show that the 16-bit field keeps its sign on
    // the way into gShopGoods.
    raise("s744", catalogue({{1, "一小袋钻石", 60, 6.0f, 1}, {5, "钻石宝库", 2500, 198.0f, -3}}));
    ASSERT_EQ(gShopGoods.size(), 2u);
    EXPECT_EQ(gShopGoods[0].goodsId, 1);
    EXPECT_EQ(gShopGoods[0].name, "一小袋钻石");
    EXPECT_EQ(gShopGoods[0].jewels, 60);
    EXPECT_FLOAT_EQ(gShopGoods[0].price, 6.0f);
    EXPECT_EQ(gShopGoods[1].orderValue, -3);
    EXPECT_TRUE(h().logContains("###goodsnum=2"));

    // A record without keys keeps the defaults; its neighbours are read.
    auto body = catalogue({{2, "a", 1, 1.0f, 1}});
    // Index 5 lies past the one-element array, so the empty record is appended as the second row.
    // It is attached, hence the bare new.
    body->PutDataXArrayElement(0xFF39, 5, new XLDataX(), true);
    raise("s744", std::move(body));
    ASSERT_EQ(gShopGoods.size(), 2u);
    EXPECT_EQ(gShopGoods[1].goodsId, 0);
    EXPECT_EQ(gShopGoods[1].name, "");

    raise("s744", std::make_unique<XLDataX>());  // no list: empty
    EXPECT_TRUE(gShopGoods.empty());
    EXPECT_TRUE(h().logContains("###goodsnum=0"));
}

TEST_F(StoreOrderTest, AmountsModesAndExtraTexts) {
    struct Price {
        float yuan;
        bool ok;
        int fen;
    };
    // Fractions of a fen are cut, not rounded: 5.999 gives 599. Yet 0.29, whose nearest float lies
    // slightly below it, must still give 29 and not 28. A negative price and NaN are refused, and
    // so is 3.0e7 yuan, because 3,000,000,000 fen exceeds the int maximum of 2,147,483,647.
    for (const Price& p : {Price{6.0f, true, 600}, Price{0.99f, true, 99}, Price{5.999f, true, 599},
                           Price{0.29f, true, 29}, Price{0.0f, true, 0}, Price{198.0f, true, 19800},
                           Price{-1.0f, false, 0}, Price{std::nanf(""), false, 0}, Price{3.0e7f, false, 0}}) {
        SCOPED_TRACE(p.yuan);
        // -1 is no expected amount, so a success that forgets to set the output fails the check.
        // After a refusal the output is left unchecked.
        int fen = -1;
        EXPECT_EQ(PayUtil::priceToFen(p.yuan, fen), p.ok);
        if (p.ok) {
            EXPECT_EQ(fen, p.fen);
        }
    }
    // Pay type 1 maps to mode 0 and 7 to mode 1; -1 means that there is no mode, which later keeps
    // an order from reaching the payment call.
    for (auto [payType, mode] : {std::pair{1, 0}, {7, 1}, {2, -1}, {0, -1}}) EXPECT_EQ(PayUtil::paymentMode(payType), mode);

    PayInfo info;
    info.firstExtra = "x";
    info.secondExtra = "y";
    info.orderNumber = 12;
    struct Extra {
        int platformType;
        std::int64_t number;
        const char* second;
        const char* expected;
    };
    // Types 2 and 5 join the two extras; type 3 drops the first and puts the order number last, so
    // "AB" and 12 give "&AB&12", with both separators kept even when the second extra is empty.
    // Other types give no text. 9007199254740993 is 2^53 + 1, which a double cannot hold, so a
    // detour through floating point would change its last digit.
    for (const Extra& e : {Extra{2, 12, "y", "x&y"}, Extra{5, 12, "y", "x&y"}, Extra{3, 12, "AB", "&AB&12"},
                           Extra{3, 9007199254740993LL, "AB", "&AB&9007199254740993"},
                           Extra{3, -5, "", "&&-5"}, Extra{1, 12, "y", ""}, Extra{-1, 12, "y", ""}}) {
        SCOPED_TRACE(e.platformType);
        info.orderNumber = e.number;
        info.secondExtra = e.second;
        EXPECT_EQ(PayUtil::extraText(e.platformType, info), e.expected);
    }
}

TEST_F(StoreOrderTest, ATapOnAGoodsRowPlacesAnOrder) {
    h().run(engine::Scene::create());
    // Two rows make 0 and 1 the valid indices, so -1 and 2 below are the nearest invalid ones on
    // either side.
    gShopGoods = {ShopGoodsInfo{}, ShopGoodsInfo{}};
    gShopGoods[1].goodsId = 5;
    gShopGoods[1].orderValue = 4;
    for (int index : {-1, 2}) {
        PayUtil::getInstance()->doOrder(h().runningScene(), index);
    }
    EXPECT_EQ(h().runningScene()->getChildrenCount(), 2u);  // two "下单失败" toasts
    EXPECT_EQ(bean()->getQueuedCount(), 0u);

    nettest::Peer peer;
    connectTo(peer);
    PayUtil::getInstance()->doOrder(h().runningScene(), 1);
    PayUtil::getInstance()->doOrder(h().runningScene(), 0);  // within 2 s: dropped
    ASSERT_TRUE(nettest::waitFor([&] { return !peer.frames().empty(); }, [&] { peer.pump(); }));
    // The clock passes the 2 s limit before the frames are counted, so an order that was merely
    // postponed could show up as a second "c75".
    h().advance(2.1f);
    peer.pump();
    ASSERT_EQ(peer.frameNames(), std::vector<std::string>{"c75"});
    const IDataX& body = *peer.frames()[0].body;
    int v = 0;
    // Each check needs the key to be present as well as equal; for the zero fields below, a value
    // check alone could not tell a missing key from a zero.
    EXPECT_TRUE(body.GetInt(0xFE50, v) && v == ShopGoodsInfo::kDefaultPayType);
    EXPECT_TRUE(body.GetInt(0xFE68, v) && v == 5);
    EXPECT_TRUE(body.GetInt(0xFD6B, v) && v == 0);
    EXPECT_TRUE(body.GetInt(0xFD6D, v) && v == 0);
    EXPECT_TRUE(body.GetInt(0xFE49, v) && v == 4);
    EXPECT_TRUE(body.GetInt(0xFF36, v) && v == 0);
}

// Without a JavaVM the bridge writes "... can not call function:payPlatform"
// exactly when the flow reaches the payment call.
TEST_F(StoreOrderTest, AnOrderReplyReachesThePaymentCallOnlyWhenItShould) {
    NetNode::instance();
    raise("s744", catalogue({{3, "一盒钻石", 350, 30.0f, 3}}));
    struct Case {
        const char* name;
        int result, payType, goodsId;
        std::vector<const char*> logged;
        std::vector<const char*> notLogged;
    };
    const char* payCall = "can not call function:payPlatform";
    // The pay types follow the mapping above: 1 and 7 have a mode, 2 has none. Type 2 still logs
    // "###Start Pay", so the mode is judged after that line, while unknown goods stop the flow
    // with "###NO GOODS". A missing result code ends like a refusal.
    const std::vector<Case> cases = {
        {"paid with mode 0", 0, 1, 3, {"###OMsgOrderInfo::decode-2", "###Start Pay", payCall}, {}},
        {"paid with mode 1", 0, 7, 3, {"###Start Pay", payCall}, {}},
        {"a pay type without a mode", 0, 2, 3, {"###Start Pay"}, {payCall}},
        {"goods not in the catalogue", 0, 1, 4, {"###NO GOODS"}, {payCall}},
        {"a refused order", 1, 1, 3, {"###OMsgOrderInfo::decode-1"}, {"decode-2", "###Start Pay", payCall}},
        {"no result code", -1, 1, 3, {"###OMsgOrderInfo::decode-1"}, {"###Start Pay", payCall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens an order for every case, so that a payment call which fails to appear is due to
        // the case itself and not to the order book.
        OrderBook::getInstance()->asked(c.goodsId);  // as "c75" does
        h().clearLog();
        raise("s75", orderReply(c.result, c.payType, c.goodsId));
        for (const char* line : c.logged) EXPECT_TRUE(h().logContains(line)) << line;
        for (const char* line : c.notLogged) EXPECT_FALSE(h().logContains(line)) << line;
    }
}

// Only an order this client asked for with "c75", and only once, reaches
// the payment call: the frames carry no credential.
TEST_F(StoreOrderTest, AnOrderReplyPaysOnlyForAnOrderAskedAndNotYetAnswered) {
    bean();  // the connection comes first, as at launch
    NetNode::instance();
    // Both goods are in the catalogue, so a reply for 3 or 4 cannot be turned away for unknown
    // goods.
    raise("s744", catalogue({{3, "一盒钻石", 350, 30.0f, 3}, {4, "一箱钻石", 700, 60.0f, 4}}));
    const std::string payCall = "can not call function:payPlatform";
    // Counts payment calls over the whole log since it was last cleared, so the result is a
    // running total.
    auto pays = [&] {
        int n = 0;
        for (const std::string& line : h().logLines()) n += line.find(payCall) != std::string::npos;
        return n;
    };
    auto order = [&](int goodsId) {
        // Without this reset the second of two orders in one step would fall within the 2 s limit
        // and be dropped.
        SocketSend::instance()->resetOrderLimit();
        SocketSend::instance()->getOrderInfo(1, goodsId, 0, 0, 3, false);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int paid;  // payment calls so far
    };
    // The steps share one order book, so their order matters. The order for goods 3 that the
    // mismatched reply leaves open is the one the refusal then uses up, and the success reply
    // after it finds nothing to pay. The comma operator runs each lambda's calls from left to
    // right.
    const std::vector<Step> steps = {
        {"twenty replies for orders never made",
         [&] {
             for (int i = 0; i < 20; ++i) raise("s75", orderReply(0, 1, 3 + i % 2));
         },
         0},
        {"an order asked: its reply pays", [&] { order(3), raise("s75", orderReply(0, 1, 3)); }, 1},
        {"the same reply again does not", [&] { raise("s75", orderReply(0, 1, 3)); }, 1},
        {"two orders asked: two replies pay, in any order",
         [&] { order(3), order(4), raise("s75", orderReply(0, 7, 4)), raise("s75", orderReply(0, 1, 3)); }, 3},
        {"a reply for other goods than asked does not",
         [&] { order(3), raise("s75", orderReply(0, 1, 4)); }, 3},
        {"a refusal answers the open order", [&] { raise("s75", orderReply(1, 1, 3)), raise("s75", orderReply(0, 1, 3)); },
         3},
        {"an order asked on a connection that closed is forgotten",
         [&] { order(4), bean()->close(), raise("s75", orderReply(0, 1, 4)); }, 3},
    };
    // Cleared once, before the loop; clearing it per step would break the cumulative `paid`
    // counts.
    h().clearLog();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(pays(), step.paid);
    }
    EXPECT_TRUE(h().logContains("###OMsgOrderInfo: no open order for goods 3; no payment"));
    // Each order asked above has been paid, refused or dropped with its connection, so none may
    // stay open.
    EXPECT_EQ(OrderBook::getInstance()->openCount(), 0u);
}

}  // namespace
