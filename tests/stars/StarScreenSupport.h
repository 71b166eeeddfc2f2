#pragma once
// Helpers of the stars screen tests: a classic board put into the save so
// that the screen restores it, the play layer of the running scene, the
// labels on screen, cells' centres (taps on nodes and widgets are the shared
// ones of tests/support).
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "games/stars/StarKeys.h"
#include "games/stars/StarLook.h"
#include "tests/stars/BoardPictures.h"
#include "tests/support/ScreenSupport.h"

namespace stars_test {

// Writes the classic save of a board picture at a level and score.
inline void writeSave(engine::testing::Harness& h, const stars::StarBoard& board, int level, int grade) {
    auto* store = h.settings();
    store->setBoolForKey("isArchive", true);
    store->setIntegerForKey("level", level);
    store->setIntegerForKey("grade", grade);
    for (int c = 0; c < stars::kColumns; ++c)
        for (int r = 0; r < stars::kRows; ++r)
            store->setIntegerForKey(stars::keys::boardSaveKey(c, r), board.colourAt(c, r));
    store->flush();
}

inline void writeSave(engine::testing::Harness& h, const std::vector<std::string>& rows, int level, int grade) {
    writeSave(h, stars::StarBoard::fromPicture(rows), level, grade);
}

// The centre of a cell's resting square, in design points.
inline engine::Vec2 cellCentre(int column, int row) {
    return stars::positionOfItem(column, row) + engine::Vec2(27, 27);
}

using testsupport::backKey;
using testsupport::countLog;
using testsupport::frontOf;
using testsupport::labelText;
using testsupport::shown;
using testsupport::tapNode;
using testsupport::tapWidget;

// The running scene's first child as a T (a play layer is its scene's first
// child), or null.
template <typename T>
T* screenOf(const engine::testing::Harness& h) {
    engine::Scene* scene = h.runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

// The texts of every label on screen made from a character-map picture or a
// system font, in drawing order (hidden ones are not on screen).
inline std::vector<std::string> labelTexts(engine::testing::Harness& h) {
    std::vector<std::string> texts;
    for (engine::Node* node : h.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) && shown(n); }))
        texts.push_back(static_cast<engine::Label*>(node)->getString());
    return texts;
}

inline int countText(const std::vector<std::string>& texts, const std::string& text) {
    int n = 0;
    for (const std::string& t : texts) n += t == text;
    return n;
}

}  // namespace stars_test
