#pragma once
// Two-step construction through any initialiser:
//     return makeWith<Sprite>([&](Sprite* s) { return s->initWithFile(file); });
// allocates, runs the initialiser, autoreleases; null when it fails.
#include <new>
#include <utility>

namespace engine {

template <typename T, typename F>
T* makeWith(F&& initialise) {
    T* object = new (std::nothrow) T();
    if (object && std::forward<F>(initialise)(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
