#include "app/AppDelegate.h"

#include <cstdint>

#include "app/GlobalSchedule.h"
#include "app/LoginScene.h"
#include "shell/HostBridge.h"
#include "shell/HostGlobals.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "games/Games.h"
#include "net/HostCallbackWiring.h"
#include "net/NetNode.h"
#include "net/codec/GameVersion.h"

namespace {

// Every request's frame header carries the version the host reported.
std::uint32_t hostGameVersion() { return static_cast<std::uint32_t>(g_game_version); }

}  // namespace

AppDelegate::~AppDelegate() { NetNode::clear(); }

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The host's callbacks and the request codec reach the server client's
    // singletons and the host values through these two hooks.
    installHostCallbacks();
    net::setGameVersionSource(&hostGameVersion);
    // Every game declared in games/CMakeLists.txt, before the hall can open one.
    registerGames();

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        // A view the host supplies is used as it is.
        director->setOpenGLView(engine::GLView::create("Star"));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    if (engine::GLView* view = director->getOpenGLView()) {
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::EXACT_FIT);
    }

    LoginScene* login = LoginScene::create();
    GlobalSchedule::startSchedule(0, 0);
    if (login) director->runWithScene(login);

    readHostValues();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
