#pragma once
// The scene-graph node: a transform (position, anchor, size, scale,
// clockwise rotation in degrees), children ordered by local z then arrival,
// visibility, opacity and colour (displayed values follow the parent's when
// it cascades), and the node's schedules, actions and event listeners,
// which run only while the node is in the running scene.
//
// Member callbacks schedule with the method itself as the key:
//     scheduleOnce(&LoginScene::intoHall, 0.5f);
//     schedule(&Board::tick, 0.1f);          // every 0.1 s, forever
//     unschedule(&Board::tick);
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Vector.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- children ---------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Direct children only.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // A retaining snapshot in drawing order: safe to iterate while the
    // children change.
    Vector<Node*> getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    virtual void reorderChild(Node* child, int localZOrder);
    // As Node::reorderChild of each in turn (nodes that are not children of
    // this one are skipped), in one pass over the children.
    void reorderChildren(const std::vector<Node*>& children, int localZOrder);
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // --- identity and user data -------------------------------------------
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // --- geometry ---------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position is that of the bottom-left corner.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The X scale (the uniform scale when both are equal).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- visibility, opacity, colour --------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // --- life cycle -------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions, schedules and event listeners of this node and its
    // children.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Pauses or resumes this node's schedules, actions and listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing ----------------------------------------------------------
    // Draws the negative-z children, then the node, then the rest; skips
    // invisible nodes. Works without a renderer.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);

    // --- scheduling -------------------------------------------------------
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void schedule(const SchedulerCallback& callback, const std::string& key);  // every frame
    void schedule(const SchedulerCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned int repeat = kRepeatForever,
                  float delay = 0) {
        static_assert(std::is_base_of<Node, T>::value, "the method must belong to a node class");
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay, methodKey(method));
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0.0f, 0u, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unschedule(methodKey(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(methodKey(method));
    }
    // The key under which a member callback is scheduled.
    template <class M>
    static std::string methodKey(M method) {
        static const char digits[] = "0123456789abcdef";
        unsigned char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        std::string key = "method:";
        for (unsigned char b : bytes) {
            key += digits[b >> 4];
            key += digits[b & 15];
        }
        return key;
    }

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

protected:
    // Called when the displayed opacity or colour changes.
    virtual void updateColor() {}
    void setParent(Node* parent) { _parent = parent; }
    void updateCascadeOpacity();
    void updateCascadeColor();
    void markTransformDirty() { _transformDirty = true; }
    // The tree visit that draws nothing; kept separate so subclasses that
    // override visit can still reach the children in order.
    void visitChildren(Renderer* renderer, const AffineTransform& transform, uint32_t flags, bool negative);
    bool isTransitionFinished() const { return _transitionFinished; }

    Vector<Node*> _children;  // drawing order: by local z, then arrival

private:
    void insertChild(Node* child, int localZOrder);
    // Where a child of that z-order goes: after every child of its z-order.
    std::size_t insertionIndex(int localZOrder) const;
    void detachChild(Node* child, bool cleanup);

    // Per-frame fields first, to share a cache line with the reference count.
    Vec2 _position;
    mutable bool _transformDirty = true;
    bool _visible = true;
    bool _running = false;
    bool _transitionFinished = false;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    Node* _parent = nullptr;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;

    uint64_t _orderOfArrival = 0;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    mutable AffineTransform _transform;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;
};

}  // namespace engine
