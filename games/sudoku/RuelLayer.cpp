/*
 * Shows the rules page over the game and holds back touches until its close button is pressed.
 * Closing first announces the back-step event and then removes the layer.
 */
#include "games/sudoku/RuelLayer.h"

#include "engine/base/Create.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/scene/AddIfMade.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "games/sudoku/SuduGame.h"
#include "games/sudoku/SuduLook.h"

using engine::Vec2;
namespace look = sudoku::look;

RuelLayer* RuelLayer::create() { return engine::createWithInit<RuelLayer>(); }

bool RuelLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    engine::addIfMade(this, engine::Sprite::create(look::kRuleBackground), centre, 0.75f);
    // The button is placed by the page's height and added to the page, so it is made only when the
    // page was.
    if (auto* page = engine::addIfMade(this, engine::Sprite::create(look::kRulePage), centre, 0.75f)) {
        if (auto* item = engine::MenuItemImage::create(look::kRuleClose, look::kRuleClosePressed,
                                                       [this](engine::Ref*) { close(); })) {
            // In the page's unscaled coordinates; at scale 0.75 the button sits 90 from the left
            // edge and 75 below the top.
            item->setPosition(Vec2(120, page->getContentSize().height - 100));
            engine::addIfMade(page, engine::Menu::create(item, nullptr), Vec2(0, 0));
        }
    }
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    // Scene-graph priority lets the close menu, drawn in front as a descendant, have a touch
    // before this blocker takes it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);
    return true;
}

bool RuelLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void RuelLayer::close() {
    // Sent while the layer is still in place; removal can release it, so it must come last.
    getEventDispatcher()->dispatchCustomEvent(sudoku::kBackStepEvent);
    removeFromParent();
}
