/*
 * Builds the lobby scene, connects its buttons to the games and handles the back key. init first
 * prepares the program, then loads the layout and binds one click handler for each entry of the
 * button table. A click either opens a scene through the game registry or adds a panel as a child
 * of this scene. The back key later finds those panels by name, so the panel names in the table
 * and those in panelNames have to agree.
 */
#include "hall/HallScene.h"

#include "shell/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "hall/GameRegistry.h"
#include "hall/HallButtons.h"
#include "hall/HallPreparation.h"
#include "hall/SelectModeLayer.h"

using engine::ui::Helper;
using engine::ui::Widget;

HallScene* HallScene::create() { return engine::createWithInit<HallScene>(); }

engine::Scene* HallScene::createScene() { return create(); }

bool HallScene::init() {
    // The search paths come first because the sound names below and the layout file are relative
    // names looked up through them.
    hall::addHallSearchPaths();
    hall::preloadSounds();
    hall::GameRegistry::getInstance()->runHallSteps();
    hall::raiseSudokuProgress();
    hall::giveFirstRunGifts();
    if (!Scene::init()) return false;
    // The result is ignored on purpose of flow: without a layout the scene still comes up, and the
    // back key listener is still installed.
    initHallBg();
    eventListenerKeybord();
    return true;
}

bool HallScene::initHallBg() {
    engine::Node* root = engine::CSLoader::createNode("Node_1.csb");
    if (!root) {
        engine::log("HallScene: the hall layout Node_1.csb is missing");
        return false;
    }
    root->setScale(0.75f);
    addChild(root);

    engine::Node* panel = Helper::seekWidgetByName(root, "Panel_1");
    if (!panel) {
        engine::log("HallScene: Node_1.csb has no Panel_1");
        return false;
    }
    for (const hall::HallButton& entry : hall::hallButtons()) {
        Widget* button = Helper::seekWidgetByName(panel, entry.button);
        if (!button) {
            engine::log("HallScene: Node_1.csb has no %s", entry.button.c_str());
            // A button missing from the layout costs only that one game; the others are still
            // bound.
            continue;
        }
        button->addClickEventListener([this, entry](engine::Ref*) { onHallButton(entry); });
    }
    if (Widget* redPacket = Helper::seekWidgetByName(panel, "Button_redpacket")) redPacket->setVisible(false);
    return true;
}

void HallScene::onHallButton(const hall::HallButton& button) {
    auto* games = hall::GameRegistry::getInstance();
    switch (button.action) {
        case hall::HallButton::Action::PushScene: {
            // Checked before the sound effects, although openScene would log the same thing:
            // otherwise a game that is not built would leave the player in the hall with the
            // background music paused.
            if (!games->hasScene(button.target)) {
                engine::log("game not available: %s", button.target.c_str());
                return;
            }
            auto* audio = engine::AudioEngine::getInstance();
            audio->playEffect("Music/Click.mp3");
            audio->pauseBackgroundMusic();
            games->openScene(button.target, hall::GameRegistry::OpenMode::Push);
            return;
        }
        case hall::HallButton::Action::ReplaceScene:
            // Nothing needs undoing when the game is absent, so openScene's own check and log line
            // are enough here.
            games->openScene(button.target, hall::GameRegistry::OpenMode::Replace);
            return;
        case hall::HallButton::Action::OpenPanel:
            if (SelectModeLayer* panel = SelectModeLayer::create(button.target)) addChild(panel);
            return;
    }
}

void HallScene::eventListenerKeybord() {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) onBackKey();
    };
    // Tying the listener to this scene lets the lambda use `this`, as the listener is registered
    // for the scene node itself.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void HallScene::onBackKey() {
    bool closed = false;
    // The loop goes on after the first hit, so one key press closes panels of several names
    // together; only when none was found does the key go to the host.
    for (const std::string& name : hall::panelNames()) {
        if (engine::Node* panel = getChildByName(name)) {
            panel->removeFromParentAndCleanup(true);
            closed = true;
        }
    }
    if (!closed) xPressBack();
}
