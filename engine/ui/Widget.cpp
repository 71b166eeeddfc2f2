/*
 * Runs a widget's touch handling, pressed look, sizing, cloning and renderers on top of Node. The
 * touch listener calls onTouchBegan, which sets _tracking; later phases act only while that is
 * set, and go to the widget ancestors before the widget's own handlers. setBright and
 * setHighlighted reach the onPressStateChanged hooks through applyBrightStyle, and changes of size
 * end in onSizeChanged. Renderers live in _protected, outside the child list, so enter, exit,
 * cleanup, drawing, colour and opacity are passed on to them here by hand. clone() makes an empty
 * instance, then copies properties, then children.
 */
#include "engine/ui/Widget.h"

#include <algorithm>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Make.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/HitTest.h"

namespace engine {
namespace ui {

namespace {

// Serves both widget clones and copied plain nodes. The content size is left to the caller, since
// a widget sets it through its own size rules.
void copyNodeProperties(Node* to, const Node* from) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setVisible(from->isVisible());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setScale(from->getScaleX(), from->getScaleY());
    to->setRotation(from->getRotation());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setLocalZOrder(from->getLocalZOrder());
}

Label* copyLabel(const Label* from) {
    switch (from->getLabelType()) {
        case LabelType::SYSTEM_FONT:
            return Label::createWithSystemFont(from->getString(), from->getSystemFontName(),
                                               from->getSystemFontSize(), from->getDimensions(),
                                               from->getHorizontalAlignment(), from->getVerticalAlignment());
        case LabelType::TTF:
            return Label::createWithTTF(from->getTTFConfig(), from->getString(), from->getHorizontalAlignment(),
                                        from->getMaxLineWidth());
        case LabelType::BMFONT:
            return Label::createWithBMFont(from->getBMFontFilePath(), from->getString(),
                                           from->getHorizontalAlignment(), from->getMaxLineWidth());
        case LabelType::CHARMAP:
            // Ends in null, so the label is logged and skipped.
            break;
    }
    return nullptr;
}

// A copy of a child that is not a widget: plain nodes, sprites and labels
// (with their own children); null for other kinds.
Node* copyPlainNode(const Node* from) {
    Node* copy = nullptr;
    if (auto* w = dynamic_cast<const Widget*>(from)) {
        // clone() copies properties and children itself, so the shared steps below must not run
        // for a widget.
        return w->clone();
    } else if (auto* sprite = dynamic_cast<const Sprite*>(from)) {
        // A class derived from Sprite is refused: copied as a plain Sprite it would lose its own
        // state and behaviour. Labels and nodes get the same exact-type test.
        if (typeid(*from) != typeid(Sprite)) return nullptr;
        SpriteFrame* frame = sprite->getTexture() ? sprite->getSpriteFrame() : nullptr;
        Sprite* s = frame ? Sprite::createWithSpriteFrame(frame) : Sprite::create();
        // With no frame to bring it, the texture rectangle is copied by hand.
        if (s && !frame) s->setTextureRect(sprite->getTextureRect());
        if (s) {
            s->setFlippedX(sprite->isFlippedX());
            s->setFlippedY(sprite->isFlippedY());
            s->setBlendFunc(sprite->getBlendFunc());
        }
        copy = s;
    } else if (auto* label = dynamic_cast<const Label*>(from)) {
        if (typeid(*from) != typeid(Label)) return nullptr;
        Label* l = copyLabel(label);
        if (l) l->setTextColor(label->getTextColor());
        copy = l;
    } else if (typeid(*from) == typeid(Node)) {
        copy = Node::create();
    }
    if (!copy) return nullptr;
    copyNodeProperties(copy, from);
    copy->setContentSize(from->getContentSize());
    for (Node* child : from->getChildren()) {
        if (Node* c = copyPlainNode(child)) {
            copy->addChild(c, child->getLocalZOrder());
        } else {
            log("Widget: clone skips a child \"%s\" of a kind it cannot copy", child->getName().c_str());
        }
    }
    return copy;
}

}  // namespace

Widget* Widget::create() { return makeWith<Widget>([](Widget* w) { return w->init(); }); }

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare this, so it must leave the dispatcher before the widget
    // is gone.
    if (_touchListener) getEventDispatcher()->removeEventListener(_touchListener.get());
    for (auto& p : _protected) {
        if (p.node->isRunning()) p.node->onExit();
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Runs the onPressStateChangedToNormal hook. When a derived init() calls this one first, as
    // the text widgets do, an override runs before the derived set-up is done.
    setBright(true);
    return true;
}

// --- touch ---------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener.reset();
    }
}

