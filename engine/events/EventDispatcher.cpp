/*
 * Keeps listeners in one list per listener id and calls them in an order worked out afresh for
 * each dispatch. Every add passes registerListener, takes a reference and sets _registered;
 * removeEventListener undoes this, and the bulk removals go through it. Scene-graph listeners are
 * also indexed by node, so both indexes must change together. dispatchEvent picks a path by event
 * type; each path takes a snapshot from orderedListeners and asks isAvailable before a call, so
 * call-backs can change the registrations while the snapshot is walked.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A snapshot can still hold listeners removed by an earlier call-back, hence the isRegistered
// test. Without a node (fixed priority) only the flags count.
bool isAvailable(const EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
    const Node* node = l->getAssociatedNode();
    return !node || node->isRunning();
}

// Where a listener's node is drawn, as a key that compares like drawing
// order: the node's path from the root of its tree, each step a child's
// (local z, arrival), closed by (0, 0), which comes after the node's
// negative-z children and before the rest, as the node itself is drawn.
// A node's children are kept sorted by (local z, arrival), so no walk over
// the tree is needed. Trees: the running scene's (1), the notification
// node's (2, drawn over it), any other (0, behind everything).
struct DrawKey {
    int tree = 0;
    // Indexes, not iterators: the shared buffer may reallocate while later keys are appended.
    std::size_t begin = 0, end = 0;  // steps in the shared step buffer, root first
};

using DrawStep = std::pair<int, uint64_t>;

// Collects the steps from the node upwards behind the closing (0, 0), then reverses them so that
// the root end comes first. With P at (0, 5) below the scene, its key is (0, 5), (0, 0); a child
// at (-1, 7) gets (0, 5), (-1, 7), (0, 0) and sorts before P, while a child at (0, 8) gets (0, 5),
// (0, 8), (0, 0) and sorts after it.
DrawKey drawKeyOf(const Node* node, const Node* scene, const Node* notification, std::vector<DrawStep>& steps) {
    DrawKey key;
    key.begin = steps.size();
    steps.emplace_back(0, 0);
    const Node* n = node;
    for (; n; n = n->getParent()) {
        // Tested before the parent, so the notification node ends the walk even if it has a
        // parent. A null notification never matches.
        if (n == notification) {
            key.tree = 2;
            break;
        }
        if (!n->getParent()) {
            key.tree = n == scene ? 1 : 0;
            break;
        }
        steps.emplace_back(n->getLocalZOrder(), n->getOrderOfArrival());
    }
    key.end = steps.size();
    std::reverse(steps.begin() + static_cast<std::ptrdiff_t>(key.begin),
                 steps.begin() + static_cast<std::ptrdiff_t>(key.end));
    // An empty range makes the keys of undrawn nodes equal, so the stable sort leaves them in
    // order of registration.
    if (key.tree == 0) key.end = key.begin;  // undrawn: all alike
    return key;
}

// True when `a` is drawn after `b` (so it is nearer the front).
bool drawnAfter(const DrawKey& a, const DrawKey& b, const std::vector<DrawStep>& steps) {
    if (a.tree != b.tree) return a.tree > b.tree;
    // b's range goes first: a is drawn after b when b's path is smaller.
    return std::lexicographical_compare(steps.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                        steps.begin() + static_cast<std::ptrdiff_t>(b.end),
                                        steps.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                        steps.begin() + static_cast<std::ptrdiff_t>(a.end));
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Only checks; the caller retains and marks the listener. Refusing one that is registered keeps it
// in a single list with a single reference, which removeEventListener relies on for its one
// release.
bool EventDispatcher::registerListener(EventListener* listener) {
    if (!listener) {
        log("EventDispatcher: no listener to add");
        return false;
    }
    if (listener->_registered) {
        log("EventDispatcher: the listener is already registered");
        return false;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has no call-back; not added");
        return false;
    }
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: scene-graph listener without a node; not added");
        return;
    }
    if (!registerListener(listener)) return;
    // This reference lasts until removeEventListener. The node is not retained, so its listeners
    // must be removed before it dies, or _node dangles.
    listener->retain();
    listener->_registered = true;
    listener->_paused = false;
    listener->_node = node;
    listener->_fixedPriority = 0;
    _lists[listener->getListenerID()].sceneGraph.push_back(listener);
    std::vector<EventListener*>& ofNode = _nodeListeners[node];
    // Counts the node once, not once per listener: two listeners add 1, and removing the last one
    // takes it away again.
    if (ofNode.empty()) ++node->_managerEntries;
    ofNode.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is kept for scene-graph listeners; not added");
        return;
    }
    if (!registerListener(listener)) return;
    listener->retain();
    listener->_registered = true;
    listener->_paused = false;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    auto& fixed = _lists[listener->getListenerID()].fixed;
    // upper_bound lands behind equal priorities, so these keep the order they were added in: a new
    // 1 put into -1, 1, 5 goes between 1 and 5.
    auto pos = std::upper_bound(fixed.begin(), fixed.end(), fixedPriority,
                                [](int p, const EventListener* l) { return p < l->_fixedPriority; });
    fixed.insert(pos, listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    // An empty callback passes create but is refused by registerListener, so the caller gets null.
    // Otherwise the dispatcher's reference keeps the listener alive until it is removed.
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    auto it = _lists.find(listener->getListenerID());
    if (it != _lists.end()) {
        auto& fixed = it->second.fixed;
        fixed.erase(std::remove(fixed.begin(), fixed.end(), listener), fixed.end());
        auto& graph = it->second.sceneGraph;
        graph.erase(std::remove(graph.begin(), graph.end(), listener), graph.end());
    }
    if (Node* node = listener->_node) {
        auto n = _nodeListeners.find(node);
        if (n != _nodeListeners.end()) {
            auto& v = n->second;
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
            if (v.empty()) {
                --node->_managerEntries;
                _nodeListeners.erase(n);
            }
        }
    }
    listener->_registered = false;
    listener->_node = nullptr;
    // Comes last because it may destroy the listener, unless a dispatch under way still holds it
    // in its snapshot.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = target->hasManagerEntries() ? _nodeListeners.find(target) : _nodeListeners.end();
    if (it != _nodeListeners.end()) {
        // A copy, since removeEventListener edits this vector and erases its map entry with the
        // last listener.
        const std::vector<EventListener*> listeners = it->second;
        for (EventListener* l : listeners) removeEventListener(l);
    }
    if (recursive) {
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = _lists.find(EventListenerCustom::listenerIDFor(eventName));
    if (it == _lists.end()) return;
    std::vector<EventListener*> all = it->second.fixed;
    all.insert(all.end(), it->second.sceneGraph.begin(), it->second.sceneGraph.end());
    for (EventListener* l : all) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    for (auto& entry : _lists) {
        all.insert(all.end(), entry.second.fixed.begin(), entry.second.fixed.end());
        all.insert(all.end(), entry.second.sceneGraph.begin(), entry.second.sceneGraph.end());
    }
    for (EventListener* l : all) removeEventListener(l);
    _lists.clear();
    _nodeListeners.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = target->hasManagerEntries() ? _nodeListeners.find(target) : _nodeListeners.end();
    if (it != _nodeListeners.end()) {
        // The pause is a flag, not a count: one resume undoes any number of pauses. A listener
        // added later starts unpaused.
        for (EventListener* l : it->second) l->_paused = true;
    }
    if (recursive) {
        for (Node* child : target->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = target->hasManagerEntries() ? _nodeListeners.find(target) : _nodeListeners.end();
    if (it != _nodeListeners.end()) {
        for (EventListener* l : it->second) l->_paused = false;
    }
    if (recursive) {
        for (Node* child : target->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = _lists.find(listenerID);
    // An entry outlives its last listener, so finding it is not enough.
    return it != _lists.end() && (!it->second.fixed.empty() || !it->second.sceneGraph.empty());
}

// Returns references, so listeners removed while a caller walks the result stay alive. Drawing
// order is read from the tree on each call, so no sorted list goes stale when nodes move.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(const std::string& listenerID) const {
    std::vector<RefPtr<EventListener>> out;
    auto it = _lists.find(listenerID);
    if (it == _lists.end()) return out;
    const ListenerList& list = it->second;
    out.reserve(list.fixed.size() + list.sceneGraph.size());
    std::size_t i = 0;
    // i carries over to the last loop: with priorities -2, -1, 3 it stops at index 2, the
    // scene-graph listeners follow, and 3 comes last.
    for (; i < list.fixed.size() && list.fixed[i]->_fixedPriority < 0; ++i) out.emplace_back(list.fixed[i]);
    if (!list.sceneGraph.empty()) {
        Director* director = Director::getInstance();
        const Node* scene = director->getRunningScene();
        const Node* notification = director->getNotificationNode();
        std::vector<DrawStep> steps;
        std::vector<std::pair<DrawKey, EventListener*>> graph;
        graph.reserve(list.sceneGraph.size());
        for (EventListener* l : list.sceneGraph) graph.emplace_back(drawKeyOf(l->_node, scene, notification, steps), l);
        // Front-most (drawn last) first; nodes outside the drawn trees last;
        // one node's listeners in the order they were added.
        std::stable_sort(graph.begin(), graph.end(),
                         [&steps](const auto& a, const auto& b) { return drawnAfter(a.first, b.first, steps); });
        for (auto& g : graph) out.emplace_back(g.second);
    }
    for (; i < list.fixed.size(); ++i) out.emplace_back(list.fixed[i]);
    return out;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    RefPtr<Event> keep(event);
    switch (event->getType()) {
        case Event::Type::TOUCH:
            // The casts rely on the type tag, so an event must be of the class its type stands
            // for.
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
    // The listener's node may be gone after the dispatch, so the event must not keep pointing to
    // it.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack and ends with this call, so a listener must copy what it needs and not
    // hold on to the event.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, Touch* touch) {
    if (!touch) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({touch});
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const auto listeners = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    if (listeners.empty()) return;
    const EventTouch::EventCode code = event->getEventCode();
    for (Touch* touch : event->getTouches()) {
        // Erasing a claim below can drop the last other reference to the touch while the
        // call-backs still need it.
        RefPtr<Touch> keepTouch(touch);
        // Stopping is per touch: a stop for the first touch must not silence the second.
        event->_stopped = false;
        for (const auto& base : listeners) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
            // A call-back may drop its node; this keeps the node alive until the loop moves on.
            RefPtr<Node> keepNode(l->getAssociatedNode());
            event->setCurrentTarget(l->getAssociatedNode());
            if (code == EventTouch::EventCode::BEGAN) {
                if (!isAvailable(l)) continue;
                const bool claimed = l->onTouchBegan(touch, event);
                // A listener removed inside its own onTouchBegan takes no claim, but a touch it
                // claimed is still swallowed.
                if (claimed && l->isRegistered()) l->_claimedTouches.emplace_back(touch);
                if (event->isStopped() || (claimed && l->_swallow)) break;
                continue;
            }
            auto& claims = l->_claimedTouches;
            auto claim = std::find_if(claims.begin(), claims.end(),
                                      [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
            if (claim == claims.end()) continue;
            const bool finishing = code != EventTouch::EventCode::MOVED;
            // ENDED and CANCELLED take the claim before the availability test, so a paused
            // listener gives it up too, and before the call-back, so the iterator is not needed
            // after user code has run.
            if (finishing) claims.erase(claim);
            // An unavailable claimer is passed over without swallowing, so claimers behind it can
            // still get this phase.
            if (!isAvailable(l)) continue;
            switch (code) {
                case EventTouch::EventCode::MOVED:
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (l->onTouchEnded) l->onTouchEnded(touch, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (l->onTouchCancelled) l->onTouchCancelled(touch, event);
                    break;
                case EventTouch::EventCode::BEGAN:
                    break;
            }
            if (event->isStopped() || l->_swallow) break;
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    for (const auto& base : orderedListeners(EventListenerKeyboard::LISTENER_ID)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!isAvailable(l)) continue;
        RefPtr<Node> keepNode(l->getAssociatedNode());
        event->setCurrentTarget(l->getAssociatedNode());
        if (event->isPressed()) {
            if (l->onKeyPressed) l->onKeyPressed(event->getKeyCode(), event);
            // Tested only for presses, so a listener may hear the release of a key whose press was
            // stopped before it.
            if (event->isStopped()) break;
        } else if (l->onKeyReleased) {
            l->onKeyReleased(event->getKeyCode(), event);
        }
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    for (const auto& base : orderedListeners(EventListenerCustom::listenerIDFor(event->getEventName()))) {
        auto* l = static_cast<EventListenerCustom*>(base.get());
        // Checked right before each call, so a listener disabled by an earlier one is skipped.
        if (!isAvailable(l)) continue;
        RefPtr<Node> keepNode(l->getAssociatedNode());
        event->setCurrentTarget(l->getAssociatedNode());
        l->invoke(event);
        if (event->isStopped()) break;
    }
}

}  // namespace engine
