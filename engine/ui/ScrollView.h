#pragma once
// A clipped view onto a larger inner container that the finger drags,
// flings and bounces (see ScrollPhysics.h for the motion). Children added to
// the scroll view go into the inner container; getChildren(),
// getChildByName() and getChildByTag() called on a ScrollView look there too.
// A fresh view shows the top (and left) of its container.
//
// Touch: the view claims touches that begin on it. A touch that begins on a
// widget inside it (a button, a list item) reaches the view through
// interceptTouchEvent; once it has moved more than 10 points along a scroll
// axis the view drags with it and the widget ends CANCELED, without a click.
// Motion runs on the scheduler, frame by frame.
#include <functional>
#include <string>

#include "engine/core/Vector.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollPhysics.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    // A drag starts past this many points from where the touch began.
    static constexpr float kDragThreshold = 10;

    static ScrollView* create();
    ScrollView();
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _inner; }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Clamped to the resting range.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToBottomRight();
    // 0: top (left), 100: bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _physics.isMoving(); }
    bool isDragging() const { return _dragging; }

    void setBounceEnabled(bool enabled) { _physics.setBounceEnabled(enabled); }
    bool isBounceEnabled() const { return _physics.isBounceEnabled(); }
    void setInertiaScrollEnabled(bool enabled) { _physics.setInertiaEnabled(enabled); }
    bool isInertiaScrollEnabled() const { return _physics.isInertiaEnabled(); }
    // Kept for the screens that switch it; no bar is drawn.
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }

    // --- children go into the inner container --------------------------------
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layout::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Vector<Node*> getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    void onExit() override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;
    // After the container moved (drag, motion, jump).
    virtual void onContainerMoved() {}

    ScrollPhysics _physics;

private:
    void updateBounds();
    void moveContainer(const Vec2& position);
    void startMotion();
    void stepMotion(float dt);
    // Tells which end the container is easing back from.
    void reportBounce();
    void handlePress(Touch* touch);
    void handleMove(Touch* touch);
    void handleRelease(Touch* touch);
    void dispatch(EventType type);
    Vec2 percentTarget(const Vec2& percent) const;

    Layout* _inner = nullptr;  // a child
    Direction _direction = Direction::VERTICAL;
    bool _scrollBarEnabled = true;
    ccScrollViewCallback _eventCallback;
    bool _pressed = false;
    bool _dragging = false;
    Vec2 _pressPoint, _lastPoint;
    bool _motionScheduled = false;
    float _lastViewHeight = 0;
};

}  // namespace ui
}  // namespace engine