// Called when touch is switched on and again from onEnter. The listener object is reused while it
// exists, and the isRegistered test keeps it from being added twice.
void Widget::registerTouchListener() {
    if (!_touchListener) {
        EventListenerTouchOneByOne* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = l;
    }
    _touchListener->setSwallowTouches(_swallowTouches);
    if (!_touchListener->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::isAncestorsEnabled() const {
    // Plain nodes in between are passed over; the widget's own flag is not looked at here.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<const Widget*>(p)) {
            if (!w->isEnabled()) return false;
        }
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const { return isPointInContent(this, worldPoint); }

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    return isPointInsideClippingAncestors(this, worldPoint);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Cleared before the tests, so a refused touch leaves nothing of the last one behind.
    _tracking = false;
    _touchYielded = false;
    if (!_enabled || !isAncestorsEnabled() || !isVisibleInTree(this)) return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    // The ancestors and handlers called below may drop the last outside reference to the widget;
    // this one keeps it alive until the return.
    RefPtr<Widget> keep(this);
    // Set before propagation: yieldTouch does nothing unless tracking, and an ancestor may take
    // the touch over at BEGAN already.
    _tracking = true;
    _touchBeganPosition = location;
    _touchMovePosition = location;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!_tracking) return;
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    // A yielded touch is not highlighted again, but its moves are still passed up and reported.
    if (!_touchYielded) setHighlighted(hitTest(_touchMovePosition) && isClippingParentContainsPoint(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!_tracking) return;
    RefPtr<Widget> keep(this);
    // Cleared before ENDED goes up, so a yieldTouch call from there comes too late to change the
    // outcome.
    _tracking = false;
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Worked out after the ancestors ran and before _touchYielded is cleared. A touch that began
    // on the widget and lifts 10 units outside it fails hitTest, so it ends CANCELED with no
    // click. Disabling the widget during the touch has the same result.
    const bool onWidget = !_touchYielded && _enabled && hitTest(_touchEndPosition) &&
                          isClippingParentContainsPoint(_touchEndPosition);
    setHighlighted(false);
    _touchYielded = false;
    if (onWidget) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!_tracking) return;
    RefPtr<Widget> keep(this);
    _tracking = false;
    _touchEndPosition = touch->getLocation();
    setHighlighted(false);
    _touchYielded = false;
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    cancelUpEvent();
}

// An override that does not call this stops the phase from going further up. The propagate flag is
// read only on the touched widget, not on those along the way.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::yieldTouch() {
    if (!_tracking) return;
    _touchYielded = true;
    setHighlighted(false);
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

void Widget::pushDownEvent() {
    if (_touchEventCallback) {
        // The handler may install another through addTouchEventListener; running a copy keeps the
        // function from being destroyed while it executes. The other handler calls do the same.
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, TouchEventType::BEGAN);
    }
}

void Widget::moveEvent() {
    if (_touchEventCallback) {
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, TouchEventType::MOVED);
    }
}

void Widget::releaseUpEvent() {
    RefPtr<Widget> keep(this);
    if (_touchEventCallback) {
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, TouchEventType::ENDED);
    }
    // Read after the touch handler has run, so a click handler which that one set or removed
    // already counts.
    if (_clickEventCallback) {
        ccWidgetClickCallback callback = _clickEventCallback;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    if (_touchEventCallback) {
        ccWidgetTouchCallback callback = _touchEventCallback;
        callback(this, TouchEventType::CANCELED);
    }
}

