/*
 * Builds a prompt from a Spec in one pass and takes it down again through close(). The form picks
 * the content node, either a separate holder or the prompt itself; backdrop and panel go into that
 * node, and logo, text and buttons go onto the panel. Button handlers pass the prompt to their
 * action, which usually ends in close(). A failed step returns false, and create() then deletes
 * the half-built prompt.
 */
#include "hall/PromptLayer.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "hall/Store.h"

using engine::Vec2;

const engine::Color3B PromptLayer::kBlue(42, 123, 186);

PromptLayer::Button PromptLayer::pairYes(const std::string& artFolder, Action action) {
    // On a 600 x 400 panel this is (400, 150), with the pair's cancel at (200, 150).
    return {artFolder + "yes.png", artFolder + "yes1.png", {0.5f, 0.5f, 100, -50}, std::move(action)};
}

PromptLayer::Button PromptLayer::pairCancel(const std::string& artFolder, Action action) {
    return {artFolder + "esc.png", artFolder + "esc1.png", {0.5f, 0.5f, -100, -50}, std::move(action)};
}

PromptLayer::Button PromptLayer::singleYes(const std::string& artFolder, Action action) {
    return {artFolder + "yes.png", artFolder + "yes1.png", {0.5f, 0.5f, 0, -50}, std::move(action)};
}

PromptLayer::Action PromptLayer::closeAction() {
    return [](PromptLayer* prompt) { prompt->close(); };
}

PromptLayer::Action PromptLayer::openStoreAction() {
    return [](PromptLayer* prompt) {
        // The store is a child of the prompt, not of the holder, so in holder form it stays when
        // close() takes the holder away.
        if (Store* store = Store::create()) prompt->addChild(store, 15);
        prompt->close();
    };
}

PromptLayer* PromptLayer::create(const Spec& spec) {
    auto* prompt = new (std::nothrow) PromptLayer();
    if (prompt && prompt->initWithSpec(spec)) {
        // Autorelease comes only after a successful init; a failed prompt is still owned here and
        // is deleted directly.
        prompt->autorelease();
        return prompt;
    }
    delete prompt;
    return nullptr;
}

bool PromptLayer::initWithSpec(const Spec& spec) {
    if (!Layer::init()) return false;
    // Kept as a member because close() later chooses by it what to remove.
    _form = spec.form;
    _visibleSize = engine::Director::getInstance()->getVisibleSize();
    const Vec2 centre(_visibleSize.width / 2, _visibleSize.height / 2);

    engine::Node* content = this;
    if (_form == Form::Holder) {
        if (spec.holderColor.a > 0) {
            _holder = engine::LayerColor::create(spec.holderColor, _visibleSize.width, _visibleSize.height);
        } else {
            _holder = engine::Layer::create();
        }
        if (!_holder) return false;
        // The member keeps its own reference, so the holder outlives its removal from the prompt
        // and close() can still ask for its parent.
        addChild(_holder.get(), 10);
        content = _holder.get();
    }

    if (!spec.backdrop.empty()) {
        auto* backdrop = engine::Sprite::create(spec.backdrop);
        // A backdrop that is named but cannot be made fails the whole prompt, while an empty name
        // just skips it.
        if (!backdrop) return false;
        backdrop->setPosition(centre);
        backdrop->setScale(spec.backdropScale);
        content->addChild(backdrop);
    }

    // No panel: only the holder and the backdrop, blocking nothing.
    if (spec.panel.empty()) return true;

    _panel = engine::Sprite::create(spec.panel);
    if (!_panel) return false;
    _panel->setPosition(centre);
    _panel->setScale(0.75f);
    content->addChild(_panel);
    // The content size ignores the 0.75 scale, which the panel's children inherit: an offset of
    // 100 on the panel spans 75 points in the content node.
    const engine::Size panelSize = _panel->getContentSize();

    if (!spec.logo.empty()) {
        auto* logo = engine::Sprite::create(spec.logo);
        if (!logo) return false;
        logo->setPosition(panelSize.width / 2, panelSize.height - spec.logoDrop);
        _panel->addChild(logo);
    }

    _text = engine::Label::createWithSystemFont(spec.text, spec.textFont, spec.textSize);
    if (!_text) return false;
    _text->setPosition(panelSize.width / 2, panelSize.height / 2 + spec.textRise);
    _text->setColor(spec.textColor);
    _panel->addChild(_text);

    engine::Menu* menu = nullptr;
    for (const Button& b : spec.buttons) {
        // Copied so that each handler owns its action, since the handlers outlive this loop and
        // may outlive the spec.
        const Action action = b.action;
        const Vec2 at = b.at.on(panelSize);
        if (spec.buttonKind == ButtonKind::MenuItem) {
            auto* item = engine::MenuItemImage::create(b.normal, b.pressed, [this, action](engine::Ref*) {
                if (action) action(this);
            });
            if (!item) return false;
            item->setPosition(at);
            // The first item creates the menu and later ones join it; the other button kinds never
            // make one. At (0, 0) the menu leaves item positions equal to panel coordinates.
            if (!menu) {
                menu = engine::Menu::create();
                menu->setPosition(0, 0);
                _panel->addChild(menu);
            }
            menu->addChild(item);
            continue;
        }
        auto* button = engine::ui::Button::create(b.normal, b.pressed);
        if (!button) return false;
        button->setPosition(at);
        if (spec.buttonKind == ButtonKind::Click) {
            button->addClickEventListener([this, action](engine::Ref*) {
                if (action) action(this);
            });
        } else {
            button->addTouchEventListener([this, action](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                // An empty action is allowed: the button then shows and reacts but does nothing.
                if (type == engine::ui::Widget::TouchEventType::ENDED && action) action(this);
            });
        }
        _panel->addChild(button);
    }

    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // The rectangle is copied into the closure. Returning false leaves a touch outside it
    // unclaimed, and so not swallowed.
    blocker->onTouchBegan = [this, area = spec.blockOnly](engine::Touch* t, engine::Event* e) {
        if (area && !area->containsPoint(t->getLocation())) return false;
        return onTouchBegan(t, e);
    };
    // Bound to the content node, so the blocking ends with whichever node close() removes, the
    // holder or the prompt.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, content);
    return true;
}

bool PromptLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PromptLayer::close() {
    if (_form == Form::Holder) {
        // The parent check makes a second call do nothing, as the holder pointer stays set after
        // removal.
        if (_holder && _holder->getParent()) _holder->removeFromParentAndCleanup(true);
    } else if (getParent()) {
        // Removal may release the last reference to this prompt, so nothing may touch its members
        // afterwards.
        removeFromParentAndCleanup(true);
    }
}
