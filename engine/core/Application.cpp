/*
 * Keeps a pointer to the newest application object and passes the platform's background and
 * foreground calls on to its hooks.
 */
#include "engine/core/Application.h"

#include "engine/storage/SettingsStore.h"

namespace engine {
namespace {
Application* gInstance = nullptr;
}

Application::Application() { gInstance = this; }

Application::~Application() {
    // An older object destroyed late must not clear a newer one's entry.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

void Application::enterBackground() {
    applicationDidEnterBackground();
    SettingsStore::getInstance()->waitForWrites();
}

void Application::enterForeground() { applicationWillEnterForeground(); }

}  // namespace engine
