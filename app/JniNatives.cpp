/*
 * Carries calls from the Java host into the native side, with no game work done in the callbacks
 * themselves. Login, video and network answers are boxed as engine objects and handed over under
 * an event name, while entries, user data, the exit request and the notice text go to setters.
 * JNI_OnLoad saves the VM and the class loader that registerJniHelperNatives then relies on to
 * find the class.
 */
#include "app/JniNatives.h"

#include "shell/HostCallbacks.h"
#include "shell/HostGlobals.h"
#include "engine/base/Value.h"
#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;

namespace {

constexpr const char* kJniHelperClass = "com/qarven/util/JNIHelper";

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

extern "C" {

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_setEntries(JNIEnv* env, jclass, jint port, jstring address) {
    // The jstring is a local reference that ends with this call, so its text is converted before
    // it is passed on.
    setPendingEntries(static_cast<int>(port), JniHelper::jstring2string(env, address));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_setUserInfo(JNIEnv* env, jclass, jlong userId,
                                                                  jstring nickname, jint sex, jint jewels,
                                                                  jint platformType) {
    setPendingUserInfo(static_cast<long long>(userId), JniHelper::jstring2string(env, nickname),
                       static_cast<int>(sex), static_cast<int>(jewels), static_cast<int>(platformType));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onLoginCallBack(JNIEnv*, jclass, jint success) {
    // LoginScene observes this exact string and accepts only an engine::Bool, so name and type
    // must change on both sides together. Any nonzero value counts as true: 2 and -1 both do.
    handOverHostEvent("kEventLoginCallBack", newBool(success != 0));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onVideoComplete(JNIEnv*, jclass, jint success) {
    handOverHostEvent("kEventVideoCallBack", newBool(success != 0));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_onNetworkStateChanged(JNIEnv*, jclass, jint state) {
    handOverHostEvent("EVENT_NETWORK_CHANGE", newInteger(static_cast<int>(state)));
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_exitGame(JNIEnv*, jclass) {
    setPendingExit();
}

JNIEXPORT void JNICALL Java_com_qarven_util_JNIHelper_showNotice(JNIEnv* env, jclass, jstring text) {
    g_notice_text.set(JniHelper::jstring2string(env, text));
}

// Keeps the VM and the loader of the host's classes: the class that loads
// this library is found here through that loader, which later threads need.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniHelper::setJavaVM(vm);
    JNIEnv* env = JniHelper::getEnv();
    // The version is returned even without an environment, because a value the VM does not
    // recognise makes it refuse the library.
    if (!env) return JNI_VERSION_1_6;
    jclass helper = env->FindClass(kJniHelperClass);
    if (helper) {
        JniHelper::setClassLoaderFrom(helper);
        env->DeleteLocalRef(helper);
        // Must follow setClassLoaderFrom, since the lookup inside goes through that loader. A
        // false result does not stop the load.
        registerJniHelperNatives(env);
    } else {
        // A failed FindClass leaves an exception pending, which has to be cleared before more JNI
        // work or the return to Java.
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
    // Name and signature must both match the Java declaration: in setUserInfo, J is the 64-bit id,
    // the String is the nickname, III are sex, jewels and platform type, and V is the void result.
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
    // A name or signature the class lacks leaves NoSuchMethodError pending as well as a bad
    // status. Clearing it here means the caller sees just false.
    const bool threw = JniHelper::clearException(env);
    env->DeleteLocalRef(helper);
    if (status != JNI_OK || threw) {
        engine::log("registerJniHelperNatives: the natives of %s do not match", kJniHelperClass);
        return false;
    }
    return true;
}
