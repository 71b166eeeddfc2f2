#pragma once
// Reference counting. An object starts with one reference owned by whoever
// made it; autorelease() hands that reference to the pool, which gives it up
// when the frame ends.
#include <cstddef>
#include <vector>

namespace engine {

class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Releases the object once when the autorelease pool is next drained.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }
    // Whether the scheduler, the action manager or the event dispatcher hold
    // an entry under this object: their lookups for one that has none are
    // skipped (nodes come and go in numbers, most with nothing scheduled).
    bool hasManagerEntries() const { return _managerEntries != 0; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    friend class Scheduler;
    friend class ActionManager;
    friend class EventDispatcher;
    unsigned int _referenceCount = 1;
    // Kept by those managers: one more for each entry made, one less for
    // each dropped (a manager that goes with entries left only costs the
    // objects their skipped lookups).
    mutable unsigned int _managerEntries = 0;
};

// The one pool, drained once per frame by the director.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far, objects added while draining too.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }
    bool isClearing() const { return _clearing; }

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// retain/release helpers that accept null.
inline void safeRetain(Ref* r) { if (r) r->retain(); }
inline void safeRelease(Ref* r) { if (r) r->release(); }

// Holds one reference for the lifetime of the handle.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { safeRetain(_p); }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : _p(o._p) { safeRetain(_p); }
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { safeRelease(_p); }
    RefPtr& operator=(RefPtr o) { std::swap(_p, o._p); return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const T* p) const { return _p == p; }
    bool operator!=(const T* p) const { return _p != p; }
    void reset(T* p = nullptr) { RefPtr(p).swapWith(*this); }

private:
    void swapWith(RefPtr& o) { std::swap(_p, o._p); }
    T* _p = nullptr;
};

}  // namespace engine
