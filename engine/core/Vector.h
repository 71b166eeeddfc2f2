#pragma once
// An ordered list of Ref objects that holds one reference to each element.
// Copying a Vector retains every element again, so a copy is a safe snapshot
// to iterate while the original changes. Only const iteration is offered:
// elements change through the member functions, which keep the counts right.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

template <typename T>
class Vector {
public:
    using const_iterator = typename std::vector<T>::const_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            Vector copy(o);
            std::swap(_data, copy._data);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }

    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(std::size_t n) { _data.reserve(n); }
    T at(std::size_t i) const { return _data.at(i); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    const std::vector<T>& data() const { return _data; }

    bool contains(const T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    // Index of the element, or -1.
    long getIndex(const T item) const {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    void pushBack(T item) {
        if (!item) return;
        item->retain();
        _data.push_back(item);
    }
    void insert(std::size_t index, T item) {
        if (!item) return;
        item->retain();
        _data.insert(_data.begin() + static_cast<long>(std::min(index, _data.size())), item);
    }
    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    void erase(std::size_t index) {
        if (index >= _data.size()) return;
        T item = _data[index];
        _data.erase(_data.begin() + static_cast<long>(index));
        item->release();
    }
    // Removes the first occurrence; true when found.
    bool eraseObject(const T item) {
        long i = getIndex(item);
        if (i < 0) return false;
        erase(static_cast<std::size_t>(i));
        return true;
    }
    // Moves the element at `from` to index `to` of the list (both below
    // size()), the others keeping their order; no count changes.
    void move(std::size_t from, std::size_t to) {
        if (from >= _data.size() || to >= _data.size() || from == to) return;
        auto first = _data.begin();
        if (from < to) {
            std::rotate(first + static_cast<long>(from), first + static_cast<long>(from) + 1,
                        first + static_cast<long>(to) + 1);
        } else {
            std::rotate(first + static_cast<long>(to), first + static_cast<long>(from),
                        first + static_cast<long>(from) + 1);
        }
    }
    // The same elements in another order (the caller's to make sure); no
    // count changes.
    void permute(std::vector<T>&& order) {
        if (order.size() == _data.size()) _data = std::move(order);
    }
    void clear() {
        std::vector<T> old;
        old.swap(_data);
        for (T item : old) item->release();
    }

private:
    void retainAll() {
        for (T item : _data) item->retain();
    }
    std::vector<T> _data;
};

}  // namespace engine
