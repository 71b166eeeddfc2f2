/*
 * Answers one client command at a time: handle picks a method by the command's name, and that
 * method checks the request, consults the database, catalogue or item table, and adds its replies
 * to the Answer. A user id of 0 counts as not logged in: orders, nickname changes, scores and item
 * purchases are refused for it, while the configuration and the ranking are still answered. Prices
 * and jewel amounts are taken from the server's own tables, so a request can only name what it
 * wants and not what it costs.
 */
#include "server/GameService.h"

#include <cinttypes>
#include <cstdio>

#include "server/Catalogue.h"
#include "server/ConfigText.h"
#include "server/Database.h"
#include "server/ItemTable.h"
#include "server/Log.h"
#include "server/Protocol.h"

namespace gameserver {

namespace {

// Nicknames longer than this are refused (the hall shows a few characters).
constexpr int kMaxNicknameBytes = 120;
constexpr int kDefaultRankRows = 10;
constexpr int kMaxRankRows = 20;

std::unique_ptr<XLDataX> newBody() { return std::make_unique<XLDataX>(); }

// Serves for refusals as it is, and as the start of a successful reply to which the caller adds
// its fields.
std::unique_ptr<XLDataX> resultBody(int code) {
    auto body = newBody();
    body->PutInt(key::kResult, code);
    return body;
}

void putText(XLDataX& body, std::uint16_t k, const std::string& text) {
    body.PutUTF8String(k, text.data(), static_cast<int>(text.size()));
}

// A UTF-8 text of the request, or false when absent or longer than maxBytes.
bool readText(const IDataX& body, std::uint16_t k, int maxBytes, std::string& out) {
    int length = 0;
    // The call without a buffer only asks for the length, so the limit is checked before memory is
    // taken for the text. A length of exactly maxBytes is accepted.
    if (!body.GetUTF8String(k, nullptr, length) || length < 0 || length > maxBytes) return false;
    out.assign(static_cast<std::size_t>(length), '\0');
    // An empty text counts as present and returns true, so callers that need a real text must also
    // test for empty.
    return length == 0 || body.GetUTF8String(k, out.data(), length);
}

}  // namespace

GameService::GameService(Database& db, const Catalogue& catalogue, const ItemTable& items, const ConfigText& config)
    : db_(db), catalogue_(catalogue), items_(items), config_(config) {}

std::unique_ptr<XLDataX> GameService::jewelBody(int balance) {
    auto body = newBody();
    body->PutInt(key::kJewelBalance, balance);
    return body;
}

void GameService::handle(std::int64_t userId, const std::string& name, const IDataX& body, Answer& out) {
    if (name == cmd::kGameConfig) {
        gameConfig(userId, body, out);
    } else if (name == cmd::kOrder) {
        order(userId, body, out);
    } else if (name == cmd::kModifyUser) {
        modifyUser(userId, body, out);
    } else if (name == cmd::kPing) {
        out.replies.push_back({cmd::kPingReply, newBody()});
    } else if (name == cmd::kSubmitScore) {
        submitScore(userId, body, out);
    } else if (name == cmd::kRank) {
        rank(body, out);
    } else if (name == cmd::kAwardsList) {
        // No awards are offered: an empty list.
        auto reply = resultBody(result::kOk);
        reply->PutDataXArray(key::kList, nullptr, 0, true);
        out.replies.push_back({cmd::kAwardsListReply, std::move(reply)});
    } else if (name == cmd::kAward) {
        award(body, out);
    } else if (name == cmd::kUseItem) {
        useItem(userId, body, out);
    } else {
        // An unknown name gets no reply. It comes from the client, so at most 32 bytes of it go
        // into the log.
        logLine("user %" PRId64 ": unknown command \"%.32s\" ignored", userId, name.c_str());
    }
}

// Adds up to three replies in this order: catalogue, configuration text, balance. The first two
// are already in out when the balance cannot be read, so they stay there. User id 0 gets a balance
// of 0 without touching the database.
void GameService::gameConfig(std::int64_t userId, const IDataX& body, Answer& out) {
    // The catalogue.
    std::vector<IDataX*> goods;
    goods.reserve(catalogue_.goods().size());
    for (const Goods& g : catalogue_.goods()) {
        auto* record = new XLDataX();
        record->PutInt(key::kGoodsRecordId, g.id);
        putText(*record, key::kGoodsName, g.name);
        record->PutInt(key::kGoodsJewels, g.jewels);
        record->PutFloat(key::kGoodsPrice, g.price);
        record->PutShort(key::kGoodsOrderValue, g.orderValue);
        goods.push_back(record);
    }
    auto catalogue = newBody();
    // The records are deleted here only when the array was not taken; after a success this method
    // must leave them alone, or they would be freed twice.
    if (!catalogue->PutDataXArray(key::kList, goods.data(), static_cast<int>(goods.size()), true)) {
        for (IDataX* g : goods) delete g;
    }
    out.replies.push_back({cmd::kCatalogue, std::move(catalogue)});

    // The configuration text.
    auto config = newBody();
    putText(*config, key::kList, config_.text());
    out.replies.push_back({cmd::kConfigText, std::move(config)});

    // The balance. One the store cannot read is not sent: a wrong 0 would
    // show the player jewels lost.
    int jewels = 0;
    if (userId != 0) {
        std::string nickname;
        // A nickname is optional here: one that is absent, empty or too long is skipped and the
        // balance still follows, whereas modifyUser answers a too long one with an error.
        if (readText(body, key::kNickname, kMaxNicknameBytes, nickname) && !nickname.empty()) {
            db_.setNickname(userId, nickname);
        }
        if (!db_.jewels(userId, jewels)) {
            logLine("user %" PRId64 ": balance unreadable, not sent", userId);
            return;
        }
    }
    out.replies.push_back({cmd::kJewels, jewelBody(jewels)});
}

// Joins two random draws into one 64-bit value, the first as the upper half. Draws of 1 and 2 give
// GS0000000100000002: 18 characters and the terminator, which fit the 24 bytes. The zero padding
// keeps the length of each id the same.
std::string GameService::newOrderId() {
    char text[24];
    const std::uint64_t value = static_cast<std::uint64_t>(orderIds_()) << 32 | orderIds_();
    std::snprintf(text, sizeof text, "GS%016" PRIx64, value);
    return text;
}

// Only records an open order and tells the client its id; no jewels are credited here. That is
// left to Database::completeOrder, which works from the amount stored now.
void GameService::order(std::int64_t userId, const IDataX& body, Answer& out) {
    int goodsId = 0;
    if (userId == 0) {
        logLine("order refused: not logged in");
        out.replies.push_back({cmd::kOrderReply, resultBody(result::kNotLoggedIn)});
        return;
    }
    // A missing goods id and one not in the catalogue end the same way; with the key missing, find
    // is not called.
    const Goods* goods = body.GetInt(key::kGoodsId, goodsId) ? catalogue_.find(goodsId) : nullptr;
    if (!goods) {
        logLine("user %" PRId64 ": order for unknown goods %d refused", userId, goodsId);
        out.replies.push_back({cmd::kOrderReply, resultBody(result::kUnknown)});
        return;
    }
    // Order ids are random; a repeat is refused by the table and tried again.
    std::string orderId;
    std::int64_t number = 0;
    bool stored = false;
    // createOrder does not say why it failed, so a storage error is also tried three times before
    // the client is told. Each attempt draws a fresh id, and orderId ends up holding the one that
    // was stored.
    for (int attempt = 0; attempt < 3 && !stored; ++attempt) {
        orderId = newOrderId();
        stored = db_.createOrder(orderId, userId, goods->id, goods->jewels, number);
    }
    if (!stored) {
        out.replies.push_back({cmd::kOrderReply, resultBody(result::kStorage)});
        return;
    }
    logLine("user %" PRId64 ": order %s for goods %d (%d jewels)", userId, orderId.c_str(), goods->id, goods->jewels);
    auto reply = resultBody(result::kOk);
    reply->PutInt(key::kPayType, goods->payType);
    reply->PutInt(key::kGoodsId, goods->id);
    putText(*reply, key::kOrderId, orderId);
    putText(*reply, key::kOrderExtra1, std::to_string(userId));
    putText(*reply, key::kOrderExtra2, std::to_string(goods->id));
    reply->PutInt64(key::kOrderNumber, number);
    out.replies.push_back({cmd::kOrderReply, std::move(reply)});
}

void GameService::modifyUser(std::int64_t userId, const IDataX& body, Answer& out) {
    if (userId == 0) {
        out.replies.push_back({cmd::kModifyUserReply, resultBody(result::kNotLoggedIn)});
        return;
    }
    std::string nickname;
    int length = 0;
    // Asked separately from readText, whose false would not tell an absent nickname from one that
    // is too long. Absent is fine, too long is a bad request.
    bool hasNickname = body.GetUTF8String(key::kNewNickname, nullptr, length);
    if (hasNickname && !readText(body, key::kNewNickname, kMaxNicknameBytes, nickname)) {
        out.replies.push_back({cmd::kModifyUserReply, resultBody(result::kBadRequest)});
        return;
    }
    // An absent or empty nickname changes nothing and is still answered with kOk, so a stored name
    // cannot be blanked this way.
    if (hasNickname && !nickname.empty() && !db_.setNickname(userId, nickname)) {
        out.replies.push_back({cmd::kModifyUserReply, resultBody(result::kStorage)});
        return;
    }
    out.replies.push_back({cmd::kModifyUserReply, resultBody(result::kOk)});
}

void GameService::submitScore(std::int64_t userId, const IDataX& body, Answer& out) {
    int score = 0;
    if (userId == 0) {
        out.replies.push_back({cmd::kSubmitScoreReply, resultBody(result::kNotLoggedIn)});
        return;
    }
    if (!body.GetInt(key::kScore, score) || score < 0) {
        out.replies.push_back({cmd::kSubmitScoreReply, resultBody(result::kBadRequest)});
        return;
    }
    int best = 0;
    if (!db_.submitScore(userId, score, best)) {
        out.replies.push_back({cmd::kSubmitScoreReply, resultBody(result::kStorage)});
        return;
    }
    auto reply = resultBody(result::kOk);
    // Sends back the stored best and not the submitted score: with 500 stored, a submitted 300 is
    // answered with 500.
    reply->PutInt(key::kScore, best);
    out.replies.push_back({cmd::kSubmitScoreReply, std::move(reply)});
}

void GameService::rank(const IDataX& body, Answer& out) {
    int rows = kDefaultRankRows;
    // The default is set again here so that nothing depends on what a failed GetInt leaves in
    // rows. A request for 0 or -3 rows gives 10, and one for 50 is cut to 20 below.
    if (!body.GetInt(key::kRankCount, rows) || rows <= 0) rows = kDefaultRankRows;
    if (rows > kMaxRankRows) rows = kMaxRankRows;
    std::vector<Database::RankRow> table;
    if (!db_.topScores(rows, table)) {
        out.replies.push_back({cmd::kRankReply, resultBody(result::kStorage)});
        return;
    }
    std::vector<IDataX*> list;
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto* row = new XLDataX();
        // The position is the place in the returned list counted from 1, so players with equal
        // scores still get different positions.
        row->PutInt(key::kRankPosition, static_cast<int>(i + 1));
        putText(*row, key::kRankNickname, table[i].nickname);
        row->PutInt(key::kRankScore, table[i].score);
        list.push_back(row);
    }
    auto reply = resultBody(result::kOk);
    if (!reply->PutDataXArray(key::kList, list.data(), static_cast<int>(list.size()), true)) {
        for (IDataX* row : list) delete row;
    }
    out.replies.push_back({cmd::kRankReply, std::move(reply)});
}

