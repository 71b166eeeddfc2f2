/*
 * Keeps one element per node with actions, holding its slots, and steps them in order from update.
 * An element and a slot own one reference each, to the node and to the action. While an update
 * runs, removal just empties slots or marks elements and queues the releases, so the vectors being
 * walked keep their indices. After the walk, holes are closed, purge drops the marked elements and
 * the queued references are released. Emptied elements and map entries are recycled for later
 * targets.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

// The node is asked first, so a hash lookup is spent just on nodes that report entries.
ActionManager::Element* ActionManager::find(const Node* target) const {
    if (!target || !target->hasManagerEntries()) return nullptr;
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction refused: no action or no target");
        return;
    }
    Element* e = find(target);
    if (!e) {
        // An element of a target gone before, if one is spare (its room for
        // actions kept), and its map entry.
        std::unique_ptr<Element> fresh;
        if (_spareElements.empty()) {
            fresh = std::make_unique<Element>();
        } else {
            fresh = std::move(_spareElements.back());
            _spareElements.pop_back();
            fresh->removed = false;
            fresh->hasHoles = false;
        }
        fresh->target = target;
        // An element that already exists keeps its own paused state, whatever the argument says.
        fresh->paused = paused;
        target->retain();
        // The pointer stays valid when the vector grows or is compacted, since the element itself
        // lives on the heap.
        e = fresh.get();
        _elements.push_back(std::move(fresh));
        ++target->_managerEntries;
        if (_spareEntries.empty()) {
            _byTarget.emplace(target, e);
        } else {
            auto entry = std::move(_spareEntries.back());
            _spareEntries.pop_back();
            entry.key() = target;
            entry.mapped() = e;
            _byTarget.insert(std::move(entry));
        }
    }
    // A slot emptied during the current update does not match, so an action just removed can be
    // added again.
    for (const Slot& s : e->actions) {
        if (s.action == action) {
            log("ActionManager: the action already runs on this target");
            return;
        }
    }
    action->retain();
    // Stamped with the current tick: if update has raised it to 8, an action added during that
    // walk has born 8, is skipped, and first steps at tick 9.
    e->actions.push_back(Slot{action, _tick});
    // Comes last, with the slot already in place, so code run by the start finds the action
    // registered.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element* e, std::size_t index) {
    Action* a = e->actions[index].action;
    if (!a) return;
    // The action may be the one whose step is on the call stack, so its slot is emptied in place
    // and its release waits.
    if (_updating) {
        e->actions[index].action = nullptr;
        e->hasHoles = true;
        _releaseAfterUpdate.push_back(a);
        return;
    }
    // The slot goes before the release, because a destructor run by the release may call back into
    // the manager.
    e->actions.erase(e->actions.begin() + static_cast<long>(index));
    const bool empty = e->actions.empty();
    if (empty) removeElement(e);
    a->release();
}

void ActionManager::removeElement(Element* e) {
    if (e->removed) return;
    e->removed = true;
    _dirty = true;
    auto it = _byTarget.find(e->target);
    // Dropped from the map before anything is released, so an add for the same node from a
    // destructor makes a new element.
    if (it != _byTarget.end() && it->second == e) forget(it);
    std::vector<Action*> actions;
    for (Slot& s : e->actions) {
        if (s.action) actions.push_back(s.action);
    }
    // Slots vanish here even during an update, which is why the walk tests removed before it
    // indexes them again.
    e->actions.clear();
    Node* target = e->target;
    e->target = nullptr;
    if (_updating) {
        _releaseAfterUpdate.insert(_releaseAfterUpdate.end(), actions.begin(), actions.end());
        _releaseTargetsAfterUpdate.push_back(target);
        return;
    }
    // The empty element stays until the next purge; releasing may re-enter.
    for (Action* a : actions) a->release();
    target->release();
}

void ActionManager::removeAllActions() {
    // Releasing may add elements; those are removed as well.
    for (std::size_t i = 0; i < _elements.size(); ++i) removeElement(_elements[i].get());
    // Returns at once during an update; the marked elements then wait for the purge after the
    // walk.
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) removeElement(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop clears the current one and setTarget can change it,
    // while the element is filed under the node given to addAction.
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].action == action) {
            removeSlot(e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i].action;
        if (a && a->getTag() == tag) {
            removeSlot(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    // Removing the last action drops the manager's reference to the node; this one keeps it alive
    // through the loop.
    RefPtr<Node> keep(target);
    // Goes backwards because, outside an update, removing a slot shifts the later ones down and
    // leaves the lower indices unchanged.
    for (std::size_t i = e->actions.size(); i-- > 0;) {
        if (e->removed) return;
        Action* a = e->actions[i].action;
        if (a && a->getTag() == tag) removeSlot(e, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->actions) {
        if (s.action && s.action->getTag() == tag) return s.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    // Slots emptied during an update do not count; actions of a paused target do.
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const Slot& s) { return s.action != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (_updating) {
        log("ActionManager: update called from inside an update; ignored");
        return;
    }
    purge();
    _updating = true;
    ++_tick;
    // Elements appended during the walk lie beyond this count and wait for the next update.
    const std::size_t count = _elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The walk is bound by memory latency: fetch the elements ahead.
        if (i + 4 < count) __builtin_prefetch(_elements[i + 4].get());
        if (i + 2 < count && !_elements[i + 2]->actions.empty()) {
            __builtin_prefetch(_elements[i + 2]->actions.data());
        }
        if (i + 1 < count && !_elements[i + 1]->actions.empty()) {
            __builtin_prefetch(_elements[i + 1]->actions.front().action);
        }
        Element* e = _elements[i].get();
        // The size is read again on each pass, and slots are reached by index, because a step may
        // add actions and move the vector's storage.
        for (std::size_t j = 0; j < e->actions.size(); ++j) {
            // Tested before each action, so a callback that pauses or clears its own target also
            // holds back the rest of its actions this frame.
            if (e->removed || e->paused) break;
            Action* a = e->actions[j].action;
            if (!a || e->actions[j].born >= _tick) continue;
            a->step(dt);
            // The step may have removed the action or added others.
            if (!e->removed && e->actions[j].action == a && a->isDone()) {
                a->stop();
                removeSlot(e, j);
            }
        }
    }
    // Must be cleared before the purge below, which does nothing while it is set.
    _updating = false;
    // Drop the emptied slots and elements, then release what was removed.
    for (auto& e : _elements) {
        if (e->removed || !e->hasHoles) continue;
        e->hasHoles = false;
        auto& v = e->actions;
        v.erase(std::remove_if(v.begin(), v.end(), [](const Slot& s) { return s.action == nullptr; }), v.end());
        // A slot added during the walk keeps the element alive, even if the older actions are
        // gone.
        if (v.empty()) {
            e->removed = true;
            _dirty = true;
            auto it = _byTarget.find(e->target);
            if (it != _byTarget.end()) forget(it);
            _releaseTargetsAfterUpdate.push_back(e->target);
            e->target = nullptr;
        }
    }
    purge();
    // Moved to locals first, so a destructor that re-enters the manager cannot change the lists
    // being walked. Actions go before nodes, so the queued nodes are still held while actions are
    // destroyed.
    std::vector<Action*> actions;
    actions.swap(_releaseAfterUpdate);
    std::vector<Node*> targets;
    targets.swap(_releaseTargetsAfterUpdate);
    for (Action* a : actions) a->release();
    for (Node* n : targets) n->release();
}

void ActionManager::forget(std::unordered_map<const Node*, Element*>::iterator entry) {
    // Reads the node through the entry, so it must run before the entry is taken out and while the
    // node is still held.
    --entry->first->_managerEntries;
    if (_spareEntries.size() < kSpares) {
        _spareEntries.push_back(_byTarget.extract(entry));
    } else {
        _byTarget.erase(entry);
    }
}

void ActionManager::purge() {
    if (_updating || !_dirty) return;
    _dirty = false;
    // The live ones keep their order; the removed ones are kept spare.
    size_t kept = 0;
    for (size_t i = 0; i < _elements.size(); ++i) {
        std::unique_ptr<Element>& e = _elements[i];
        if (!e->removed) {
            // With [A, removed, C], C moves to index 1 and the resize leaves two elements. Removed
            // ones beyond the spare limit are freed by being overwritten or cut off.
            if (kept != i) _elements[kept] = std::move(e);
            ++kept;
        } else if (_spareElements.size() < kSpares) {
            // Clearing keeps the vector's capacity for the next target.
            e->actions.clear();
            _spareElements.push_back(std::move(e));
        }
    }
    _elements.resize(kept);
}

}  // namespace engine
