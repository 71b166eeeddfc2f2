#pragma once
// The bubble shooter's registration with the hall.

// Registers GameScene::create under hall::scenes::kGameScene (the hall's
// "Button_1" and "Button_2" push it). The launch calls it
// (games/CMakeLists.txt declares it); safe to call more than once.
void registerBubbleGame();
