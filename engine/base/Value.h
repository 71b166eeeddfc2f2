#pragma once
// Values that travel as event payloads (reference-counted objects of a known
// type, checked with dynamic_cast by observers) and the plain variant `Value`
// that the data readers (sheets, particles, layouts) fill into ValueMaps.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Ref.h"

namespace engine {

// One boxed value; Bool, Integer, Float and Double below are its kinds.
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
class Float final : public BoxedValue<Float, float> {};
class Double final : public BoxedValue<Double, double> {};

class String final : public Ref {
public:
    static String* create(const std::string& v) { return createWithInit<String>(v); }
    bool init(const std::string& v) {
        _value = v;
        return true;
    }
    const char* getCString() const { return _value.c_str(); }
    const std::string& getString() const { return _value; }

private:
    std::string _value;
};

// The object as a T, or null when it is not one (or is null).
template <typename T>
T* dynamicCast(Ref* object) {
    return dynamic_cast<T*>(object);
}
template <typename T>
bool isKindOf(const Ref* object) {
    return dynamic_cast<const T*>(object) != nullptr;
}

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A plain value: nothing, a number, a bool, a text, a list or a map. Copies
// are deep. The as* reads convert across types: numbers to and from their
// decimal text, bools as 1/0 and "true"/"false"; what does not convert reads
// as 0, false, "" or an empty list/map.
class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value();
    Value(int v);                 // NOLINT: implicit on purpose, as literals in tables
    Value(float v);               // NOLINT
    Value(double v);              // NOLINT
    Value(bool v);                // NOLINT
    Value(const char* v);         // NOLINT
    Value(std::string v);         // NOLINT
    Value(ValueVector v);         // NOLINT
    Value(ValueMap v);            // NOLINT
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The list or map itself; on a value of another type, a shared empty one.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; turns a value of another type into an empty list/map first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& other);

    Type _type = Type::NONE;
    union {
        int i;
        float f;
        double d;
        bool b;
    } _n{};
    std::string _str;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine
