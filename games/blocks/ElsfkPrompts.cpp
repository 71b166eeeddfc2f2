/*
 * Fills in a dialog description for each of the two prompts and leaves the building to
 * PromptLayer::initWithSpec, whose result becomes that of init. What a button does is fixed here
 * as an action stored in the description, so it runs on the tap and not during init.
 */
#include "games/blocks/ElsfkPrompts.h"

#include <string>

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "games/blocks/ElsfkLook.h"
#include "hall/Store.h"

namespace look = blocks::look;

ElsfkBuyJewelLayer* ElsfkBuyJewelLayer::create() { return engine::createWithInit<ElsfkBuyJewelLayer>(); }

bool ElsfkBuyJewelLayer::init() {
    // A std::string, because the path constant is a char array and could not be joined to a
    // literal with +.
    const std::string art = look::kBuyJewelArt;
    PromptLayer::Spec spec;
    spec.form = Form::Holder;
    spec.panel = art + "tk_bg.png";
    spec.logo = look::kBuyJewelLogo;
    spec.text = look::kBuyJewelText;
    spec.buttons = {PromptLayer::pairYes(art,
                                         [](PromptLayer* p) {
                                             if (Store* store = Store::create()) p->addChild(store, kStoreZ);
                                             // Sent even when no store could be created, and ahead
                                             // of close().
                                             p->getEventDispatcher()->dispatchCustomEvent(kUpdateEvent);
                                             p->close();
                                         }),
                    PromptLayer::pairCancel(art, PromptLayer::closeAction())};
    return initWithSpec(spec);
}

ElsfkFinishTipsLayer* ElsfkFinishTipsLayer::create() { return engine::createWithInit<ElsfkFinishTipsLayer>(); }

bool ElsfkFinishTipsLayer::init() {
    const std::string art = look::kFinishArt;
    PromptLayer::Spec spec;
    spec.form = Form::Direct;
    spec.backdrop = look::kFinishBackdrop;
    spec.backdropScale = 1;
    spec.panel = art + "tk_bg.png";
    spec.logo = look::kFinishLogo;
    spec.logoDrop = 40;
    spec.text = look::kFinishText;
    // The single button just closes the prompt; unlike the jewel prompt, no event is sent.
    spec.buttons = {PromptLayer::singleYes(art, PromptLayer::closeAction())};
    return initWithSpec(spec);
}
