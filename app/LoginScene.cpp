/*
 * Leads from the splash to the hall along one of two timed paths, chosen by the network state,
 * that meet in intoHall. With a network, the path waits for the host's answer, which arrives as a
 * notification while the scene is entered.
 */
#include "app/LoginScene.h"

#include "shell/HostBridge.h"
#include "shell/HostGlobals.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "hall/HallScene.h"
#include "net/NetNode.h"

namespace {

constexpr const char* kLoginEvent = "kEventLoginCallBack";

}  // namespace

LoginScene* LoginScene::create() { return engine::createWithInit<LoginScene>(); }

bool LoginScene::init() {
    if (!Scene::init()) return false;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Without its picture the splash still leads on: the sprite's creation
    // has logged what is missing.
    if (engine::Sprite* splash = engine::Sprite::create(kSplashPicture)) {
        splash->setScale(kSplashScale);
        splash->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(splash);
    }

    // This only sets a timer. Timers run once the node is running, so onEnter has added the
    // observer before delayLogin asks the host.
    login();
    xGetNotice();
    return true;
}

void LoginScene::login() {
    if (xIsNetworkOk()) {
        scheduleOnce(&LoginScene::delayLogin, kFirstStepDelay);
    } else {
        scheduleOnce(&LoginScene::intoHall, kFirstStepDelay);
    }
}

void LoginScene::delayLogin(float) { xLogin(); }

void LoginScene::intoHall(float) {
    engine::Director* director = engine::Director::getInstance();
    // Only the running login scene leaves for the hall: a second answer that
    // comes during the fade must not start another hall over the first.
    if (director->getRunningScene() != this) return;
    engine::Scene* hall = HallScene::create();
    // The hall is made before the scene is replaced, so a failure leaves the splash running.
    if (!hall) {
        engine::log("LoginScene: the hall could not be made");
        return;
    }
    director->replaceScene(engine::TransitionFadeTR::create(kHallFadeTime, hall));
}

void LoginScene::onEnter() {
    Scene::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { onLoginCallBack(object); }, kLoginEvent);
    xGetSplash();
}

void LoginScene::onExit() {
    // The observer's lambda holds a raw this, so it must not stay registered after the scene has
    // gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Scene::onExit();
}

void LoginScene::onLoginCallBack(engine::Ref* object) {
    auto* success = engine::dynamicCast<engine::Bool>(object);
    if (!success) {
        engine::log("LoginScene: %s without a Bool ignored", kLoginEvent);
        return;
    }
    g_is_login_success = success->getValue();
    // A failed login opens the hall too; g_is_login_success alone records the difference. The
    // delay also lets the NetNode call below run before the hall is made.
    scheduleOnce(&LoginScene::intoHall, kHallDelay);
    NetNode::instance()->init();
}
