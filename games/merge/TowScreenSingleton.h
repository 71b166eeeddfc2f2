#pragma once
// The screen singleton both merge screens are: made on first use, retained
// while it is the singleton, forgotten by clear(). A new visit (createScene)
// forgets any screen still held and wraps a new one in a new scene, so that
// each visit plays a new board.
#include "engine/scene/Scene.h"

namespace merge {

template <typename Screen>
class ScreenSingleton {
public:
    static Screen* getInstance() {
        if (!s_instance) {
            s_instance = Screen::create();
            if (s_instance) s_instance->retain();
        }
        return s_instance;
    }

    static void clear() {
        if (s_instance) s_instance->release();
        s_instance = nullptr;
    }

    static engine::Scene* createScene() {
        clear();
        auto* scene = engine::Scene::create();
        Screen* screen = getInstance();
        if (!scene || !screen) {
            clear();
            return nullptr;
        }
        scene->addChild(screen);
        return scene;
    }

private:
    static inline Screen* s_instance = nullptr;
};

}  // namespace merge
