/*
 * Keeps a tree of nodes and carries transforms, opacity, colour, life-cycle calls and drawing down
 * through it. Children enter through insertChild() and leave through detachChild(), which also
 * start or stop them when the parent is running. _children stays sorted by z-order, later arrivals
 * after earlier ones of equal z-order; insertion, reordering and drawing rely on that. Timers,
 * actions and event listeners are handed to managers taken from the Director, with the node as
 * their target, and follow its running state through pause() and resume().
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Shared by the nodes of all parents and raised at each insertion or reordering, so a larger
// number means placed later. reorderChildren() also uses it to tell moved children from the rest.
uint64_t gOrderOfArrival = 0;
}  // namespace

Node* Node::create() { return createWithInit<Node>(); }

Node::Node()
    : _scheduler(Director::getInstance()->getScheduler()),
      _actionManager(Director::getInstance()->getActionManager()),
      _eventDispatcher(Director::getInstance()->getEventDispatcher()) {}

Node::~Node() {
    // A child that someone else still holds outlives this node, so its parent pointer is cleared
    // before the list lets go of it.
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    safeRelease(_userObject);
    // A node dropped without cleanup must not leave work behind that points at it.
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this, false);
}

bool Node::init() { return true; }

// --- children ---------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_name : ""); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_name : "");
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node: addChild of a null child ignored");
        return;
    }
    insertChild(child, localZOrder);
    // The parent is checked because insertChild() may refuse the child, or the child's onEnter()
    // may already have removed it.
    if (child->_parent == this) child->_tag = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        log("Node: addChild of a null child ignored");
        return;
    }
    insertChild(child, localZOrder);
    if (child->_parent == this) child->_name = name;
}

// For z-orders -1, 0, 0, 2 a new child of z-order 0 gets index 3, after its equals and before the
// 2.
std::size_t Node::insertionIndex(int localZOrder) const {
    // After the children of its z-order: most often the end, found without
    // reading the others.
    const auto& v = _children.data();
    if (v.empty() || v.back()->_localZOrder <= localZOrder) return v.size();
    auto pos = std::upper_bound(v.begin(), v.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->_localZOrder; });
    return static_cast<std::size_t>(pos - v.begin());
}

void Node::insertChild(Node* child, int localZOrder) {
    // A child is not moved over silently: it must be removed from its old parent first.
    if (child->_parent) {
        log("Node: addChild refused: the child already has a parent");
        return;
    }
    // The walk starts at this node itself, so adding a node to itself is refused as well as adding
    // one of its ancestors. A cycle would make walks such as getScene() endless.
    for (const Node* p = this; p; p = p->_parent) {
        if (p == child) {
            log("Node: addChild refused: a node cannot be its own descendant");
            return;
        }
    }
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gOrderOfArrival;
    _children.insert(insertionIndex(localZOrder), child);
    // The parent link is set before anything below runs, since onEnter() of the child may already
    // ask for its parent or remove itself.
    child->_parent = this;
    child->markTransformDirty();
    // The child takes on the opacity and colour shown here at once, so it needs no later update
    // from this node.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    if (_running) {
        child->onEnter();
        // While a transition is still going on, the child gets this call later, when
        // onEnterTransitionDidFinish() reaches it through this node. The other checks cover a
        // child whose onEnter() took it out again.
        if (_transitionFinished && child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Dropping the child from the list may release the last reference, and the child is still used
    // until the end of this method.
    RefPtr<Node> keep(child);
    // The child still has its parent while it is told to leave, and the two exit calls keep this
    // order. A child that is not running gets neither.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions, timers and listeners, which suits a node that
    // will be added again.
    if (cleanup) child->cleanup();
    // onExit of the child may already have moved it elsewhere.
    if (child->_parent == this) {
        child->_parent = nullptr;
        _children.eraseObject(child);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    // A node that is not a direct child is ignored, so a stale request cannot take it from another
    // parent.
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node: removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    } else {
        log("Node: removeChildByName: no child named \"%s\"", name.c_str());
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy, because detaching changes _children. The parent check below skips a child
    // that the exit of an earlier one has already removed.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) detachChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in z-order; tags need not be unique.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// The moved child lands behind the others of its new z-order, even when the z-order is unchanged.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    const long at = _children.getIndex(child);
    if (at < 0) return;
    const auto from = static_cast<std::size_t>(at);
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gOrderOfArrival;
    // After the other children of its z-order: the others are in order on
    // either side of it.
    const auto& v = _children.data();
    auto byZ = [](int z, const Node* n) { return z < n->_localZOrder; };
    const auto begin = v.begin(), here = begin + at;
    // Only the side the child moves to is searched, which leaves the child itself, now out of
    // order, outside the search. With z-orders 0, 1, 2, 3, giving the first child 2 finds index 3
    // on the right; less one, as the others shift down when it leaves its place, that is 2. Giving
    // the last child 0 finds index 1 on the left.
    const std::size_t to =
        from > 0 && v[from - 1]->_localZOrder > localZOrder
            ? static_cast<std::size_t>(std::upper_bound(begin, here, localZOrder, byZ) - begin)
            : static_cast<std::size_t>(std::upper_bound(here + 1, v.end(), localZOrder, byZ) - begin) - 1;
    _children.move(from, to);
}

void Node::reorderChildren(const std::vector<Node*>& children, int localZOrder) {
    // Children numbered above this mark are the ones moved by this call.
    const uint64_t before = gOrderOfArrival;
    for (Node* child : children) {
        if (!child || child->_parent != this) continue;
        child->_localZOrder = localZOrder;
        child->_orderOfArrival = ++gOrderOfArrival;
    }
    // Nothing in the list was a child of this node, so the order stands.
    if (gOrderOfArrival == before) return;
    // The others keep their order, those of a z-order up to this one first;
    // the reordered ones go between, each at its last place in the list.
    std::vector<Node*> order;
    order.reserve(_children.size());
    const std::vector<Node*>& now = _children.data();
    auto isMoved = [before](const Node* n) { return n->_orderOfArrival > before; };
    for (Node* n : now) {
        if (!isMoved(n) && n->_localZOrder <= localZOrder) order.push_back(n);
    }
    // Counts through the list again with the same skips as the first loop, so the numbers stay in
    // step. For A, B, A after mark 10, A ends with 13 and B with 12: the first A does not match
    // 11, and the result is B, A.
    uint64_t arrival = before;
    for (Node* child : children) {
        if (!child || child->_parent != this) continue;
        if (child->_orderOfArrival == ++arrival) order.push_back(child);
    }
    for (Node* n : now) {
        if (!isMoved(n) && n->_localZOrder > localZOrder) order.push_back(n);
    }
    // By now each child is in the new order exactly once, either as an unmoved one on one side or
    // as a moved one between.
    _children.permute(std::move(order));
}

void Node::setLocalZOrder(int localZOrder) {
    // Setting the same z-order leaves the child where it is among its equals; reorderChild() would
    // send it to the back of them.
    if (_localZOrder == localZOrder) return;
    if (_parent) {
        // Goes through the parent so that its list stays sorted. Without a parent the value is
        // just stored, for addChild() to use later.
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a Scene, as for a subtree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released, so setting the same object again cannot destroy it
    // in between.
    safeRetain(object);
    safeRelease(_userObject);
    _userObject = object;
}

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

// An anchor of (0.5, 0.5) on a node of 100 x 40 gives (50, 20), before scale and rotation.
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    // The size matters to the transform because the anchor is a fraction of it.
    _transformDirty = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
void Node::setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

// Worked out on demand and kept until a setter marks it dirty, so several changes in a row cost
// one calculation. It depends on this node alone, so a parent that moves need not mark its
// children.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    // translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 p = _position;
    // Position then names the node's lower left corner instead of its anchor, while scale and
    // rotation still turn about the anchor.
    if (_ignoreAnchorPointForPosition) p += ap;
    float c = 1, s = 0;
    if (_rotation != 0) {
        const float r = degreesToRadians(_rotation);
        c = std::cos(r);
        s = std::sin(r);
    }
    AffineTransform t;
    t.a = c * _scaleX;
    // At 90 degrees the node's x axis maps to (0, -1), which is clockwise with y pointing up.
    t.b = -s * _scaleX;
    t.c = s * _scaleY;
    t.d = c * _scaleY;
    // Chosen so that the anchor lands on p. With position (100, 50), anchor at (50, 20), scale 2
    // and no rotation, tx = 100 - 100 = 0 and ty = 50 - 40 = 10.
    t.tx = p.x - (t.a * ap.x + t.c * ap.y);
    t.ty = p.y - (t.b * ap.x + t.d * ap.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent goes on the left, so a point passes through the node's own transform first and
    // the root's last. The product is built afresh on each call, at a cost that grows with depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor: the world point where the anchor lies gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives a default Vec2, which the caller cannot tell from a real point of that
    // value.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// In the parent's coordinates, and from this node's content size alone; children that stick out
// are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- opacity and colour -------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is kept apart from the displayed one, so a parent fading out and in
    // again does not wear it down.
    _realOpacity = opacity;
    _displayedOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque.
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // 128 under a parent showing 128 gives 128 * 128 / 255 = 64, rounded down; 255 leaves the
    // value as it is. The product is an int, so it does not overflow a byte before the division.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    } else {
        // Passing 255 sets the children back to their own opacity, free of this node's.
        for (Node* child : _children) child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    _displayedColor = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    // White is the neutral tint, used when there is no parent or it does not cascade.
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's: 200 under 126 gives 98. A tint can therefore only
    // darken, and a black parent makes its cascaded children black.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    } else {
        // White gives the children back their own colours.
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// --- life cycle ---------------------------------------------------------------

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the children enter, so a child added by one of their onEnter() calls is started
    // by insertChild() at once. The copy of the list below does not hold it, and so does not start
    // it twice.
    _running = true;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        // A child may have been removed or re-added by a sibling's onEnter.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    // Wakes the timers, actions and listeners that were registered as paused while the node was
    // not running, or were paused by onExit().
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // From here on a child added to this running node gets its finish call straight from
    // insertChild().
    _transitionFinished = true;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // The node falls silent before its children leave. Clearing _running first also means that a
    // child added during their onExit() is not started.
    pause();
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

// Drops the pending work of the whole subtree, whether or not it is running. The children stay
// attached, but their actions, timers and listeners must be set up anew if the nodes are used
// again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    _eventDispatcher->removeEventListenersForTarget(this, false);
    Vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// Reaches this node only; children keep going unless they are paused themselves, as onExit() does
// by visiting each.
void Node::pause() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this, false);
}

// --- drawing ------------------------------------------------------------------

void Node::visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags, bool negative) {
    // By index, each child retained while it is visited: a visit that changes
    // the children may make this pass skip or repeat one, never crash.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        // One call draws just one side of the parent: z-orders below 0 when negative is set, 0 and
        // above otherwise. With -1, 0, 2 the first pass visits -1 and stops at 0; the second skips
        // -1 and visits the rest.
        if ((child->_localZOrder < 0) != negative) {
            if (negative) break;  // the negative ones come first
            continue;
        }
        RefPtr<Node> keep(child);
        child->visit(renderer, transform, flags);
    }
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Hides the whole subtree, as the children are reached only from here.
    if (!_visible) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // Children of negative z-order are drawn before the node and so lie behind it; the others are
    // drawn over it.
    visitChildren(renderer, transform, parentFlags, true);
    draw(renderer, transform, parentFlags);
    visitChildren(renderer, transform, parentFlags, false);
}

void Node::draw(Renderer*, const AffineTransform&, uint32_t) {}

// --- scheduling ---------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // Registered as paused when the node is not yet running; resume() in onEnter() sets it going.
    // The call-back holds a plain pointer to this node, so it must be unscheduled before the node
    // is gone, which the destructor sees to.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // The other schedule overloads and scheduleOnce() end up here. The key together with this node
    // names the timer for unschedule() and isScheduled().
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key) {
    schedule(callback, 0.0f, kRepeatForever, 0.0f, key);
}

void Node::schedule(const SchedulerCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0u, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction of a null action ignored");
        return nullptr;
    }
    // An action given to a node outside the running scene is added paused and starts with
    // onEnter().
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

// Only the action is passed on, not this node, so nothing here checks that the action belongs to
// it.
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

}  // namespace engine
