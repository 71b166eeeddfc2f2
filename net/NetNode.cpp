/*
 * Runs the connection's upkeep as tagged actions on a node and passes server replies to the
 * objects that store or use them. While the server answers, the heartbeat action repeats; a missed
 * answer or a broken stream replaces it with the reconnect timer, which renews itself until the
 * connection is up and then starts the heartbeat again. _answered links a ping to its later check.
 * Order replies go through OrderBook before a payment starts.
 */
#include "net/NetNode.h"

#include "shell/GameJsonConfData.h"
#include "shell/GameToast.h"
#include "shell/Helpers.h"
#include "shell/HostGlobals.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "net/BodyText.h"
#include "net/CGameNetBean.h"
#include "net/MEntries.h"
#include "net/OMsgOrderInfo.h"
#include "net/OrderBook.h"
#include "net/PayUtil.h"
#include "net/PokerInputPackage.h"
#include "net/ShopGoods.h"
#include "net/SocketSend.h"
#include "net/UserData.h"
#include "net/codec/IDataX.h"

namespace {

NetNode* g_netNode = nullptr;

}  // namespace

void connectServer() {
    CGameNetBean* bean = CGameNetBean::sharedNetBean();
    if (bean->isConnected()) return;
    // A connect still pending would make a new one be refused, so the old attempt is closed first.
    bean->close();
    MEntries* entries = MEntries::instance();
    // The endpoint is read at each attempt, so one the host has changed is used from the next
    // connect on.
    bean->setAddress(entries->getBestEntryIp(), entries->getEntryPort());
    bean->connect();
}

NetNode* NetNode::instance() {
    if (!g_netNode) {
        auto* node = new NetNode();
        // The base init is called by name to bypass the override, which would already connect or
        // show the toast; that is left to the login answer.
        node->Node::init();
        g_netNode = node;  // the singleton keeps this first reference
        // The handler looks the keeper up again when called, so it does not hold a pointer to a
        // node that clear has released.
        CGameNetBean::setBrokenStreamHandler([] {
            if (g_netNode) g_netNode->onStreamBroken();
        });
        engine::Director::getInstance()->setNotificationNode(node);
    }
    return g_netNode;
}

NetNode* NetNode::existing() { return g_netNode; }

void NetNode::clear() {
    NetNode* node = g_netNode;
    if (!node) return;
    // Forgotten before the teardown, so that anything asking existing() meanwhile gets null.
    g_netNode = nullptr;
    CGameNetBean::setBrokenStreamHandler(nullptr);
    engine::Director* director = engine::Director::getInstance();
    // Another node may hold the slot by now; that one is left in place.
    if (director->getNotificationNode() == node) director->setNotificationNode(nullptr);
    node->release();
}

bool NetNode::init() {
    if (!Node::init()) return false;
    // This can run again on a live connection: connectServer then returns at once and
    // startHeartBeat keeps the running action, but the configuration is requested each time.
    if (g_is_login_success) {
        connectServer();
        getGameConfig();  // queued: the connect has only started
        startHeartBeat();
    } else {
        GameToast::getInstance()->toast(this, unicode2Utf8("温馨提示：当前没有登录哦！"), 1.25f, 270, 480);
    }
    return true;
}

void NetNode::onEnter() {
    Node::onEnter();
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, [this](engine::Ref* o) { onReceiveStoreConfigResp(o); }, "s744");
    center->addObserver(this, [this](engine::Ref* o) { onReceiveOrderInfo(o); }, "s75");
    center->addObserver(this, [this](engine::Ref* o) { onReceiveGameJsonData(o); }, "s745");
    center->addObserver(this, [this](engine::Ref* o) { onReceiveHeartBeat(o); }, "s77");
    center->addObserver(this, [this](engine::Ref* o) { onReceiveGameInfoNotify(o); }, "n74");
}

void NetNode::onExit() {
    // The observers capture this, so they must not outlive the node's time on stage; onEnter adds
    // them again.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Node::onExit();
}

void NetNode::startHeartBeat() {
    // Without this check a repeated login would run two heartbeats side by side.
    if (getActionByTag(kHeartBeatTag)) return;
    // The delay comes first, so the first ping goes out 30 s after the start.
    auto* beat = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kHeartBeatInterval), engine::CallFunc::create([this] { sendHeartBeat(); })));
    beat->setTag(kHeartBeatTag);
    runAction(beat);
}

