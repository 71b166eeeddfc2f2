#pragma once
// The base of the UI widgets: a node that can take touches, has a bright,
// highlighted (pressed) and disabled look, and can be cloned.
//
// Touch: while touch is enabled the widget has a one-by-one listener with
// scene-graph priority (swallowing unless told otherwise). It claims a touch
// that begins on it: on its content box through its whole world transform,
// not where a clipping ancestor hides it, while it and every ancestor are
// visible and it and every widget ancestor are enabled. Then:
//   - its touch-event handler hears BEGAN, MOVED for every move, and at the
//     end ENDED when the touch ends on the widget, else CANCELED (also when
//     the platform cancels the touch, or an ancestor took the touch over);
//   - its click handler runs after ENDED, so only for a touch that began and
//     ended on it;
//   - the nearest widget ancestor hears each phase first through
//     interceptTouchEvent (unless propagation is off), which is how a scroll
//     view starts dragging from a touch that began on a button inside it;
//     it may then take the touch over (yieldTouch): the rest of that touch
//     gets no highlight and ends CANCELED, without a click.
// The pressed look follows the finger: shown while the touch is on the
// widget, dropped when it leaves.
//
// Pictures and texts that draw a widget (its renderers) are kept apart from
// its children: getChildren(), getChildByName() and the lookups see only
// what was added with addChild. Renderers are drawn with the widget, under
// its children, and take its displayed colour and opacity.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a widget's pictures come from: files, or frames of the sprite
    // frame cache.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };
    enum class PositionType { ABSOLUTE, PERCENT };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    // --- touch --------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    // One handler of each kind; a new one replaces the old.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }

    // A disabled widget takes no touch and looks disabled (not bright).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Not bright: the disabled look (touch is not affected).
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    // The pressed look.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // The world point lies on the widget's content box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // No clipping ancestor hides the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // The listener's call-backs.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A touch phase of `sender` (a widget below this one). By default passed
    // on to the next widget ancestor.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Hands the phase to the nearest widget ancestor.
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Called by an ancestor that takes the current touch over.
    void yieldTouch();
    bool isTouchYielded() const { return _touchYielded; }

    // The nearest ancestor that is a widget.
    Widget* getWidgetParent() const;

    // --- size and place -----------------------------------------------------
    // When ignored (the default for picture and text widgets) the content
    // size follows the renderer; otherwise the size given is kept and the
    // renderer is fitted to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return _customSize; }
    virtual Size getVirtualRendererSize() const;
    virtual Node* getVirtualRenderer() { return this; }
    // PERCENT: the position is the given fraction of the parent's size,
    // applied when the parent is a widget whose size changes and by
    // Helper::doLayout.
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    // Applies the percent position against `parentSize`.
    void applyPositionPercent(const Size& parentSize);

    // --- copies -------------------------------------------------------------
    // A new widget of the same kind with the same properties, handlers and
    // children (widgets cloned, sprites, labels and plain nodes copied).
    Widget* clone() const;

    // --- node overrides -----------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // Renderers, in drawing order.
    std::vector<Node*> getProtectedChildren() const;

protected:
    // The new, empty widget that clone() fills.
    virtual Widget* createCloneInstance() const;
    // Copies what is special to the kind (called after the common properties).
    virtual void copySpecialProperties(const Widget* model);
    virtual void copyClonedWidgetChildren(const Widget* model);
    // A copy of one child for a clone: widgets cloned, sprites, labels and
    // plain nodes copied; null (logged) for kinds that cannot be copied.
    static Node* cloneChild(const Node* child);
    void copyProperties(const Widget* model);

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // After the content size changed.
    virtual void onSizeChanged();
    // For renderers: the content size from the renderer when the size is
    // ignored, else the custom size; then onSizeChanged.
    void updateContentSizeWithRenderer();

    void addProtectedChild(Node* child, int localZOrder = 0);
    void removeProtectedChild(Node* child);
    // Swaps one renderer for another (either may be null).
    void replaceProtectedChild(Node* old, Node* now, int localZOrder);

    // The handler calls for each phase (releaseUpEvent: ENDED, then click).
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    bool isAncestorsEnabled() const;

private:
    void registerTouchListener();
    void applyBrightStyle();

    struct Protected {
        RefPtr<Node> node;
        int z;
    };
    std::vector<Protected> _protected;  // sorted by z, stable

    RefPtr<EventListenerTouchOneByOne> _touchListener;
    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventCallback;

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchYielded = false;
    bool _tracking = false;
    BrightStyle _brightStyle = BrightStyle::NONE;

    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;

    PositionType _positionType = PositionType::ABSOLUTE;
    Vec2 _positionPercent;

protected:
    bool _ignoreSize = false;
    Size _customSize;
};

}  // namespace ui
}  // namespace engine
