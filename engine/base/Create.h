#pragma once
// Two-step construction: allocate, run init, autorelease; null when init fails.
// Every class's static create() is written with it, arguments and all:
//     Star* Star::create(int colour, int column, int row) {
//         return engine::createWithInit<Star>(colour, column, row);
//     }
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
