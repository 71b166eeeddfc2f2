/*
 * Turns a back or backspace release into the parent play screen's pause dialog and then hands over
 * to a new layer; under any other parent it does nothing.
 */
#include "games/blocks/ElsfkGoBack.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "games/blocks/ElsfkGamesScence.h"

ElsfkGoBack* ElsfkGoBack::create(int kind) { return engine::createWithInit<ElsfkGoBack>(kind); }

bool ElsfkGoBack::init(int) {
    if (!Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ElsfkGoBack::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE) return;
    auto* screen = dynamic_cast<ElsfkGamesScence*>(getParent());
    if (_busy || !screen) return;
    _busy = true;
    // Removal clears the parent link and may free this layer, so the screen is fetched beforehand
    // and no member is used afterwards.
    removeFromParent();
    screen->back();
    if (auto* next = ElsfkGoBack::create(1)) screen->addChild(next, 0);
}
