/*
 * Turns a panel name into a touch-blocking layer, and a tap on one of its mode buttons into
 * setting writes followed by a scene change. create() runs init(), which claims touches and lets
 * initHallBg() load the layout and bind the buttons. Bound buttons and the two start methods all
 * end in runModeButton(), so the availability check and the order of writes are the same for every
 * way in.
 */
#include "hall/SelectModeLayer.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "hall/GameRegistry.h"
#include "hall/SelectPanels.h"

using engine::ui::Helper;
using engine::ui::Widget;

SelectModeLayer* SelectModeLayer::create(const std::string& name) {
    SelectModeLayer* layer = engine::createWithInit<SelectModeLayer>(name);
    if (layer) layer->setPosition(0, 0);
    return layer;
}

bool SelectModeLayer::init(const std::string& name) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return initHallBg(name);
}

// Returning true claims the touch; as the listener swallows touches, it goes no further to
// whatever lies behind the layer.
bool SelectModeLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

bool SelectModeLayer::initHallBg(const std::string& name) {
    setName(name);
    const hall::SelectPanel* panel = hall::findSelectPanel(name);
    if (!panel) return true;

    engine::Node* root = engine::CSLoader::createNode(panel->layout);
    // A layout that fails to load fails init. The missing widgets further down are only logged,
    // and the layer stays up with fewer working buttons.
    if (!root) {
        engine::log("SelectModeLayer: the panel \"%s\" has no layout %s", name.c_str(), panel->layout.c_str());
        return false;
    }
    root->setScale(0.75f);
    addChild(root);

    engine::Node* box = Helper::seekWidgetByName(root, "Panel_1");
    if (!box) {
        engine::log("SelectModeLayer: %s has no Panel_1", panel->layout.c_str());
        return true;
    }
    if (Widget* close = Helper::seekWidgetByName(box, "Button_close")) {
        close->addClickEventListener([this](engine::Ref*) { removeFromParentAndCleanup(true); });
    } else {
        engine::log("SelectModeLayer: %s has no Button_close", panel->layout.c_str());
    }
    for (const hall::ModeButton& mode : panel->buttons) {
        Widget* button = Helper::seekWidgetByName(box, mode.button);
        if (!button) {
            engine::log("SelectModeLayer: %s has no %s", panel->layout.c_str(), mode.button.c_str());
            continue;
        }
        // The listener captures its own copy of the mode, so it does not depend on the loop's
        // reference.
        button->addClickEventListener([this, mode](engine::Ref*) { runModeButton(mode); });
    }
    return true;
}

// The button name can be empty because runModeButton() reads only the scene, the writes and the
// scene argument.
void SelectModeLayer::startHrdLevel(int size) { runModeButton(hall::slidingLevelButton("", size)); }

void SelectModeLayer::startSuduLevel(int variant) { runModeButton(hall::sudokuLevelButton("", variant)); }

void SelectModeLayer::runModeButton(const hall::ModeButton& button) {
    auto* games = hall::GameRegistry::getInstance();
    if (!games->hasScene(button.scene)) {
        engine::log("game not available: %s", button.scene.c_str());
        return;
    }
    auto* store = engine::SettingsStore::getInstance();
    // All writes are finished before openScene(), so a scene built there already finds the new
    // values.
    for (const hall::ModeWrite& write : button.writes) {
        switch (write.kind) {
            case hall::ModeWrite::Kind::Int:
                store->setIntegerForKey(write.key, write.value);
                store->flush();
                break;
            case hall::ModeWrite::Kind::Bool:
                // The table holds ints, so 0 is stored as false and anything else as true.
                store->setBoolForKey(write.key, write.value != 0);
                store->flush();
                break;
            case hall::ModeWrite::Kind::Variable:
                games->setModeVariable(write.key, write.value);
                break;
        }
    }
    games->openScene(button.scene, hall::GameRegistry::OpenMode::Replace, button.sceneArgument);
}