// --- looks ---------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Overrides an earlier setBright: setEnabled(true) brings the bright look back.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    // Forgets the current style, so setBrightStyle does not return early and the hook runs even
    // when nothing changed.
    _brightStyle = BrightStyle::NONE;
    applyBrightStyle();
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (style) {
        case BrightStyle::NORMAL:
            onPressStateChangedToNormal();
            break;
        case BrightStyle::HIGHLIGHT:
            onPressStateChangedToPressed();
            break;
        case BrightStyle::NONE:
            break;
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    applyBrightStyle();
}

// Not bright wins over highlighted: a pressed widget that is dimmed gets the disabled hook, and
// the pressed one only if it turns bright while still highlighted.
void Widget::applyBrightStyle() {
    if (!_bright) {
        _brightStyle = BrightStyle::NONE;
        onPressStateChangedToDisabled();
        return;
    }
    setBrightStyle(_highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

// --- size and place ------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    // With no custom size given so far, the present size is taken over; otherwise the box would
    // shrink to zero.
    if (!ignore && _customSize == Size::ZERO) _customSize = getContentSize();
    updateContentSizeWithRenderer();
}

void Widget::setContentSize(const Size& size) {
    _customSize = size;
    // The given size is remembered even while ignored. With a renderer of 62 x 20, asking for 100
    // x 40 leaves the box at 62 x 20, and a later ignoreContentAdaptWithSize(false) brings 100 x
    // 40.
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    onSizeChanged();
}

// With no renderer to measure, the present size counts, so an ignored size stays as it is.
Size Widget::getVirtualRendererSize() const { return getContentSize(); }

void Widget::updateContentSizeWithRenderer() {
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::onSizeChanged() {
    const Size size = getContentSize();
    // Only direct children that are widgets follow. The text widgets' overrides call this first
    // and then centre their label.
    for (Node* child : getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child)) w->applyPositionPercent(size);
    }
}

void Widget::setPositionType(PositionType type) {
    _positionType = type;
    if (type == PositionType::PERCENT) {
        // Works against any parent node now; later size changes arrive by themselves only from a
        // widget parent.
        if (Node* p = getParent()) applyPositionPercent(p->getContentSize());
    }
}

void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    if (_positionType == PositionType::PERCENT) {
        if (Node* p = getParent()) applyPositionPercent(p->getContentSize());
    }
}

void Widget::applyPositionPercent(const Size& parentSize) {
    if (_positionType != PositionType::PERCENT) return;
    // (0.5, 0.25) in a parent of 200 x 80 gives (100, 20).
    setPosition(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
}

// --- copies ----------------------------------------------------------------------

Widget* Widget::createCloneInstance() const { return Widget::create(); }

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Properties go first, so setting the copy's size cannot move the copied children off their
    // positions.
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(this, model);
    // Has to come before setContentSize, which picks the size by this flag.
    _ignoreSize = model->_ignoreSize;
    setContentSize(model->_customSize);
    setTouchEnabled(model->_touchEnabled);
    setSwallowTouches(model->_swallowTouches);
    _propagateTouchEvents = model->_propagateTouchEvents;
    _touchEventCallback = model->_touchEventCallback;
    _clickEventCallback = model->_clickEventCallback;
    // Set directly: the position itself was copied above, and the setters would work it out anew
    // from a parent.
    _positionType = model->_positionType;
    _positionPercent = model->_positionPercent;
    copySpecialProperties(model);
    // Not through setEnabled, which would overwrite a separately chosen bright state: a model that
    // is enabled but dimmed must give a clone that is both. setBright then runs the look hook on
    // the renderers just copied.
    _enabled = model->_enabled;
    setBright(model->_bright);
    // Done again because copySpecialProperties may have made the renderer: with its size ignored,
    // a text clone had no label at the first call and measured zero.
    setContentSize(model->_customSize);
}

void Widget::copySpecialProperties(const Widget*) {}

Node* Widget::cloneChild(const Node* child) {
    Node* c = copyPlainNode(child);
    if (!c) log("Widget: clone skips a child \"%s\" of a kind it cannot copy", child->getName().c_str());
    return c;
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        if (Node* c = cloneChild(child)) addChild(c, child->getLocalZOrder());
    }
}

// --- renderers and the node life cycle -------------------------------------------