void NetNode::sendHeartBeat() {
    // Lowered before the ping, so that only an answer from now on counts. The check comes after 15
    // s, before the next ping at 30 s.
    _answered = false;
    SocketSend::instance()->exeHallPing();
    runAction(engine::Sequence::create(engine::DelayTime::create(kHeartBeatAnswerTime),
                                       engine::CallFunc::create([this] { checkHeartBeat(); })));
}

void NetNode::checkHeartBeat() {
    if (_answered) return;
    stopActionByTag(kHeartBeatTag);
    // startReconnectTimer does nothing while this tag is in use, so an old timer has to go first.
    stopActionByTag(kReconnectTag);
    // A server that accepts and never answers is left: the reconnect below
    // could not start while the socket is up.
    engine::log("NetNode: the heartbeat went unanswered for %d s; closing the connection",
                static_cast<int>(kHeartBeatAnswerTime));
    CGameNetBean::sharedNetBean()->close();
    startReconnectTimer();
}

void NetNode::onStreamBroken() {
    stopActionByTag(kHeartBeatTag);
    stopActionByTag(kReconnectTag);
    startReconnectTimer();
}

void NetNode::startReconnectTimer() {
    if (getActionByTag(kReconnectTag)) return;
    // One attempt now and one look 5 s later: a connect still pending by then is closed and
    // started afresh in the next round.
    connectServer();
    auto* timer = engine::Sequence::create(engine::DelayTime::create(kReconnectInterval),
                                           engine::CallFunc::create([this] { checkIfConnected(); }));
    timer->setTag(kReconnectTag);
    runAction(timer);
}

void NetNode::checkIfConnected() {
    if (CGameNetBean::sharedNetBean()->isConnected()) {
        // Counts as an answer, because a check left over from the old heartbeat has no tag to stop
        // it by and would otherwise close the fresh connection.
        _answered = true;
        stopActionByTag(kReconnectTag);
        startHeartBeat();
    } else {
        _answered = false;
        stopActionByTag(kHeartBeatTag);
        // The action that called this may still hold the tag; startReconnectTimer would then
        // return at once and the retries would end.
        stopActionByTag(kReconnectTag);
        startReconnectTimer();
    }
}

void NetNode::onReceiveHeartBeat(engine::Ref* object) {
    if (!PokerInputPackage::from(object, "s77")) return;
    _answered = true;
}

void NetNode::onReceiveGameInfoNotify(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "n74");
    if (!package) return;
    int gold = 0;
    if (const IDataX* body = package->cmd.get_datax(); body && body->GetInt(0xFE78, gold)) {
        UserData::getInstance()->gold = gold;
        engine::log("after set goldNum:%d", gold);
    }
    // Posted even when the body has no balance; the stored gold then stays as it was.
    engine::NotificationCenter::getInstance()->postNotification("updateGameInfo");
}

void NetNode::onReceiveGameJsonData(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "s745");
    if (!package || !package->cmd.get_datax()) return;
    std::string text;
    // A body without the text leaves the stored configuration alone.
    if (getUtf8Text(*package->cmd.get_datax(), 0xFF39, text)) GameJsonConfData::getInstance()->setJsonText(text);
}

void NetNode::onReceiveStoreConfigResp(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "s744");
    if (!package || !package->cmd.get_datax()) return;
    parseShopGoods(*package->cmd.get_datax());
}

void NetNode::onReceiveOrderInfo(engine::Ref* object) {
    PokerInputPackage* package = PokerInputPackage::from(object, "s75");
    if (!package || !package->cmd.get_datax()) return;
    PayInfo info;
    OrderBook* book = OrderBook::getInstance();
    if (!OMsgOrderInfo::decode(*package->cmd.get_datax(), info)) {
        book->refused();
        return;
    }
    // A match also removes the order, so a repeated reply stops here unless the same goods were
    // asked for more than once.
    if (!book->answer(info.goodsId)) {
        engine::log("###OMsgOrderInfo: no open order for goods %d; no payment", info.goodsId);
        return;
    }
    PayUtil::getInstance()->startPay(getTopParentNode(this), 999, info);
}
