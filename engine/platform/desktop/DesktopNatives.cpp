// The natives of the engine's own Java class, com/qarven/engine/Engine, which
// a desktop launcher calls on its main thread, in this order:
//
//   nativeSetSearchPaths(String[] folders)  the asset folders, searched in
//       order; the first is also the resource root (relative search paths
//       lie below it).
//   nativeStart()  the engine's start hook (engine_main) with the caller's
//       JNIEnv: the program makes its application object.
//   nativeRun(String[] options) -> int  launches that application and runs
//       the desktop loop on the calling thread until the window closes, the
//       director ends or the given seconds have passed (the options of
//       parseDesktopOptions). Returns the loop's result, or 64 for options it
//       does not understand.
//
// A headless run keeps the frames in step with the wall clock (one animation
// interval per frame): the host answers login and payment from its own thread
// a moment later, and a run of N seconds must give it those moments.
// Either way, every change of the running scene is logged ("scene: Name"), so
// the launcher's output says which screen is up.
#include <cxxabi.h>
#include <jni.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/AppHook.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/desktop/DesktopLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

namespace {

constexpr int kUsageError = 64;

std::vector<std::string> readStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!env || !array) return out;
    const jsize n = env->GetArrayLength(array);
    out.reserve(static_cast<size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(engine::JniHelper::jstring2string(env, text));
        if (text) env->DeleteLocalRef(text);
    }
    return out;
}

std::string className(const engine::Scene& scene) {
    const char* mangled = typeid(scene).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // "engine::TransitionFadeTR" reads as "TransitionFadeTR".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Logs the running scene whenever it is another one than at the last frame.
class SceneWatch {
public:
    void check() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        const std::string name = scene ? className(*scene) : std::string("none");
        if (scene == _scene && name == _name) return;
        _scene = scene;
        _name = name;
        engine::log("scene: %s", name.c_str());
    }

private:
    engine::Scene* _scene = nullptr;
    std::string _name;
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_qarven_engine_Engine_nativeSetSearchPaths(JNIEnv* env, jclass, jobjectArray folders) {
    std::vector<std::string> paths = readStrings(env, folders);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(paths);
    if (!paths.empty()) {
        std::string root = paths.front();
        if (!root.empty() && root.back() != '/') root += '/';
        files->setDefaultResourceRootPath(root);
    }
}

JNIEXPORT void JNICALL Java_com_qarven_engine_Engine_nativeStart(JNIEnv* env, jclass) { engine_main(env); }

JNIEXPORT jint JNICALL Java_com_qarven_engine_Engine_nativeRun(JNIEnv* env, jclass, jobjectArray options) {
    std::vector<std::string> args = readStrings(env, options);
    std::vector<const char*> argv{"engine"};
    for (const std::string& a : args) argv.push_back(a.c_str());

    engine::DesktopOptions parsed;
    std::string error;
    if (!engine::parseDesktopOptions(static_cast<int>(argv.size()), argv.data(), parsed, error)) {
        engine::log("Engine.nativeRun: %s", error.c_str());
        return kUsageError;
    }

    SceneWatch watch;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bool headless = parsed.headless;
    parsed.onFrame = [&watch, start, headless](uint64_t frame) {
        watch.check();
        if (!headless) return;
        const double interval = engine::Director::getInstance()->getAnimationInterval();
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(static_cast<double>(frame) * interval));
        std::this_thread::sleep_until(due);
    };
    return engine::DesktopLoop::run(parsed);
}

}  // extern "C"
