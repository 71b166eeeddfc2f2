#pragma once
// Helpers of the tile-matching screen tests: the mode scene opened on the
// harness, the play layer found in it, taps on cells and points (taps on
// nodes and widgets are the shared ones of tests/support), and a board put
// into a play layer (with its sprites) for a scripted game.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "games/matching/GameData.h"
#include "games/matching/GameLayer.h"
#include "games/matching/Level.h"
#include "games/matching/MatchingGame.h"
#include "games/matching/TileLook.h"
#include "games/matching/levelScene.h"
#include "net/UserData.h"
#include "tests/support/ScreenSupport.h"

namespace matching_test {

using testsupport::backKey;
using testsupport::childOf;
using testsupport::countLog;
using testsupport::labelText;
using testsupport::tapNode;
using testsupport::tapWidget;

inline void tapAt(engine::testing::Harness& h, engine::Vec2 p) {
    h.tap(p.x, p.y);
    h.step();
}

// A fresh game data each test (the holder is process-wide).
inline void freshGameData() { matching::GameData::resetInstance(); }

inline matching::levelScene* openMode(engine::testing::Harness& h, int mode) {
    auto* scene = matching::levelScene::create(mode);
    h.run(scene);
    h.step();
    return scene;
}

// The map layer of the open mode scene.
inline matching::Level* levelMap(engine::testing::Harness& h) {
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<matching::Level*>(n) != nullptr; }))
        return static_cast<matching::Level*>(n);
    return nullptr;
}

// The play layers on screen.
inline std::vector<matching::GameLayer*> playLayers(engine::testing::Harness& h) {
    std::vector<matching::GameLayer*> layers;
    for (engine::Node* n : h.findAll([](engine::Node* n) { return dynamic_cast<matching::GameLayer*>(n) != nullptr; }))
        layers.push_back(static_cast<matching::GameLayer*>(n));
    return layers;
}

inline matching::GameLayer* playLayer(engine::testing::Harness& h) {
    auto layers = playLayers(h);
    return layers.empty() ? nullptr : layers.back();
}

// Opens a level of a mode from its map (the level must be open).
inline matching::GameLayer* playLevel(engine::testing::Harness& h, int mode, int level) {
    openMode(h, mode);
    matching::Level* map = levelMap(h);
    if (!map) return nullptr;
    map->enterGame(level);
    h.step();
    return playLayer(h);
}

// Drags the open map back down to its bottom (after its opening scroll).
inline void dragMapToBottom(engine::testing::Harness& h) {
    h.advance(2.1f);
    h.touchDown(270, 100);
    for (int i = 1; i <= 20; ++i) {
        h.touchMove(270, 100 + 40.f * i);
        h.step();
    }
    h.touchUp(270, 900);
    h.advance(2.1f);
}

inline void tapCell(engine::testing::Harness& h, const matching::GameLayer* layer, matching::TileCell cell) {
    tapAt(h, matching::cellCentre(layer->getRun().level(), cell));
}

}  // namespace matching_test

namespace matching_test {

// Taps the pair the hint would take and lets its after-match step run; on a
// dead board uses the hint (free there) instead. False when the board is
// empty or the layer takes no taps.
inline bool playOnePair(engine::testing::Harness& h, matching::GameLayer* layer) {
    matching::TileBoard probe = layer->getRun().board();
    if (probe.isEmpty() || layer->getRun().over()) return false;
    if (probe.isDead()) {
        layer->autoClear();
        h.advance(0.3f);
        return true;
    }
    const std::vector<matching::TileCell> path = probe.linkPath();
    tapCell(h, layer, path.front());
    tapCell(h, layer, path.back());
    h.advance(0.25f);
    return true;
}

// Plays pairs until the board is empty (at most `pairs` of them).
inline bool clearBoard(engine::testing::Harness& h, matching::GameLayer* layer, int pairs = 200) {
    for (int i = 0; i < pairs && playOnePair(h, layer);) ++i;
    return layer->getRun().board().isEmpty();
}

inline engine::Sprite* tileSprite(const matching::GameLayer* layer, matching::TileCell cell) {
    return dynamic_cast<engine::Sprite*>(layer->getChildByTag(matching::genSpriteTag(cell)));
}

inline bool showsPicture(const engine::Sprite* sprite, const std::string& picture) {
    return sprite && sprite->getTexture() && sprite->getTexture()->getPath().find(picture) != std::string::npos;
}

// Every tile of the board has its sprite on its cell's centre, tagged for
// the cell and showing its kind; no other tile sprite is on the layer.
inline void expectPicturesAgree(const matching::GameLayer* layer) {
    const matching::TileBoard& board = layer->getRun().board();
    const int level = layer->getRun().level();
    int tiles = 0;
    for (int x = 0; x < matching::kGridColumns; ++x)
        for (int y = 0; y < matching::kGridRows; ++y) {
            const matching::TileCell c{x, y};
            if (!board.hasTile(c)) continue;
            ++tiles;
            engine::Sprite* s = tileSprite(layer, c);
            ASSERT_NE(s, nullptr) << matching::cellText(c) << "\n" << board.pictureText();
            EXPECT_TRUE(showsPicture(s, matching::fruitPicture(board.kindAt(c)))) << matching::cellText(c);
            EXPECT_TRUE(s->getPosition().fuzzyEquals(matching::cellCentre(level, c), 0.01f))
                << matching::cellText(c) << " at " << s->getPosition().x << "," << s->getPosition().y;
        }
    int sprites = 0;
    for (engine::Node* child : layer->getChildren())
        sprites += showsPicture(dynamic_cast<engine::Sprite*>(child), "images/fruit_") ? 1 : 0;
    EXPECT_EQ(sprites, tiles) << board.pictureText();
}

}  // namespace matching_test
