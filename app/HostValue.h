#pragma once
// The value objects that host events carry: engine::Bool for the login and
// video answers, engine::Integer for the network state. They come from the
// engine's value header; until that header is in the tree, a minimal
// stand-in with the same names and API is used.
#if __has_include("engine/base/Value.h")
#include "engine/base/Value.h"
#else
#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace engine {

template <typename Self, typename T>
class BoxedValue : public Ref {
public:
    static Self* create(T v) { return createWithInit<Self>(v); }
    bool init(T v) {
        _value = v;
        return true;
    }
    T getValue() const { return _value; }

private:
    T _value{};
};

class Bool final : public BoxedValue<Bool, bool> {};
class Integer final : public BoxedValue<Integer, int> {};

}  // namespace engine
#endif