void GameService::award(const IDataX& body, Answer& out) {
    // No award exists, so none can be collected.
    auto reply = resultBody(result::kUnknown);
    int id = 0;
    // The requested id is echoed when there was one, so that the client can tell which award the
    // refusal is for.
    if (body.GetInt(key::kItemId, id)) reply->PutInt(key::kItemId, id);
    out.replies.push_back({cmd::kAwardReply, std::move(reply)});
}

void GameService::useItem(std::int64_t userId, const IDataX& body, Answer& out) {
    int itemId = 0;
    const bool hasItem = body.GetInt(key::kItemId, itemId);
    // Captures by reference and reads hasItem and itemId, so it must stay below both. The refusal
    // carries no reason code; the reason goes to the log, except when the player simply has too
    // few jewels.
    auto refuse = [&] {
        auto reply = newBody();
        if (hasItem) reply->PutInt(key::kItemId, itemId);
        out.replies.push_back({cmd::kItemRefused, std::move(reply)});
    };
    if (userId == 0) {
        logLine("item %d refused: not logged in", itemId);
        refuse();
        return;
    }
    const Item* item = hasItem ? items_.find(itemId) : nullptr;
    if (!item) {
        logLine("user %" PRId64 ": unknown item %d%s refused", userId, itemId, hasItem ? "" : " (no item key)");
        refuse();
        return;
    }
    int count = 0, balance = 0;
    // item->count is how many props this purchase adds, while the local count receives how many
    // the player holds afterwards. With 2 held and 3 bought, the reply carries 5.
    switch (db_.buyItem(userId, item->id, item->price, item->count, count, balance)) {
        case Database::Outcome::Done: {
            auto reply = newBody();
            reply->PutInt(key::kPropCount, count);
            reply->PutInt(key::kItemId, item->id);
            out.replies.push_back({cmd::kItemGranted, std::move(reply)});
            // The new balance is handed to the caller in the Answer instead of as a reply here. It
            // is set only after a completed purchase, since a refusal leaves the jewels as they
            // were.
            out.balanceChanged = true;
            out.balance = balance;
            return;
        }
        case Database::Outcome::NotEnough:
            refuse();
            return;
        default:
            logLine("user %" PRId64 ": item %d not sold (storage failure)", userId, itemId);
            refuse();
            return;
    }
}

}  // namespace gameserver
