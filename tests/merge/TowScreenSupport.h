#pragma once
// Helpers of the merge screen tests: a screen opened on the harness as the
// hall's panel opens it, the play layer, taps and swipes on cells, the
// labels on screen, and the server's and the host's answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/merge/CompoundLayer.h"
#include "games/merge/CompoundScene.h"
#include "games/merge/TowGame.h"
#include "games/merge/TowGameLayer.h"
#include "games/merge/TowGameScene.h"
#include "games/merge/TowKeys.h"
#include "hall/PromptLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/Button.h"
#include "net/PokerInputPackage.h"
#include "net/codec/XLDataX.h"

namespace merge_test {

inline void setInt(engine::testing::Harness& h, const std::string& key, int value) {
    h.settings()->setIntegerForKey(key, value);
    h.settings()->flush();
}

inline int getInt(engine::testing::Harness& h, const std::string& key) { return h.settings()->getIntegerForKey(key); }

// The props' counts as the hall's first run gives them, unless set.
inline void giveProps(engine::testing::Harness& h, int bombs, int reorders, int undos) {
    setInt(h, merge::keys::kBoomPresentation, bombs);
    setInt(h, merge::keys::kExchangePresentation, reorders);
    setInt(h, merge::keys::kBackPresentation, undos);
}

// Runs a scene: the first one, or in place of the running one.
inline void show(engine::testing::Harness& h, engine::Scene* scene) {
    if (!h.runningScene()) {
        h.run(scene);
    } else {
        h.director()->replaceScene(scene);
        h.step();
    }
}

// The swipe screen of a board code (200, 202, 204), opened as the panel
// opens it: the mode keys first.
inline TowGameLayer* openTow(engine::testing::Harness& h, int code) {
    registerTowGame();
    setInt(h, merge::keys::kTowWhichGame, code);
    const merge::SideOfCode side = merge::sideOfCode(code);
    setInt(h, merge::keys::newGameKey(side.side), merge::newGameValue(side.side));
    show(h, TowGameScene::createScene());
    h.step();
    return TowGameScene::getInstance() ? TowGameScene::getInstance()->getPlayLayer() : nullptr;
}

inline CompoundLayer* openCompound(engine::testing::Harness& h) {
    registerTowGame();
    setInt(h, merge::keys::kTowComIsContinu, merge::kCompoundNewGame);
    show(h, CompoundScene::createScene());
    h.step();
    return CompoundScene::getInstance() ? CompoundScene::getInstance()->getPlayLayer() : nullptr;
}

// The play layers of the running scene, if there.
template <typename T>
T* findLayer(engine::testing::Harness& h) {
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
        return static_cast<T*>(node);
    return nullptr;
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

inline bool tapNamed(engine::testing::Harness& h, engine::Node* root, const std::string& name) {
    engine::Node* found = nullptr;
    std::function<void(engine::Node*)> seek = [&](engine::Node* n) {
        if (found) return;
        if (n->getName() == name) {
            found = n;
            return;
        }
        for (engine::Node* child : n->getChildren()) seek(child);
    };
    if (root) seek(root);
    if (!found) return false;
    tapNode(h, found);
    return true;
}

// A dialog panel's buttons in the order they were added: picture buttons
// and menu items.
inline std::vector<engine::Node*> panelButtons(PromptLayer* prompt) {
    std::vector<engine::Node*> buttons;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        for (engine::Node* child : n->getChildren()) {
            if (dynamic_cast<engine::ui::Button*>(child) || dynamic_cast<engine::MenuItem*>(child)) {
                buttons.push_back(child);
            } else {
                walk(child);
            }
        }
    };
    if (prompt && prompt->getPanel()) walk(prompt->getPanel());
    return buttons;
}

// The screen point at the centre of a cell of a board of `side` cells.
inline engine::Vec2 cellPoint(int side, int column, int row) {
    const float x = 490.0f / side;
    return engine::Vec2(25 + x * (column + 0.5f), 200 + x * (row + 0.5f));
}

// A swipe across the board from one point to another, in one frame gap.
inline void swipe(engine::testing::Harness& h, engine::Vec2 from, engine::Vec2 to) {
    h.touchDown(from.x, from.y);
    h.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    h.touchUp(to.x, to.y);
    h.step();
}

inline void swipeLeft(engine::testing::Harness& h) { swipe(h, {400, 445}, {150, 445}); }
inline void swipeRight(engine::testing::Harness& h) { swipe(h, {150, 445}, {400, 445}); }
inline void swipeUp(engine::testing::Harness& h) { swipe(h, {270, 300}, {270, 600}); }
inline void swipeDown(engine::testing::Harness& h) { swipe(h, {270, 600}, {270, 300}); }

inline void backKey(engine::testing::Harness& h) {
    h.keyRelease(engine::EventKeyboard::KeyCode::KEY_BACK);
    h.step();
}

inline std::string labelText(const engine::Node* node) {
    auto* label = dynamic_cast<const engine::Label*>(node);
    return label ? label->getString() : std::string("<none>");
}

inline int countLog(const engine::testing::Harness& h, const std::string& text) {
    int n = 0;
    for (const std::string& line : h.logLines()) n += line.find(text) != std::string::npos;
    return n;
}

// A sprite showing a picture whose path holds `picture`, else null.
inline engine::Sprite* spriteShowing(const engine::testing::Harness& h, const std::string& picture) {
    for (engine::Node* n : h.findAll([&](engine::Node* n) {
             auto* s = dynamic_cast<engine::Sprite*>(n);
             return s && s->getTexture() && s->getTexture()->getPath().find(picture) != std::string::npos;
         }))
        return static_cast<engine::Sprite*>(n);
    return nullptr;
}

inline void postN75(int count, int item) {
    auto body = std::make_unique<XLDataX>();
    body->PutInt(0xFD49, count);
    body->PutInt(0xFDB2, item);
    DataXCmd command("n75", 0, 0);
    command.set_datax(std::move(body));
    PokerInputPackage* package = PokerInputPackage::create();
    package->cmd.take_from(command);
    engine::NotificationCenter::getInstance()->postNotification("n75", package);
    package->release();
}

inline void postVideo(bool success) {
    engine::RefPtr<engine::Bool> flag(engine::Bool::create(success));
    engine::NotificationCenter::getInstance()->postNotification("kEventVideoCallBack", flag.get());
}

}  // namespace merge_test
