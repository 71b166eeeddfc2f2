#pragma once
// Helpers of the songs screen tests: the screens on the running scene, taps
// on nodes and widgets, the song file's copy, and the posted server answers.
#include <tinyxml2.h>

#include <memory>
#include <string>

#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "games/songs/DtwLayerGame.h"
#include "games/songs/DtwSelectQU.h"
#include "games/songs/DtwSongFile.h"
#include "net/PokerInputPackage.h"
#include "net/codec/DataXCmd.h"
#include "net/codec/XLDataX.h"

namespace songs_test {

template <typename T>
T* front(engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* t = dynamic_cast<T*>(child)) return t;
    return nullptr;
}

inline DtwLayerGame* playLayer(engine::testing::Harness& h) { return front<DtwLayerGame>(h); }
inline DtwSelectQU* songList(engine::testing::Harness& h) { return front<DtwSelectQU>(h); }

inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

inline void tapNode(engine::testing::Harness& h, const engine::Node* node) {
    const engine::Vec2 p = worldCentre(node);
    h.tap(p.x, p.y);
    h.step();
}

inline engine::ui::Widget* widget(engine::Node* root, const std::string& name) {
    return root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
}

inline bool tapWidget(engine::testing::Harness& h, engine::Node* root, const std::string& name) {
    engine::Node* w = widget(root, name);
    if (!w) return false;
    tapNode(h, w);
    return true;
}

inline void backKey(engine::testing::Harness& h) {
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
}

// Posts a server answer as the connection would: "n75" with a count and an
// item id, or "n76".
inline void postAnswer(const char* name, int item, int count = 1) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFD49, count);
    body->PutInt(0xFDB2, item);
    DataXCmd command(name, 0, 0);
    command.set_datax(std::move(body));
    PokerInputPackage* package = PokerInputPackage::create();
    package->cmd.take_from(command);
    engine::NotificationCenter::getInstance()->postNotification(name, package);
    package->release();
}

inline void writeCopy(const std::string& bytes) {
    engine::FileUtils::getInstance()->writeStringToFile(bytes, songs::SongFile::copyPath());
}

inline std::string copyBytes() {
    return engine::FileUtils::getInstance()->getStringFromFile(songs::SongFile::copyPath());
}

}  // namespace songs_test
