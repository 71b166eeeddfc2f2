#pragma once
// Registers the sliding-number puzzle with the hall: its level map under
// hall::scenes::kHRLevel, the scene the "HuaRongDao" panel opens. The launch
// calls it (games/CMakeLists.txt declares it); safe to call more than once.
void registerHRGame();
