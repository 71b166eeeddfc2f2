#pragma once
// Helpers of the sudoku screen tests: a level opened on the harness, the
// screens found in the tree, taps on cells and pad digits (taps on nodes and
// widgets are the shared ones of tests/support).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "games/sudoku/GlobalFather.h"
#include "games/sudoku/SuduGame.h"
#include "games/sudoku/SuduGameOver.h"
#include "games/sudoku/SuduGameScene.h"
#include "games/sudoku/SuduKeys.h"
#include "games/sudoku/SuduLevel.h"
#include "tests/support/ScreenSupport.h"

namespace sudoku_test {

using testsupport::backKey;
using testsupport::countLog;
using testsupport::labelText;
using testsupport::tapNode;
using testsupport::tapWidget;

inline void setInt(engine::testing::Harness& h, const std::string& key, int value) {
    h.settings()->setIntegerForKey(key, value);
    h.settings()->flush();
}

inline int getInt(engine::testing::Harness& h, const std::string& key) { return h.settings()->getIntegerForKey(key); }

// The play screen, result screen and map of the running scene, if there.
inline SuduGameScene* findPlay(engine::testing::Harness& h) {
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<SuduGameScene*>(n) != nullptr; }))
        return static_cast<SuduGameScene*>(node);
    return nullptr;
}

inline SuduGameOver* findResult(engine::testing::Harness& h) {
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<SuduGameOver*>(n) != nullptr; }))
        return static_cast<SuduGameOver*>(node);
    return nullptr;
}

inline SuduLevel* findMap(engine::testing::Harness& h) { return dynamic_cast<SuduLevel*>(h.runningScene()); }

// Opens the play screen of a variant's level as the map would start it
// afresh (or, with `continued`, continue it).
inline SuduGameScene* openLevel(engine::testing::Harness& h, int variant, int level, bool continued = false) {
    registerSuduGame();
    setInt(h, sudoku::keys::kSuWhichGame, variant);
    setInt(h, sudoku::keys::kPresentLevel, level);
    setInt(h, sudoku::keys::continueKey(sudoku::variantOrFour(variant), level),
           continued ? sudoku::kSavedBoard : level);
    h.run(SuduGameScene::createScene());
    h.step();
    return findPlay(h);
}

inline void tapCell(engine::testing::Harness& h, SuduGameScene* screen, int index) {
    const sudoku::Variant& v = screen->getVariant();
    const engine::Vec2 p = sudoku::cellPosition(v, index / v.n, index % v.n, engine::testing::Harness::kDesignHeight);
    h.tap(p.x, p.y);
    h.step();
}

inline void tapPad(engine::testing::Harness& h, SuduGameScene* screen, int k) { tapNode(h, screen->getPadButton(k)); }

// Fills every open cell of the play screen with its answer through the pad,
// but the one at `left` (−1: none left).
inline void fillFromPad(engine::testing::Harness& h, SuduGameScene* screen, int left = -1) {
    const sudoku::SuduBoard& board = screen->getPlay().board();
    for (int i = 0; i < board.cellCount(); ++i) {
        if (i == left || board.cell(i).given || board.cell(i).value == board.answerAt(i)) continue;
        tapCell(h, screen, i);
        tapPad(h, screen, board.answerAt(i));
    }
}

}  // namespace sudoku_test
