#pragma once
// Helpers of the blocks screen tests: the play screen opened in a mode on
// the harness, with its piece kinds scripted through the C generator, its
// widgets and dialogs found by name, and taps on them (the shared ones of
// tests/support, and one on a name anywhere on screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "games/blocks/ElsfkBackgroundBoard.h"
#include "games/blocks/ElsfkDefine.h"
#include "games/blocks/ElsfkGame.h"
#include "games/blocks/ElsfkGamesScence.h"
#include "games/blocks/ElsfkKeys.h"
#include "tests/support/ScreenSupport.h"

namespace blocks_test {

// Every draw of the C generator from a list of kinds, repeated.
class ScriptedKinds {
public:
    explicit ScriptedKinds(std::vector<int> kinds) : _kinds(std::move(kinds)) {
        engine::setCRandFunction([this] { return _kinds[_next++ % _kinds.size()]; });
    }
    ~ScriptedKinds() { engine::setCRandFunction({}); }
    ScriptedKinds(const ScriptedKinds&) = delete;
    ScriptedKinds& operator=(const ScriptedKinds&) = delete;

private:
    std::vector<int> _kinds;
    size_t _next = 0;
};

using testsupport::tapNode;
using testsupport::tapWidget;

// The first widget of that name anywhere on screen.
inline engine::ui::Widget* findWidget(engine::testing::Harness& h, const std::string& name) {
    for (engine::Node* n : h.findAll([&](engine::Node* n) { return n->getName() == name; })) {
        if (auto* w = dynamic_cast<engine::ui::Widget*>(n)) return w;
    }
    return nullptr;
}

// Taps the first widget of that name anywhere on screen, then one frame
// (inside a dialog: tapWidget(h, dialog, name)).
inline bool tapWidget(engine::testing::Harness& h, const std::string& name) {
    engine::ui::Widget* w = findWidget(h, name);
    if (!w) return false;
    tapNode(h, w);
    return true;
}

// The play screen of the running scene.
inline ElsfkGamesScence* playScreen(engine::testing::Harness& h) { return testsupport::frontOf<ElsfkGamesScence>(h); }

// The dialog (a layout root on the play screen) holding a widget of that
// name, or null.
inline engine::ui::Widget* dialogWith(engine::testing::Harness& h, const std::string& name) {
    ElsfkGamesScence* screen = playScreen(h);
    if (!screen) return nullptr;
    for (engine::Node* child : screen->getChildren()) {
        auto* w = dynamic_cast<engine::ui::Widget*>(child);
        if (w && w != screen->getRoot() && engine::ui::Helper::seekWidgetByName(w, name)) return w;
    }
    return nullptr;
}

inline std::string widgetText(engine::testing::Harness& h, const std::string& name) {
    return engine::ui::Helper::getString(findWidget(h, name));
}

}  // namespace blocks_test

namespace blocks_test {

// The game registered and its shared values fresh, three undo props.
inline void freshGame() {
    registerElsfkGame();
    ElsfkDefine::getInstance();  // made once per process: it loads the props
    blocks::reset();
    blocks::Elsfk_props = 3;
}

// The play screen of a mode (0 endless, 3 task) on a level, run on the
// harness.
inline ElsfkGamesScence* openPlay(engine::testing::Harness& h, int mode, int level = 1) {
    blocks::selectGameType = mode;
    h.settings()->setIntegerForKey(blocks::keys::kAtPresentLevel, level);
    h.run(ElsfkGamesScence::scene());
    h.step();
    return playScreen(h);
}

// A fresh play screen on the harness: the shared flags cleared, the undo
// props as given, the mode (0 endless, 3 task) and the level stored.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        freshGame();
        blocks::selectGameType = 0;
    }
    void TearDown() override {
        blocks::reset();
        blocks::selectGameType = 0;
    }
    ElsfkGamesScence* open(int mode, int level = 1) { return openPlay(h, mode, level); }
    const blocks::Well& well() { return playScreen(h)->getWell()->well(); }
    int pieceRow() {
        const auto& piece = well().piece();
        return piece ? piece->row : -100;
    }
    int pieceColumn() {
        const auto& piece = well().piece();
        return piece ? piece->column : -100;
    }
    // Spawns so far (the well logs "#drop4" on each).
    int spawns() {
        int n = 0;
        for (const std::string& line : h.logLines()) n += line == "#drop4" ? 1 : 0;
        return n;
    }
    // Holds "down" until the falling piece locks and the next one spawns.
    void dropPiece() {
        const int before = spawns();
        engine::ui::Widget* down = findWidget(h, "down");
        ASSERT_NE(down, nullptr);
        const engine::Vec2 p = h.centreOf(down);
        h.touchDown(p.x, p.y);
        for (int i = 0; i < 300 && spawns() == before; ++i) h.step();
        h.touchUp(p.x, p.y);
        h.step();
    }
    // Moves the falling piece `n` columns (positive: to the left on screen).
    void shiftPiece(int n) {
        for (; n > 0; --n) tapWidget(h, "left");
        for (; n < 0; ++n) tapWidget(h, "right");
    }
    engine::testing::Harness h;
};

}  // namespace blocks_test
