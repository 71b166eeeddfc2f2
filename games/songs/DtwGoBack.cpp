/*
 * Listens for released keys on behalf of the play layer and passes the back key up to it. It has
 * to be a direct child of DtwLayerGame, since it finds its receiver through getParent.
 */
#include "games/songs/DtwGoBack.h"

#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/base/Create.h"
#include "games/songs/DtwLayerGame.h"

DtwGoBack* DtwGoBack::create(int kind) {
    return engine::createWithInit<DtwGoBack>(kind);
}

bool DtwGoBack::init(int kind) {
    if (!Layer::init()) return false;
    _kind = kind;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode c, engine::Event* e) { onKeyReleased(c, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DtwGoBack::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    // The pause above has already happened for every key; another key or another kind goes no
    // further.
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || _kind != 1) return;
    if (auto* play = dynamic_cast<DtwLayerGame*>(getParent())) play->onBackKey();
}