void Widget::addProtectedChild(Node* child, int localZOrder) {
    if (!child) return;
    // Puts a newcomer after those of equal z: adding 0 to -1, 0, 2 gives index 2. visit() depends
    // on this order.
    auto pos = std::upper_bound(_protected.begin(), _protected.end(), localZOrder,
                                [](int z, const Protected& p) { return z < p.z; });
    _protected.insert(pos, Protected{RefPtr<Node>(child), localZOrder});
    // Earlier colour and opacity passes did not reach this node, so it catches up here, and
    // likewise enters at once if the widget is already running.
    child->updateDisplayedOpacity(getDisplayedOpacity());
    child->updateDisplayedColor(getDisplayedColor());
    if (isRunning() && !child->isRunning()) child->onEnter();
}

void Widget::removeProtectedChild(Node* child) {
    auto it = std::find_if(_protected.begin(), _protected.end(),
                           [child](const Protected& p) { return p.node.get() == child; });
    if (it == _protected.end()) return;
    // The list may hold the last reference; without this one, erase could free the node before
    // onExit and cleanup.
    RefPtr<Node> keep = it->node;
    _protected.erase(it);
    if (keep->isRunning()) keep->onExit();
    keep->cleanup();
}

void Widget::replaceProtectedChild(Node* old, Node* now, int localZOrder) {
    // Also keeps a renderer swapped for itself from being exited and cleaned up.
    if (old == now) return;
    if (old) removeProtectedChild(old);
    if (now) addProtectedChild(now, localZOrder);
}

std::vector<Node*> Widget::getProtectedChildren() const {
    std::vector<Node*> out;
    out.reserve(_protected.size());
    for (const auto& p : _protected) out.push_back(p.node.get());
    return out;
}

void Widget::onEnter() {
    Node::onEnter();
    // A cleanup (removal with cleanup) drops listeners; a widget added again
    // takes touches again.
    if (_touchEnabled) registerTouchListener();
    // A copy is walked here, in the other life-cycle calls and in visit(): a callback may add or
    // remove renderers, which would invalidate the iteration, and the copied references keep the
    // nodes alive.
    const auto renderers = _protected;
    for (const auto& p : renderers) {
        // A renderer added while the widget was already running has been entered by
        // addProtectedChild and must not enter twice.
        if (!p.node->isRunning()) p.node->onEnter();
    }
}

void Widget::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    const auto renderers = _protected;
    for (const auto& p : renderers) p.node->onEnterTransitionDidFinish();
}

void Widget::onExitTransitionDidStart() {
    const auto renderers = _protected;
    for (const auto& p : renderers) p.node->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void Widget::onExit() {
    // Renderers leave before the widget itself does, the reverse of onEnter.
    const auto renderers = _protected;
    for (const auto& p : renderers) {
        if (p.node->isRunning()) p.node->onExit();
    }
    if (_tracking) {
        // The touch is dropped without a CANCELED call; later phases of it return at once.
        _tracking = false;
        setHighlighted(false);
    }
    Node::onExit();
}

void Widget::cleanup() {
    const auto renderers = _protected;
    for (const auto& p : renderers) p.node->cleanup();
    Node::cleanup();
}

void Widget::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // One pass of children comes before the renderers and the other after them.
    visitChildren(renderer, transform, parentFlags, true);
    const auto renderers = _protected;
    std::size_t i = 0;
    // Stops at the first z of 0 or more: with -1, 0, 2 one renderer is visited before draw() and
    // two after it, the second loop going on from the same i.
    for (; i < renderers.size() && renderers[i].z < 0; ++i) renderers[i].node->visit(renderer, transform, parentFlags);
    draw(renderer, transform, parentFlags);
    for (; i < renderers.size(); ++i) renderers[i].node->visit(renderer, transform, parentFlags);
    visitChildren(renderer, transform, parentFlags, false);
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Node goes first, as it works out the displayed value that the renderers are then given;
    // colour follows the same order.
    Node::updateDisplayedOpacity(parentOpacity);
    for (const auto& p : _protected) p.node->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (const auto& p : _protected) p.node->updateDisplayedColor(getDisplayedColor());
}

}  // namespace ui
}  // namespace engine
