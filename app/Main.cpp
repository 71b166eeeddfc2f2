// The engine's start hook: a new application object for every start.
#include <memory>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/platform/AppHook.h"
#include "engine/platform/JniHelper.h"

namespace {

std::unique_ptr<AppDelegate>& applicationOwner() {
    static std::unique_ptr<AppDelegate> owner;
    return owner;
}

}  // namespace

extern "C" void engine_main(JNIEnv* env) {
    engine::logTagged("main", "engine_main: making the application object");
    // A host that starts the engine without loading the library through
    // System.loadLibrary (so without JNI_OnLoad) still gives the bridge its VM.
    if (env && !engine::JniHelper::getJavaVM()) {
        JavaVM* vm = nullptr;
        if (env->GetJavaVM(&vm) == JNI_OK) engine::JniHelper::setJavaVM(vm);
    }
    // The new object first, then the previous one goes.
    std::unique_ptr<AppDelegate> previous = std::move(applicationOwner());
    applicationOwner() = std::make_unique<AppDelegate>();
    previous.reset();
}
