/*
 * Shows a window onto an inner container, and turns touches, jumps and timed scrolls into
 * positions for that container. Touch handlers and scroll calls feed ScrollPhysics, which computes
 * positions; moveContainer applies them and reports them to the listener. Motion after a release
 * or a scroll call runs in stepMotion, scheduled by startMotion while the physics is moving.
 * Whatever changes the view's or the container's size must refresh the physics bounds before
 * clamping a position. The origin is at the bottom left, so the lowest y shows the top of the
 * content and y = 0 shows its bottom.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/events/Touch.h"
#include "engine/scene/Make.h"

namespace engine {
namespace ui {

namespace {
// Names the one scheduled step, so that startMotion, stopAutoScroll and stepMotion all refer to
// the same entry.
const char* const kMotionKey = "ScrollView.motion";
}

ScrollView* ScrollView::create() { return makeWith<ScrollView>([](ScrollView* v) { return v->init(); }); }

ScrollView::ScrollView() = default;

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // The qualified call attaches the container to the view itself; the overriding addChild would
    // forward to _inner and add the container to itself.
    Layout::addChild(_inner, 0, std::string());
    setClippingEnabled(true);
    setTouchEnabled(true);
    setDirection(Direction::VERTICAL);
    return true;
}

// --- geometry ----------------------------------------------------------------------

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    // BOTH turns on both axes and NONE turns on neither.
    _physics.setAxes(direction == Direction::HORIZONTAL || direction == Direction::BOTH,
                     direction == Direction::VERTICAL || direction == Direction::BOTH);
    updateBounds();
}

void ScrollView::updateBounds() {
    // The container does not exist until init has created it.
    if (!_inner) return;
    const Size view = getContentSize();
    const Size inner = _inner->getContentSize();
    // A view 100 high over a container 300 high gives y from -200 (top shown) to 0 (bottom shown).
    // The container must be at least as large as the view, or the minimum would exceed the
    // maximum.
    _physics.setBounds(Vec2(view.width - inner.width, view.height - inner.height), Vec2(0, 0));
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    if (!_inner) return;
    const Size view = getContentSize();
    const Size old = _inner->getContentSize();
    // Growing a too small size to the view's keeps the lower bound at or under 0, as setBounds
    // requires.
    const Size now(std::max(size.width, view.width), std::max(size.height, view.height));
    // The container's top edge stays where it is.
    const float top = _inner->getPositionY() + old.height;
    _inner->setContentSize(now);
    updateBounds();
    // With a view 100 high, a container 300 high at y = -200 has its top at 100; resized to 500 it
    // goes to y = -400, which still shows the top. The bounds are updated first because the clamp
    // uses them.
    moveContainer(_physics.clamp(Vec2(_inner->getPositionX(), top - now.height)));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveContainer(_physics.clamp(position)); }

// Keeps the distance between the container's top and the view's top across a resize, using the
// view height remembered from the previous call.
void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!_inner) return;
    // The same content stays at the view's top.
    const float fromTop = _inner->getPositionY() + _inner->getContentSize().height;
    const Size view = getContentSize();
    const Size inner = _inner->getContentSize();
    // The container grows with the view where needed: a view 400 high over a container 300 high
    // would otherwise have a minimum of 100 above its maximum of 0.
    _inner->setContentSize(Size(std::max(inner.width, view.width), std::max(inner.height, view.height)));
    updateBounds();
    // With an old view height of 100 and a container 300 high at y = -150, the top is at 150 and
    // the gap is 50. A new height of 120 gives y = 120 + 50 - 300 = -130, inside the new range of
    // -180 to 0.
    const float gap = fromTop - _lastViewHeight;
    _lastViewHeight = view.height;
    moveContainer(_physics.clamp(Vec2(_inner->getPositionX(), view.height + gap - _inner->getContentSize().height)));
}

// Applies a position as given, without clamping, since drags and bounces may go past an end;
// callers that need a resting position clamp first. An unchanged position sends no events.
void ScrollView::moveContainer(const Vec2& position) {
    const Vec2 before = _inner->getPosition();
    if (before == position) return;
    _inner->setPosition(position);
    const Vec2 lo = _physics.minPosition(), hi = _physics.maxPosition();
    onContainerMoved();
    dispatch(EventType::CONTAINER_MOVED);
    dispatch(EventType::SCROLLING);
    // An end is reported only on the move that reaches or crosses it, so staying there or moving
    // further past it does not repeat the event. The low y is the top, while the low x is the
    // right.
    if (position.y <= lo.y && before.y > lo.y) dispatch(EventType::SCROLL_TO_TOP);
    if (position.y >= hi.y && before.y < hi.y) dispatch(EventType::SCROLL_TO_BOTTOM);
    if (position.x >= hi.x && before.x < hi.x) dispatch(EventType::SCROLL_TO_LEFT);
    if (position.x <= lo.x && before.x > lo.x) dispatch(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::dispatch(EventType type) {
    if (!_eventCallback) return;
    // The extra reference keeps the view alive while the listener runs, even if the listener drops
    // the last other one. Calling a copy lets the listener replace _eventCallback without
    // destroying the function being executed.
    RefPtr<ScrollView> keep(this);
    ccScrollViewCallback callback = _eventCallback;
    callback(this, type);
}

// --- jumps and timed scrolls -------------------------------------------------------

Vec2 ScrollView::percentTarget(const Vec2& percent) const {
    const Vec2 lo = _physics.minPosition(), hi = _physics.maxPosition();
    const float px = std::min(100.0f, std::max(0.0f, percent.x)) / 100;
    const float py = std::min(100.0f, std::max(0.0f, percent.y)) / 100;
    // 0 %: left and top; 100 %: right and bottom.
    return Vec2(hi.x + (lo.x - hi.x) * px, lo.y + (hi.y - lo.y) * py);
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100); }
void ScrollView::jumpToTopLeft() { jumpToPercentBothDirection(Vec2(0, 0)); }
void ScrollView::jumpToBottomRight() { jumpToPercentBothDirection(Vec2(100, 100)); }

// Motion is stopped first, or the next step would carry the container away from the jump's
// position. The x position is kept as it is.
void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    moveContainer(Vec2(_inner->getPositionX(), percentTarget(Vec2(0, percent)).y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveContainer(Vec2(percentTarget(Vec2(percent, 0)).x, _inner->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    moveContainer(percentTarget(percent));
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }

// Hands the physics a target that differs from the current position only in y. If a step is
// already scheduled, it simply continues with the new target.
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    const Vec2 target(_inner->getPositionX(), percentTarget(Vec2(0, percent)).y);
    _physics.scrollTo(_inner->getPosition(), target, time, attenuated);
    startMotion();
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    const Vec2 target(percentTarget(Vec2(percent, 0)).x, _inner->getPositionY());
    _physics.scrollTo(_inner->getPosition(), target, time, attenuated);
    startMotion();
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    _physics.scrollTo(_inner->getPosition(), percentTarget(percent), time, attenuated);
    startMotion();
}

// Ends a fling, bounce or timed scroll where it stands, without sending AUTOSCROLL_ENDED. A drag
// is not counted as moving, so its physics state is left alone.
void ScrollView::stopAutoScroll() {
    if (_physics.isMoving()) _physics.stop();
    if (_motionScheduled) {
        unschedule(kMotionKey);
        _motionScheduled = false;
    }
}

void ScrollView::startMotion() {
    // A release that leaves the container at rest needs no step, and a second schedule under the
    // same key is avoided.
    if (!_physics.isMoving() || _motionScheduled) return;
    _motionScheduled = true;
    schedule([this](float dt) { stepMotion(dt); }, kMotionKey);
}

// Compares the unclamped position with the bounds, so it must run while the container is still
// past the end. In a corner it can send one event for each axis.
void ScrollView::reportBounce() {
    const Vec2 p = _inner->getPosition(), lo = _physics.minPosition(), hi = _physics.maxPosition();
    if (p.y < lo.y) dispatch(EventType::BOUNCE_TOP);
    if (p.y > hi.y) dispatch(EventType::BOUNCE_BOTTOM);
    if (p.x > hi.x) dispatch(EventType::BOUNCE_LEFT);
    if (p.x < lo.x) dispatch(EventType::BOUNCE_RIGHT);
}

void ScrollView::stepMotion(float dt) {
    const ScrollPhysics::Motion before = _physics.motion();
    moveContainer(_physics.step(_inner->getPosition(), dt));
    // A fling that runs past an end turns into a bounce inside step(); comparing with the earlier
    // motion reports that change once, not on every frame of the bounce.
    if (_physics.motion() == ScrollPhysics::Motion::BOUNCE && before != ScrollPhysics::Motion::BOUNCE) {
        reportBounce();
    }
    if (!_physics.isMoving()) {
        // The step is removed and the flag cleared before the event, so a listener that starts
        // another scroll from AUTOSCROLL_ENDED gets a newly scheduled step.
        unschedule(kMotionKey);
        _motionScheduled = false;
        dispatch(EventType::AUTOSCROLL_ENDED);
    }
}

// --- touches -------------------------------------------------------------------------

void ScrollView::handlePress(Touch* touch) {
    stopAutoScroll();
    _physics.press(wallTimeSeconds());
    _pressed = true;
    _dragging = false;
    _pressPoint = _lastPoint = touch->getLocation();
}

void ScrollView::handleMove(Touch* touch) {
    if (!_pressed) return;
    const Vec2 location = touch->getLocation();
    if (!_dragging) {
        const Vec2 moved = location - _pressPoint;
        const bool along = ((_direction == Direction::VERTICAL || _direction == Direction::BOTH) &&
                            std::fabs(moved.y) > kDragThreshold) ||
                           ((_direction == Direction::HORIZONTAL || _direction == Direction::BOTH) &&
                            std::fabs(moved.x) > kDragThreshold);
        // _lastPoint still holds the press point here, so the first drag step includes the
        // distance covered while waiting: moves to 6 and then 12 points give a first delta of 12.
        if (!along) return;
        _dragging = true;
        dispatch(EventType::SCROLLING_BEGAN);
    }
    const Vec2 delta = location - _lastPoint;
    _lastPoint = location;
    moveContainer(_physics.drag(_inner->getPosition(), delta, wallTimeSeconds()));
}

void ScrollView::handleRelease(Touch*) {
    if (!_pressed) return;
    // Both flags are cleared before any event goes out, so a listener that asks isDragging() gets
    // false.
    _pressed = false;
    const bool dragged = _dragging;
    _dragging = false;
    // Runs for a plain tap too: the press may have stopped a bounce midway, and the container must
    // still return from past the end.
    _physics.release(_inner->getPosition(), wallTimeSeconds());
    if (dragged) dispatch(EventType::SCROLLING_ENDED);
    if (_physics.motion() == ScrollPhysics::Motion::BOUNCE) reportBounce();
    startMotion();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // When Layout refuses the touch, no press is recorded and handleMove and handleRelease have
    // nothing to act on.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    switch (event) {
        case TouchEventType::BEGAN:
            handlePress(touch);
            break;
        case TouchEventType::MOVED: {
            const bool was = _dragging;
            handleMove(touch);
            // Only the move that turns the press into a drag makes the widget give up its touch;
            // later moves find _dragging already set.
            if (_dragging && !was && sender) sender->yieldTouch();
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease(touch);
            break;
    }
}

// Forgets the touch in progress, so a move or release that arrives after the view has left the
// scene is ignored.
void ScrollView::onExit() {
    _pressed = false;
    _dragging = false;
    Layout::onExit();
}

// --- children ------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _inner->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == _inner) {
        _inner->removeChild(child, cleanup);
    } else if (child != _inner) {
        // Children attached to the view itself, and null, go to the base class. The container is
        // skipped, because the other methods use _inner without checking it.
        Layout::removeChild(child, cleanup);
    }
}

// Empties the container but keeps the container itself in place.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

Vector<Node*> ScrollView::getChildren() const { return _inner->getChildren(); }

std::size_t ScrollView::getChildrenCount() const { return _inner->getChildrenCount(); }

Node* ScrollView::getChildByTag(int tag) const { return _inner->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _inner->getChildByName(name); }

// --- copies ----------------------------------------------------------------------------

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    setDirection(m->_direction);
    setBounceEnabled(m->isBounceEnabled());
    setInertiaScrollEnabled(m->isInertiaScrollEnabled());
    _scrollBarEnabled = m->_scrollBarEnabled;
    // The listener is copied before the geometry, so container moves made by the calls below
    // already reach it.
    _eventCallback = m->_eventCallback;
    // The order matters: the view size is the minimum for the container size, and both set the
    // bounds that clamp the position.
    setContentSize(m->getContentSize());
    setInnerContainerSize(m->getInnerContainerSize());
    setInnerContainerPosition(m->getInnerContainerPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    // The clone's init has already made its own container, so only the contents are cloned into
    // it, with their z orders. A child that yields no clone is skipped.
    for (Node* child : m->_inner->getChildren()) {
        if (Node* c = cloneChild(child)) _inner->addChild(c, child->getLocalZOrder());
    }
}

}  // namespace ui
}  // namespace engine
