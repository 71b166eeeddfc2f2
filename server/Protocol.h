#pragma once
// Command names and body keys of the game protocol as the server speaks it.
#include <cstdint>

namespace gameserver {
namespace cmd {

// Requests from the client.
constexpr const char* kGameConfig = "c74";
constexpr const char* kOrder = "c75";
constexpr const char* kModifyUser = "c76";
constexpr const char* kPing = "c77";
constexpr const char* kSubmitScore = "c78";
constexpr const char* kRank = "c79";
constexpr const char* kAwardsList = "c80";
constexpr const char* kAward = "c81";
constexpr const char* kUseItem = "c82";

// Replies and pushes.
constexpr const char* kCatalogue = "s744";
constexpr const char* kConfigText = "s745";
constexpr const char* kOrderReply = "s75";
constexpr const char* kModifyUserReply = "s76";
constexpr const char* kPingReply = "s77";
constexpr const char* kSubmitScoreReply = "s78";
constexpr const char* kRankReply = "s79";
constexpr const char* kAwardsListReply = "s80";
constexpr const char* kAwardReply = "s81";
constexpr const char* kJewels = "n74";
constexpr const char* kItemGranted = "n75";
constexpr const char* kItemRefused = "n76";

}  // namespace cmd

namespace key {

// Request keys.
constexpr std::uint16_t kNetProvider = 0xFDA9;
constexpr std::uint16_t kPlatformType = 0xFF42;
constexpr std::uint16_t kGameId = 0xFED5;
constexpr std::uint16_t kNickname = 0xFF48;
constexpr std::uint16_t kPayType = 0xFE50;
constexpr std::uint16_t kGoodsId = 0xFE68;
constexpr std::uint16_t kSex = 0xFE7D;
constexpr std::uint16_t kNewNickname = 0xFE72;
constexpr std::uint16_t kScore = 0xFDF9;
constexpr std::uint16_t kRankFrom = 0xFDA9;
constexpr std::uint16_t kRankCount = 0xFD59;
constexpr std::uint16_t kItemId = 0xFDB2;

// Reply keys.
constexpr std::uint16_t kList = 0xFF39;  // catalogue array; configuration text
constexpr std::uint16_t kResult = 0xFF3A;
constexpr std::uint16_t kGoodsRecordId = 0xFE3F;
constexpr std::uint16_t kGoodsName = 0xFE40;
constexpr std::uint16_t kGoodsJewels = 0xFE43;
constexpr std::uint16_t kGoodsPrice = 0xFE44;
constexpr std::uint16_t kGoodsOrderValue = 0xFE49;
constexpr std::uint16_t kOrderId = 0xFD4E;
constexpr std::uint16_t kOrderExtra1 = 0xFE4F;
constexpr std::uint16_t kOrderExtra2 = 0xFD6C;
constexpr std::uint16_t kOrderNumber = 0xFDE4;
constexpr std::uint16_t kJewelBalance = 0xFE78;
constexpr std::uint16_t kPropCount = 0xFD49;
// Rank rows: the client reads none of them, so these are the server's choice.
constexpr std::uint16_t kRankPosition = 0xFDA9;
constexpr std::uint16_t kRankNickname = 0xFF48;
constexpr std::uint16_t kRankScore = 0xFDF9;

}  // namespace key

// Result codes under kResult.
namespace result {
constexpr int kOk = 0;
constexpr int kUnknown = 1;      // no such goods, award...
constexpr int kNotLoggedIn = 2;  // user id 0
constexpr int kBadRequest = 3;   // a key missing or out of range
constexpr int kStorage = 4;      // the database refused
}  // namespace result

}  // namespace gameserver
