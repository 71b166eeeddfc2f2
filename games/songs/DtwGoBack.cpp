#include "games/songs/DtwGoBack.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "games/songs/DtwLayerGame.h"

DtwGoBack* DtwGoBack::create(int kind) {
    return engine::createWithInit<DtwGoBack>(kind);
}

void DtwGoBack::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || _kind != 1) return;
    if (auto* play = dynamic_cast<DtwLayerGame*>(getParent())) play->onBackKey();
}
