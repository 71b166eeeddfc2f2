/*
 * Handles the back key in two stages, dialogs first and the hall second, on the screen passed in
 * with each call.
 */
#include "hall/LevelMapBackKey.h"

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "hall/HallScene.h"

void LevelMapBackKey::onBack(engine::Node* screen) {
    if (_state == kDialogOpen) {
        for (int tag : _dialogTags) {
            // A null screen skips the removals, yet the state still resets below.
            if (engine::Node* dialog = screen ? screen->getChildByTag(tag) : nullptr) {
                dialog->removeFromParentAndCleanup(true);
            }
        }
        _state = kNothingOpen;
        return;
    }
    if (engine::Scene* hall = HallScene::createScene()) engine::Director::getInstance()->replaceScene(hall);
}
