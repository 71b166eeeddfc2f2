#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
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
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->paused = paused;
        target->retain();
        e = fresh.get();
        _elements.push_back(std::move(fresh));
        _byTarget[target] = e;
    }
    for (const Slot& s : e->actions) {
        if (s.action == action) {
            log("ActionManager: the action already runs on this target");
            return;
        }
    }
    action->retain();
    e->actions.push_back(Slot{action, _tick});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element* e, std::size_t index) {
    Action* a = e->actions[index].action;
    if (!a) return;
    if (_updating) {
        e->actions[index].action = nullptr;
        _releaseAfterUpdate.push_back(a);
        return;
    }
    e->actions.erase(e->actions.begin() + static_cast<long>(index));
    const bool empty = e->actions.empty();
    if (empty) removeElement(e);
    a->release();
}

void ActionManager::removeElement(Element* e) {
    if (e->removed) return;
    e->removed = true;
    _byTarget.erase(e->target);
    std::vector<Action*> actions;
    for (Slot& s : e->actions) {
        if (s.action) actions.push_back(s.action);
        s.action = nullptr;
    }
    Node* target = e->target;
    if (_updating) {
        _releaseAfterUpdate.insert(_releaseAfterUpdate.end(), actions.begin(), actions.end());
        _releaseTargetsAfterUpdate.push_back(target);
        return;
    }
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [e](const std::unique_ptr<Element>& x) { return x.get() == e; }),
                    _elements.end());
    for (Action* a : actions) a->release();
    target->release();
}

void ActionManager::removeAllActions() {
    std::vector<Element*> all;
    for (auto& e : _elements) all.push_back(e.get());
    for (Element* e : all) removeElement(e);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* e = find(target)) removeElement(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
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
    RefPtr<Node> keep(target);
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
    _updating = true;
    ++_tick;
    const std::size_t count = _elements.size();
    for (std::size_t i = 0; i < count; ++i) {
        Element* e = _elements[i].get();
        for (std::size_t j = 0; j < e->actions.size(); ++j) {
            if (e->removed || e->paused) break;
            Action* a = e->actions[j].action;
            if (!a || e->actions[j].born >= _tick) continue;
            a->step(dt);
            // The step may have removed the action or added others.
            if (e->actions[j].action == a && a->isDone()) {
                a->stop();
                removeSlot(e, j);
            }
        }
    }
    _updating = false;
    purge();
}

void ActionManager::purge() {
    for (auto& e : _elements) {
        if (e->removed) continue;
        auto& v = e->actions;
        v.erase(std::remove_if(v.begin(), v.end(), [](const Slot& s) { return s.action == nullptr; }), v.end());
        if (v.empty()) {
            e->removed = true;
            _byTarget.erase(e->target);
            _releaseTargetsAfterUpdate.push_back(e->target);
        }
    }
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->removed; }),
                    _elements.end());
    // Releasing may destroy nodes and actions whose destructors come back here.
    std::vector<Action*> actions;
    actions.swap(_releaseAfterUpdate);
    std::vector<Node*> targets;
    targets.swap(_releaseTargetsAfterUpdate);
    for (Action* a : actions) a->release();
    for (Node* n : targets) n->release();
}

}  // namespace engine
