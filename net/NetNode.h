#pragma once
// The connection keeper. Made by the first login answer, it takes the
// engine's notification node slot (so that its actions run and its toast is
// drawn over every scene), connects to the host's endpoint, sends "c74" and
// keeps the connection alive: a heartbeat "c77" every 30 s that must be
// answered ("s77") within 15 s, else the connection is closed and a
// reconnect tried every 5 s until the connection is up again (a reconnect
// sends no "c74"). A stream of frames that do not decode is left the same
// way. It also observes the
// replies and pushes that belong to no screen: "s744" (catalogue), "s75"
// (order), "s745" (configuration text), "s77" (heartbeat) and "n74" (jewel
// balance, followed by the local event "updateGameInfo").
#include "engine/scene/Node.h"

namespace engine {
class Ref;
}

class NetNode : public engine::Node {
public:
    static constexpr int kHeartBeatTag = 0;
    static constexpr int kReconnectTag = 1;
    static constexpr float kHeartBeatInterval = 30;
    static constexpr float kHeartBeatAnswerTime = 15;
    static constexpr float kReconnectInterval = 5;

    // The keeper, made on first use; making it installs it as the
    // notification node.
    static NetNode* instance();
    // Takes the keeper out of the notification node slot and forgets it; a
    // later instance() makes a new one.
    static void clear();
    // The keeper when one exists, else null (makes nothing).
    static NetNode* existing();

    // Run by every login answer: with a successful login, connect, queue
    // "c74" and start the heartbeat; otherwise show the not-logged-in toast.
    bool init() override;

    void onEnter() override;
    void onExit() override;

    void startHeartBeat();
    void sendHeartBeat();
    void checkHeartBeat();
    void startReconnectTimer();
    void checkIfConnected();
    // The connection closed itself on a stream that does not decode.
    void onStreamBroken();

    void onReceiveHeartBeat(engine::Ref* object);
    void onReceiveGameInfoNotify(engine::Ref* object);
    void onReceiveGameJsonData(engine::Ref* object);
    void onReceiveStoreConfigResp(engine::Ref* object);
    void onReceiveOrderInfo(engine::Ref* object);

    bool isAnswered() const { return _answered; }

private:
    NetNode() = default;
    bool _answered = false;
};

// Unless the connection is up: close it (dropping queued requests), aim it
// at the host's endpoint and start a connect.
void connectServer();
