#pragma once
// The one place that builds requests to the game server: each operation
// fills a body, wraps it in an enciphered command carrying the player's user
// id and the game version, and hands the frame to the game connection (sent
// at once, or queued until the connection is up). Answers come later as
// events. Rendering thread only.
#include <cstdint>
#include <string>

class DataXCmd;

class SocketSend {
public:
    // Order requests closer together than this many whole seconds are dropped.
    static constexpr int kOrderInterval = 2;

    static SocketSend* instance();

    // "c74": device and game information, answered by "s744" and "s745".
    void getGameConfig(int netProvider, int platformType, int gameId, const std::string& mac,
                       const std::string& imei, const std::string& simInfo, const std::string& imsi,
                       const std::string& nickname);
    // "c75": an order, answered by "s75". b = -1 sends a under 0xFD6D.
    void getOrderInfo(int payType, int goodsId, int a, int b, int c, bool flag);
    // "c76": each text only when it is not empty.
    void modifyUserInfo(const std::string& sex, const std::string& nickname);
    // "c77": the heartbeat, answered by "s77".
    void exeHallPing();
    // "c78" to "c81".
    void submitScore(int score);
    void getRankData(int a, int b);
    void getAwardsData();
    void getAward(int id);
    // "c82": buys one prop with jewels; answered by "n75" (or "n76"), then "n74".
    void useItemById(int itemId);

    // Encodes the command and hands it to the connection; nothing when the
    // encoding fails.
    void sendPacket(DataXCmd& command);

    // Forgets the time of the last order (as at start).
    void resetOrderLimit() { _lastOrderTime = 0; }

private:
    SocketSend();
    int _lastOrderTime = 0;
};

// "c74" with the host's device texts, the profile's platform kind and
// nickname, and the game id.
void getGameConfig();
