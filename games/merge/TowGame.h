#pragma once
// The merge-number games' registration with the hall.

// Registers the swipe game's and the tap game's screens under the names the
// hall's "TZFE" panel opens (hall::scenes::kTowGameScene,
// hall::scenes::kCompoundScene). The launch calls it (games/CMakeLists.txt
// declares it); safe to call more than once.
void registerTowGame();
