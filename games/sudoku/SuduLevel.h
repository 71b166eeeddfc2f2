#pragma once
// The sudoku level map, one per variant ("su_WhichGame"): 160 buttons for
// 4×4 on 11 background pairs, 100 on 7 for the others; levels up to the
// variant's current-level key are open. An open level with a saved board
// opens the continue prompt (tag 1298), any other open level starts afresh,
// a locked one shows the locked-level tip (tag 1301). The best time of every
// passed level stands under its button. The back key first closes the
// dialogs, then returns to the hall.
//
// An unknown variant is logged and the 4×4 map shown (the variant stored as
// 200); a current-level key past the last level is taken as the last level,
// for the lock rule, the pointer, the opening scroll and the best times.
#include "engine/base/Geometry.h"
#include "engine/events/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "games/sudoku/SuduRules.h"
#include "hall/LevelMapBackKey.h"
#include "hall/LevelMapLayout.h"

namespace engine {
class Event;
}
class LevelMap;

class SuduLevel : public engine::Scene {
public:
    static constexpr int kLockedTipTag = 1301;
    static constexpr int kLockedTipZ = 5;
    static constexpr int kContinueTag = 1298;

    static engine::Scene* createScene();
    static SuduLevel* create();
    bool init() override;

    // The map's values for a variant and its stored current-level key.
    static LevelMapConfig mapConfig(const sudoku::Variant& v, int storedLevel);

    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // A level afresh: its continue value becomes the level number (the saved
    // board is gone). One operation serves every variant, through the map's
    // variant.
    void enterGame(int level);
    // A level's saved board and clock.
    void continueGame(int level);
    // The continue prompt of a level.
    void ContinueLayer(int level);
    // The continue prompt's close button.
    void backClick();
    void openLockedTip();
    // The best times under the passed levels.
    void minUsedTime();

    LevelMap* getMap() const { return _map; }
    const sudoku::Variant& getVariant() const { return *_variant; }
    int getCurrentLevel() const { return _currentLevel; }
    const LevelMapBackKey& getBackKey() const { return _backKey; }

private:
    void play(int level, int continueValue);

    engine::Size _visibleSize;
    const sudoku::Variant* _variant = nullptr;
    int _currentLevel = 1;  // the current-level key, kept within the map
    LevelMap* _map = nullptr;
    LevelMapBackKey _backKey{{kLockedTipTag, kContinueTag}};
};
