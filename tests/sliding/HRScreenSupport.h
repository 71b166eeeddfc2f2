#pragma once
// Helpers of the sliding screen tests: a fixture that forgets the current
// play screen around each test, the play screen opened on a size and level,
// gestures on cells, the labels and buttons on screen, level files of one's
// own (taps on nodes and widgets and the back key are the shared ones of
// tests/support).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "games/sliding/HRBoard.h"
#include "games/sliding/HRGame.h"
#include "games/sliding/HRGameLayer.h"
#include "games/sliding/HRGameScene.h"
#include "games/sliding/HRGridItem.h"
#include "games/sliding/HRKeys.h"
#include "games/sliding/HRLevelFile.h"
#include "tests/support/ScreenSupport.h"

namespace sliding_test {

using engine::Vec2;
using engine::testing::Harness;
using testsupport::backKey;
using testsupport::countLog;
using testsupport::frontOf;
using testsupport::tapNode;
using testsupport::tapWidget;

// Every test starts and ends without a current play screen.
class SlidingScreen : public ::testing::Test {
protected:
    void SetUp() override { HRGameScene::clear(); }
    void TearDown() override { HRGameScene::clear(); }
};

// The same for a table of cases.
template <typename Case>
class SlidingScreenCases : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { HRGameScene::clear(); }
    void TearDown() override { HRGameScene::clear(); }
};

inline void storeLevel(Harness& h, int n, int level) {
    h.settings()->setIntegerForKey(sliding::keys::kHrWhichGame, n);
    h.settings()->setIntegerForKey(sliding::keys::kHrAtPresentLevel, level);
    h.settings()->flush();
}

inline HRGameLayer* gameLayer(const Harness& h) {
    auto* screen = frontOf<HRGameScene>(h);
    return screen ? screen->getGameLayer() : nullptr;
}

// Runs the play screen of size n on `level` (or replaces the running scene
// with it) and returns its game layer.
inline HRGameLayer* openPlay(Harness& h, int n, int level) {
    storeLevel(h, n, level);
    engine::Scene* scene = HRGameScene::createScene();
    if (!scene) return nullptr;
    if (h.runningScene()) {
        h.director()->replaceScene(scene);
        h.step();
    } else {
        h.run(scene);
    }
    return gameLayer(h);
}

// The centre of a cell in screen points.
inline Vec2 cellCentre(const HRGameLayer* layer, int column, int row) {
    const float cell = layer->getCellSize();
    return layer->convertToWorldSpace(Vec2((static_cast<float>(column) + 0.5f) * cell,
                                           (static_cast<float>(row) + 0.5f) * cell));
}

inline void swipe(Harness& h, Vec2 from, Vec2 to) {
    h.touchDown(from.x, from.y);
    h.step();
    h.touchMove(to.x, to.y);
    h.touchUp(to.x, to.y);
    h.step();
}

// The gesture that slides the tile on `tile` the way `d` says (a tap for
// down, a 40-point swipe otherwise).
inline void slideTile(Harness& h, const HRGameLayer* layer, sliding::HRCell tile, sliding::Direction d) {
    const Vec2 at = cellCentre(layer, tile.column, tile.row);
    switch (d) {
        case sliding::Direction::Left: swipe(h, at, at + Vec2(-40, 0)); break;
        case sliding::Direction::Right: swipe(h, at, at + Vec2(40, 0)); break;
        case sliding::Direction::Up: swipe(h, at, at + Vec2(0, 40)); break;
        case sliding::Direction::Down:
            h.tap(at.x, at.y);
            h.step();
            break;
    }
}

// The numbers the cells show, as a board.
inline sliding::HRBoard shownBoard(const HRGameLayer* layer) {
    sliding::HRBoard board(layer->getSize());
    for (int i = 0; i < layer->getSize(); ++i)
        for (int j = 0; j < layer->getSize(); ++j) board.set(i, j, layer->getItem(i, j)->getNum());
    return board;
}

inline std::vector<std::string> labelTexts(const Harness& h) {
    std::vector<std::string> texts;
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; }))
        texts.push_back(static_cast<engine::Label*>(node)->getString());
    return texts;
}

// The button on screen whose normal picture is `picture`, or null.
inline engine::ui::Button* buttonOf(const Harness& h, const std::string& picture) {
    for (engine::Node* n : h.findAll([&](engine::Node* n) {
             auto* b = dynamic_cast<engine::ui::Button*>(n);
             return b && b->getNormalFile() == picture;
         }))
        return static_cast<engine::ui::Button*>(n);
    return nullptr;
}

// The file a sprite shows, from its last "level/", "over/", "tips/" or
// "hrgame/" folder on ("" for no sprite).
inline std::string pictureOf(const engine::Node* node) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    for (const char* folder : {"level/", "over/", "tips/", "hrgame/"}) {
        const auto at = path.rfind(folder);
        if (at != std::string::npos) return path.substr(at);
    }
    return path;
}

// The committed level file of a size, as bytes.
inline std::string committedFile(int n) {
    return engine::FileUtils::getInstance()->getStringFromFile(sliding::levelFileName(n));
}

// Puts `bytes` in front of the assets as the level file of size n.
inline void useLevelFile(Harness& h, int n, const std::string& bytes) {
    const std::string root = h.writablePath() + "levels/";
    engine::FileUtils::getInstance()->createDirectory(root + "leltext");
    std::ofstream(root + sliding::levelFileName(n), std::ios::binary) << bytes;
    engine::FileUtils::getInstance()->addSearchPath(root, true);
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

// A level file of size n whose line `level` is `line` (its CR LF added) and
// whose other lines are the committed ones.
inline std::string fileWithLine(int n, int level, const std::string& line) {
    std::string bytes = committedFile(n);
    const size_t length = static_cast<size_t>(sliding::lineLength(n));
    bytes.replace((length + 1) * static_cast<size_t>(level - 1), length + 1, line + "\r\n");
    return bytes;
}

}  // namespace sliding_test
