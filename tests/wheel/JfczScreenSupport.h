#pragma once
// Helpers of the wheel screen tests: a level opened on the harness, the
// screens found in the tree, taps timed to the wheel's ticks, widgets by
// name.
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "games/wheel/HelloWorld.h"
#include "games/wheel/JfczDefine.h"
#include "games/wheel/JfczGame.h"
#include "games/wheel/JfczKeys.h"
#include "games/wheel/JfczLevel.h"
#include "net/PokerInputPackage.h"
#include "net/codec/XLDataX.h"

namespace wheel_test {

inline void setInt(engine::testing::Harness& h, const std::string& key, int value) {
    h.settings()->setIntegerForKey(key, value);
    h.settings()->flush();
}

inline int getInt(engine::testing::Harness& h, const std::string& key, int fallback = 0) {
    return h.settings()->getIntegerForKey(key, fallback);
}

// The sound and music switches for the test (the holder loads them once
// per process).
inline void setSound(int sound, int music) {
    wheel::Jfcz_getsound = sound;
    wheel::Jfcz_getmusic = music;
}

inline HelloWorld* findPlay(engine::testing::Harness& h) { return dynamic_cast<HelloWorld*>(h.runningScene()); }

inline JfczLevel* findMap(engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* map = dynamic_cast<JfczLevel*>(child)) return map;
    return nullptr;
}

// The play scene of a level, as the map opens it.
inline HelloWorld* openLevel(engine::testing::Harness& h, int level) {
    registerJfczGame();
    JfczDefine::getInstance()->load();
    setSound(1, 1);
    setInt(h, wheel::keys::kPresentLevel, level);
    h.run(HelloWorld::createScene());
    return findPlay(h);
}

// Steps until the wheel has ticked `n` times (at the frame of that tick).
inline void stepToTick(engine::testing::Harness& h, HelloWorld* play, int n) {
    for (int guard = 0; play->getPlay().ticks() < n && guard < 100000; ++guard) h.step();
}

// A tap that makes the front pin stick at tick n (n above the ticks so far):
// two frames after tick n − 1, so the attachment 0.1 s later comes two
// frames after tick n.
inline void launchFor(engine::testing::Harness& h, HelloWorld* play, int n) {
    stepToTick(h, play, n - 1);
    h.step(2);
    h.tap(270, 600);
}

inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

inline void tapNode(engine::testing::Harness& h, const engine::Node* node) {
    const engine::Vec2 p = worldCentre(node);
    h.tap(p.x, p.y);
    h.step();
}

inline engine::ui::Widget* widget(engine::Node* root, const char* name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

inline bool tapWidget(engine::testing::Harness& h, engine::Node* root, const char* name) {
    engine::Node* w = widget(root, name);
    if (!w) return false;
    tapNode(h, w);
    return true;
}

inline std::string widgetText(engine::Node* root, const char* name) {
    return engine::ui::Helper::getString(widget(root, name));
}

// The server's answer to a purchase ("n75"): the item's new count (left out
// with `withCount` false) and its id.
inline void postN75(int count, int item, bool withCount = true) {
    auto body = std::make_unique<XLDataX>();
    if (withCount) body->PutInt(0xFD49, count);
    body->PutInt(0xFDB2, item);
    DataXCmd command("n75", 0, 0);
    command.set_datax(std::move(body));
    PokerInputPackage* package = PokerInputPackage::create();
    package->cmd.take_from(command);
    engine::NotificationCenter::getInstance()->postNotification("n75", package);
    package->release();
}

}  // namespace wheel_test
