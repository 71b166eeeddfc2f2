/*
 * Each request function puts its values under numeric keys in a fresh body and passes it to send,
 * which adds the user id and game version and wraps it in a DataXCmd with cipher flag 1.
 * sendPacket has the command encipher itself, writes the frame into a temporary buffer and hands
 * that to the shared net bean. The user id is read from UserData at the moment of sending, so the
 * profile must be filled before a request that depends on it. The only state kept here is the time
 * of the last order.
 */
#include "net/SocketSend.h"

#include <memory>
#include <utility>

#include "shell/Helpers.h"
#include "shell/HostBridge.h"
#include "shell/HostGlobals.h"
#include "net/CGameNetBean.h"
#include "net/OrderBook.h"
#include "net/UserData.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace {

void putText(IDataX& body, std::uint16_t key, const std::string& text) {
    body.PutUTF8String(key, text.data(), static_cast<int>(text.size()));
}

void send(const char* name, std::unique_ptr<XLDataX> body) {
    // Enciphered, with the game version the host gave at launch.
    DataXCmd command(name, 1, static_cast<std::uint32_t>(g_game_version));
    command.set_user_id(UserData::getInstance()->userId);
    command.set_datax(std::move(body));
    SocketSend::instance()->sendPacket(command);
}

std::unique_ptr<XLDataX> withGameId() {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFED5, g_game_id);
    return body;
}

}  // namespace

SocketSend::SocketSend() = default;

SocketSend* SocketSend::instance() {
    static SocketSend sender;
    return &sender;
}

void SocketSend::sendPacket(DataXCmd& command) {
    // Asking for the length enciphers the body, so this must come before the frame is sized; 0
    // means that failed.
    const int bodyLength = command.body_length();
    if (bodyLength <= 0) return;
    const int size = DataXCmd::kHeaderLength + bodyLength;
    std::uint8_t small[1024];
    std::unique_ptr<std::uint8_t[]> large;
    std::uint8_t* buffer = small;
    // A body of up to 1005 wire bytes fits the stack buffer with its 19 header bytes; one of 1006
    // goes to the heap.
    if (size > static_cast<int>(sizeof small)) {
        large.reset(new std::uint8_t[static_cast<std::size_t>(size)]);
        buffer = large.get();
    }
    if (!command.encode(buffer, size)) return;
    // Both buffers end with this function, so the pointer is good only during the call.
    CGameNetBean::sharedNetBean()->sendCommand(buffer, size);
}

void SocketSend::getGameConfig(int netProvider, int platformType, int gameId, const std::string& mac,
                               const std::string& imei, const std::string& simInfo, const std::string& imsi,
                               const std::string& nickname) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFDA9, netProvider);
    body->PutInt(0xFF42, platformType);
    body->PutInt(0xFED5, gameId);
    putText(*body, 0xFF43, mac);
    putText(*body, 0xFF44, imei);
    putText(*body, 0xFF45, simInfo);
    putText(*body, 0xFF46, imsi);
    putText(*body, 0xFF48, nickname);
    send("c74", std::move(body));
}

void SocketSend::getOrderInfo(int payType, int goodsId, int a, int b, int c, bool flag) {
    // Whole seconds are compared: after an order at 100, one at 101 is dropped, one at 102 goes
    // out, and so does one at 90. The time is stored before the body is built, so an order whose
    // encoding fails still starts the interval.
    const int now = getCurrentTime();
    // A clock that went back does not block orders until it catches up.
    if (now >= _lastOrderTime && now - _lastOrderTime < kOrderInterval) return;
    _lastOrderTime = now;
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFE50, payType);
    body->PutInt(0xFE68, goodsId);
    body->PutInt(0xFD6B, a);
    // With a = 5 and b = -1, both keys carry 5.
    body->PutInt(0xFD6D, b == -1 ? a : b);
    body->PutInt(0xFE49, c);
    body->PutInt(0xFF36, flag ? 1 : 0);
    send("c75", std::move(body));
    // Reached only by orders that pass the interval check; a dropped tap leaves the order book
    // untouched.
    OrderBook::getInstance()->asked(goodsId);
}

void SocketSend::modifyUserInfo(const std::string& sex, const std::string& nickname) {
    auto body = std::make_unique<XLDataX>();
    // An empty text leaves its key out of the body instead of sending a blank value. With both
    // texts empty the command still goes out.
    if (!sex.empty()) body->PutBytes(0xFE7D, sex.data(), static_cast<int>(sex.size()));
    if (!nickname.empty()) putText(*body, 0xFE72, nickname);
    send("c76", std::move(body));
}

void SocketSend::exeHallPing() { send("c77", std::make_unique<XLDataX>()); }

void SocketSend::submitScore(int score) {
    auto body = withGameId();
    body->PutInt(0xFDF9, score);
    send("c78", std::move(body));
}

void SocketSend::getRankData(int a, int b) {
    auto body = withGameId();
    body->PutInt(0xFDA9, a);
    body->PutInt(0xFD59, b);
    send("c79", std::move(body));
}

void SocketSend::getAwardsData() { send("c80", withGameId()); }

void SocketSend::getAward(int id) {
    auto body = withGameId();
    body->PutInt(0xFDB2, id);
    send("c81", std::move(body));
}

void SocketSend::useItemById(int itemId) {
    auto body = withGameId();
    body->PutInt(0xFDB2, itemId);
    send("c82", std::move(body));
}

void getGameConfig() {
    // The host is asked in this order (arguments would be evaluated in any).
    const int netProvider = xGetNetProvider();
    const std::string mac = xGetMAC();
    const std::string imei = xGetImei();
    const std::string simInfo = xGetSimInfo();
    const std::string imsi = xGetImsi();
    UserData* user = UserData::getInstance();
    SocketSend::instance()->getGameConfig(netProvider, user->platformType, g_game_id, mac, imei, simInfo, imsi,
                                          user->nickname);
}
