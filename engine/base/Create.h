#pragma once
// Two-step construction: allocate, run init, autorelease; null when init fails.
#include <new>
#include <utility>

namespace engine {

template <typename T, typename... Args>
T* createWithInit(Args&&... args) {
    T* p = new (std::nothrow) T();
    if (p && p->init(std::forward<Args>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace engine

// Declares `static T* create()` that runs `bool init()`.
#define ENGINE_CREATE_FUNC(T) \
    static T* create() { return ::engine::createWithInit<T>(); }
