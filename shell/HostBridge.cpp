/*
 * Lets the C++ side call static Java methods of the host app. The call_java functions each serve
 * one method signature: they look the method up, call it, then clear any exception and free the
 * references. A failed lookup or a thrown exception is logged and ends in a neutral result (false,
 * 0 or an empty string), so callers cannot tell it from a real one. The x functions and
 * payPlatform bind these to fixed classes and method names, some of them only when the server's
 * JSON settings allow it.
 */
#include "shell/HostBridge.h"

#include "shell/GameJsonConfData.h"
#include "shell/HostGlobals.h"
#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

// Ends a call: clears (and logs) what the Java method threw, frees the class.
void finishCall(const JniMethodInfo& info) {
    // A pending Java exception must not stay behind, since most JNI calls are not allowed while
    // one is set. The class reference is dropped here because local references otherwise pile up
    // until control returns to Java.
    JniHelper::clearException(info.env);
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

void call_java(const char* classPath, const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, "()V")) {
        engine::log("call_java can not call function:%s", method);
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    finishCall(info);
}

bool call_java_return_bool(const char* classPath, const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, "()Z")) {
        engine::log("call_java_return_bool can not call function:%s", method);
        return false;
    }
    const jboolean result = info.env->CallStaticBooleanMethod(info.classID, info.methodID);
    // Must be read before finishCall(), which clears the exception. After a throw the returned
    // value means nothing, so the answer is then false.
    const bool threw = info.env->ExceptionCheck();
    finishCall(info);
    return !threw && result == JNI_TRUE;
}

int call_java_return_int(const char* classPath, const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, "()I")) {
        engine::log("call_java_return_int can not call function:%s", method);
        return 0;
    }
    const jint result = info.env->CallStaticIntMethod(info.classID, info.methodID);
    const bool threw = info.env->ExceptionCheck();
    finishCall(info);
    return threw ? 0 : static_cast<int>(result);
}

std::string call_java_return_str(const char* classPath, const char* method) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method, "()Ljava/lang/String;")) {
        engine::log("call_java_return_str can not call function:%s", method);
        return std::string();
    }
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    std::string result;
    // After a throw there is no usable string, so the conversion is skipped and the result stays
    // empty.
    if (!info.env->ExceptionCheck()) {
        // Copied into our own UTF-8 before the Java reference goes.
        result = JniHelper::jstring2string(info.env, text);
    }
    if (text) info.env->DeleteLocalRef(text);
    finishCall(info);
    return result;
}

void call_java_param_str_str_str_int_int(const char* classPath, const char* method, const std::string& a,
                                         const std::string& b, const std::string& c, int d, int e) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, classPath, method,
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V")) {
        engine::log("call_java_param_str_str_str_int_int can not call function:%s", method);
        return;
    }
    JNIEnv* env = info.env;
    jstring ja = JniHelper::newStringUTF16(env, a);
    // Each string is made only if the one before it succeeded, because a failed creation can leave
    // an exception pending. A non-null jc therefore proves that all three exist.
    jstring jb = ja ? JniHelper::newStringUTF16(env, b) : nullptr;
    jstring jc = jb ? JniHelper::newStringUTF16(env, c) : nullptr;
    if (jc) {
        env->CallStaticVoidMethod(info.classID, info.methodID, ja, jb, jc, static_cast<jint>(d), static_cast<jint>(e));
    } else {
        engine::log("call_java_param_str_str_str_int_int could not pass the texts to:%s", method);
    }
    if (ja) env->DeleteLocalRef(ja);
    if (jb) env->DeleteLocalRef(jb);
    if (jc) env->DeleteLocalRef(jc);
    // Reached when the texts could not be made too, so an exception from creating them is also
    // cleared.
    finishCall(info);
}

bool xIsNetworkOk() { return call_java_return_bool(kAppHandlerClass, "isNetWorkOK"); }
int xGetVersionCode() { return call_java_return_int(kAppHandlerClass, "getGameVerCode"); }
int xGetGameId() { return call_java_return_int(kAppHandlerClass, "getGameId"); }
int xGetGameStoreType() { return call_java_return_int(kAppHandlerClass, "getGameStoreType"); }
int xGetGameExitType() { return call_java_return_int(kAppHandlerClass, "getExitType"); }
int xGetNetProvider() { return call_java_return_int(kAppHandlerClass, "getNetworkProvider"); }
std::string xGetMAC() { return call_java_return_str(kAppHandlerClass, "getMAC"); }
std::string xGetImei() { return call_java_return_str(kAppHandlerClass, "getImei"); }
std::string xGetSimInfo() { return call_java_return_str(kAppHandlerClass, "getSIMInfo"); }
std::string xGetImsi() { return call_java_return_str(kAppHandlerClass, "getImsi"); }
void xGetNotice() { call_java(kAppHandlerClass, "getNotice"); }
void xPressBack() { call_java(kAppHandlerClass, "onPressBack"); }

void xLogin() { call_java(kPlatformSdkClass, "login"); }

void payPlatform(const std::string& orderId, int fen, const std::string& name, const std::string& extra, int mode) {
    // The Java method takes its three strings first and the two ints last, so fen moves behind
    // name and extra.
    call_java_param_str_str_str_int_int(kPlatformSdkClass, "payPlatform", orderId, name, extra, fen, mode);
}

void xGetSplash() {
    // The splash has to be switched on: a missing setting reads as 0 and shows none.
    if (GameJsonConfData::getInstance()->getIntValue("splashOn") == 1) {
        call_java(kAdManagerClass, "showSplashStatic");
    }
}

void xGetBanner() {
    // The banner works the other way round: it shows unless bannerOff is set, so missing or
    // unparsable settings leave it on.
    if (GameJsonConfData::getInstance()->getIntValue("bannerOff") == 0) {
        call_java(kAdManagerClass, "showBannerStatic");
    }
}

void xCloseBanner() {
    // Same condition as in xGetBanner(), so with banners switched off neither call reaches Java.
    if (GameJsonConfData::getInstance()->getIntValue("bannerOff") == 0) {
        call_java(kAdManagerClass, "closeBannerStatic");
    }
}

// Shows the insert on levels above minLeven that are multiples of levelInterval. With 5 and 3 that
// means levels 6, 9 and 12, but not 3, which is too low, nor 7.
void xGetInsert(int level) {
    GameJsonConfData* conf = GameJsonConfData::getInstance();
    const int minLevel = conf->getIntValue("minLeven");
    int interval = conf->getIntValue("levelInterval");
    // An absent setting reads as 0, which would divide by zero below; 1 lets every level above the
    // minimum pass.
    if (interval == 0) interval = 1;
    engine::log("minLevel %d levelInterval:%d", minLevel, interval);
    // In 64 bits, so that a settings value of -1 cannot overflow the remainder.
    if (level > minLevel && static_cast<long long>(level) % interval == 0) {
        call_java(kAdManagerClass, "showInsertStatic");
    }
}

void xGetRedioAd() { call_java(kAdManagerClass, "showRedioAdStatic"); }

// Copies four host values into the globals of HostGlobals.h. A value whose call fails is stored as
// 0, replacing what was there.
void readHostValues() {
    g_game_version = xGetVersionCode();
    g_game_id = xGetGameId();
    game_store_type = xGetGameStoreType();
    game_exit_type = xGetGameExitType();
}
