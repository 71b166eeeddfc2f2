/*
 * Implements a tagged variant: _type says which union member, string or heap-held container is
 * live, and the readers test it before touching any of them. The list and map pointers are
 * non-null exactly while the tag is VECTOR or MAP, and moves reset their source to NONE to keep
 * that true. Text is read as numbers through the NumberText parsers.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <limits>

#include "engine/base/NumberText.h"

namespace engine {
namespace {

int truncateToInt(double v) {
    // NaN compares false against both bounds below, so without this test it would reach the cast,
    // which is undefined for it.
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    // Values out of range read as 0 and are not clamped: 3e9 gives 0, while -3.7 gives -3.
    if (t < static_cast<double>(std::numeric_limits<int>::min()) ||
        t > static_cast<double>(std::numeric_limits<int>::max())) {
        return 0;
    }
    return static_cast<int>(t);
}

// A shared static, so the reference a const read returns for a value of another type does not
// depend on that value's lifetime.
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}

const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(int v) : _type(Type::INTEGER) { _n.i = v; }
Value::Value(float v) : _type(Type::FLOAT) { _n.f = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _n.d = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _n.b = v; }
// Without this overload a string literal would convert to bool, which the language prefers to
// building a std::string. A null pointer gives an empty STRING, not a null Value.
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _str(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept
    : _type(other._type), _n(other._n), _str(std::move(other._str)), _vec(std::move(other._vec)),
      _map(std::move(other._map)) {
    // The tag was only copied, so without this the source would still claim to be a VECTOR or MAP
    // while its pointer is null.
    other.reset();
}
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first leaves this value intact if an allocation throws, and allows assigning
        // from an element of its own list, which the move then destroys.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}
Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _n = other._n;
        _str = std::move(other._str);
        _vec = std::move(other._vec);
        _map = std::move(other._map);
        other.reset();
    }
    return *this;
}
Value::~Value() = default;

void Value::reset() {
    _type = Type::NONE;
    _n.d = 0;
    _str.clear();
    _vec.reset();
    _map.reset();
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _n = other._n;
    _str = other._str;
    // Copying the container copies its elements in turn, so nested lists and maps are duplicated
    // too. This runs only on a value under construction: a container already held would stay when
    // other has none.
    if (other._vec) _vec = std::make_unique<ValueVector>(*other._vec);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

int Value::asInt() const {
    switch (_type) {
        case Type::INTEGER: return _n.i;
        case Type::FLOAT: return truncateToInt(_n.f);
        case Type::DOUBLE: return truncateToInt(_n.d);
        case Type::BOOLEAN: return _n.b ? 1 : 0;
        case Type::STRING:
            // "false" needs no test of its own: it fails to parse and falls to 0 like other
            // unreadable text.
            if (_str == "true") return 1;
            return parseIntOrTruncatedText(_str).value_or(0);
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::INTEGER: return _n.i;
        case Type::FLOAT: return _n.f;
        case Type::DOUBLE: return _n.d;
        case Type::BOOLEAN: return _n.b ? 1.0 : 0.0;
        case Type::STRING:
            if (_str == "true") return 1.0;
            return parseDoubleText(_str).value_or(0.0);
        default: return 0.0;
    }
}

float Value::asFloat() const {
    return _type == Type::FLOAT ? _n.f : static_cast<float>(asDouble());
}

bool Value::asBool() const {
    switch (_type) {
        case Type::INTEGER: return _n.i != 0;
        case Type::FLOAT: return _n.f != 0.0f;
        case Type::DOUBLE: return _n.d != 0.0;
        case Type::BOOLEAN: return _n.b;
        case Type::STRING:
            // The words match exactly, case included. Other text is true only when it parses to a
            // nonzero number, so "0.0" and "yes" are both false.
            if (_str == "true") return true;
            if (_str == "false") return false;
            if (auto d = parseDoubleText(_str)) return *d != 0.0;
            return false;
        default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::INTEGER: return std::to_string(_n.i);
        case Type::FLOAT: return formatFloatText(_n.f);
        case Type::DOUBLE: return formatDoubleText(_n.d);
        case Type::BOOLEAN: return _n.b ? "true" : "false";
        case Type::STRING: return _str;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR ? *_vec : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_map : emptyMap();
}

ValueVector& Value::asValueVector() {
    // Overload resolution picks this version for a non-const Value even where the caller only
    // reads, and a number or text held before is then lost.
    if (_type != Type::VECTOR) *this = Value(ValueVector());
    return *_vec;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) *this = Value(ValueMap());
    return *_map;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for a comparison: Value(1) differs from Value(1.0) and from
    // Value(true).
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::INTEGER: return _n.i == other._n.i;
        case Type::FLOAT: return _n.f == other._n.f;
        case Type::DOUBLE: return _n.d == other._n.d;
        case Type::BOOLEAN: return _n.b == other._n.b;
        case Type::STRING: return _str == other._str;
        case Type::VECTOR: return *_vec == *other._vec;
        case Type::MAP: return *_map == *other._map;
    }
    return false;
}

}  // namespace engine
