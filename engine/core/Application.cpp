#include "engine/core/Application.h"

namespace engine {
namespace {
Application* gInstance = nullptr;
}

Application::Application() { gInstance = this; }

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

}  // namespace engine
