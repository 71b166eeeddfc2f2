#include "app/JniNatives.h"

#include <mutex>
#include <optional>
#include <utility>

#include "app/HostCallbacks.h"
#include "app/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

constexpr const char* kJniHelperClass = "com/qarven/util/JNIHelper";

struct CallbackSlot {
    std::mutex mutex;
    HostCallbacks callbacks;
};

CallbackSlot& callbackSlot() {
    static CallbackSlot slot;
    return slot;
}

HostCallbacks currentCallbacks() {
    CallbackSlot& slot = callbackSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.callbacks;
}

struct Entries {
    int port;
    std::string address;
};

struct Profile {
    long long userId;
    std::string nickname;
    int sex;
    int jewels;
    int platformType;
};

// What the host gave on its thread, waiting for the rendering thread.
struct PendingState {
    std::mutex mutex;
    std::optional<Entries> entries;
    std::optional<Profile> profile;
    bool exit = false;
};

PendingState& pendingState() {
    static PendingState state;
    return state;
}

// Passes the object (with its one reference) to the receiver.
void handOver(const char* event, engine::Ref* object) {
    HostCallbacks callbacks = currentCallbacks();
    if (callbacks.handOver) {
        callbacks.handOver(event, object);
    } else {
        engine::log("host event %s dropped: nothing receives it", event);
        object->release();
    }
}

// Made with one reference and not autoreleased: the pool is the rendering thread's.
engine::Ref* newBool(bool value) {
    auto* object = new engine::Bool();
    object->init(value);
    return object;
}

engine::Ref* newInteger(int value) {
    auto* object = new engine::Integer();
    object->init(value);
    return object;
}

}  // namespace

void setHostCallbacks(HostCallbacks callbacks) {
    CallbackSlot& slot = callbackSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.callbacks = std::move(callbacks);
}

void applyPendingHostState() {
    std::optional<Entries> entries;
    std::optional<Profile> profile;
    bool exit = false;
    {
        PendingState& state = pendingState();
        std::lock_guard<std::mutex> lock(state.mutex);
        entries.swap(state.entries);
        profile.swap(state.profile);
        std::swap(exit, state.exit);
    }
    if (!entries && !profile && !exit) return;
    HostCallbacks callbacks = currentCallbacks();
    if (entries && callbacks.setEntries) callbacks.setEntries(entries->port, entries->address);
    if (profile) {
        if (callbacks.setUserInfo) {
            callbacks.setUserInfo(profile->userId, profile->nickname, profile->sex, profile->jewels,
                                  profile->platformType);
        }
        engine::log("###UserID:%lld", profile->userId);
    }
    if (exit && callbacks.exitGame) callbacks.exitGame();
}

extern "C" {

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_setEntries(JNIEnv* env, jclass, jint port, jstring address) {
    Entries entries{static_cast<int>(port), JniHelper::jstring2string(env, address)};
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.entries = std::move(entries);
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_setUserInfo(JNIEnv* env, jclass, jlong userId,
                                                                  jstring nickname, jint sex, jint jewels,
                                                                  jint platformType) {
    Profile profile{static_cast<long long>(userId), JniHelper::jstring2string(env, nickname), static_cast<int>(sex),
                    static_cast<int>(jewels), static_cast<int>(platformType)};
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.profile = std::move(profile);
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onLoginCallBack(JNIEnv*, jclass, jint success) {
    handOver("kEventLoginCallBack", newBool(success != 0));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onVideoComplete(JNIEnv*, jclass, jint success) {
    handOver("kEventVideoCallBack", newBool(success != 0));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onNetworkStateChanged(JNIEnv*, jclass, jint state) {
    handOver("EVENT_NETWORK_CHANGE", newInteger(static_cast<int>(state)));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_exitGame(JNIEnv*, jclass) {
    PendingState& state = pendingState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.exit = true;
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_showNotice(JNIEnv* env, jclass, jstring text) {
    g_notice_text.set(JniHelper::jstring2string(env, text));
}

// Keeps the VM and the loader of the host's classes: the class that loads
// this library is found here through that loader, which later threads need.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return JNI_VERSION_1_6;
    jclass helper = env->FindClass(kJniHelperClass);
    if (helper) {
        JniHelper::setClassLoaderFrom(helper);
        env->DeleteLocalRef(helper);
        registerJniHelperNatives(env);
    } else {
        env->ExceptionClear();
        engine::log("JNI_OnLoad: %s not found; host classes resolve through FindClass", kJniHelperClass);
    }
    return JNI_VERSION_1_6;
}

}  // extern "C"

bool registerJniHelperNatives(JNIEnv* env) {
    if (!env) return false;
    jclass helper = JniHelper::findClass(env, kJniHelperClass);
    if (!helper) {
        engine::log("registerJniHelperNatives: %s not found", kJniHelperClass);
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("setEntries"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_setEntries)},
        {const_cast<char*>("setUserInfo"), const_cast<char*>("(JLjava/lang/String;III)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_setUserInfo)},
        {const_cast<char*>("onLoginCallBack"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_onLoginCallBack)},
        {const_cast<char*>("onVideoComplete"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_onVideoComplete)},
        {const_cast<char*>("onNetworkStateChanged"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_onNetworkStateChanged)},
        {const_cast<char*>("exitGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_exitGame)},
        {const_cast<char*>("showNotice"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_qarven_util_JNIHelper_showNotice)},
    };
    const jint status = env->RegisterNatives(helper, methods, static_cast<jint>(sizeof methods / sizeof methods[0]));
    const bool threw = JniHelper::clearException(env);
    env->DeleteLocalRef(helper);
    if (status != JNI_OK || threw) {
        engine::log("registerJniHelperNatives: the natives of %s do not match", kJniHelperClass);
        return false;
    }
    return true;
}
