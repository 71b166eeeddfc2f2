/*
 * Starts one Java VM inside the test program and lets tests act as the Java side of the library. A
 * global gtest environment creates the VM and hands it to JNI_OnLoad, after which everything goes
 * through JniHelper. Tests drive the natives with setEntries, setUserInfo and onLoginCallBack,
 * then read what the library asked of the host with takeCalls. The recorder belongs to the whole
 * process, so its calls carry over from one test to the next until somebody takes them.
 */
#include "JvmHost.h"

#include <gtest/gtest.h>
#include <jni.h>

#include "engine/platform/JniHelper.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace jvmhost {
namespace {

using engine::JniHelper;

class JvmEnvironment : public ::testing::Environment {
public:
    // The option strings are only pointed to, so classPath has to stay a named local until
    // JNI_CreateJavaVM returns.
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + TEST_HOST_JAR;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
        args.options = options;
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        // As when the host loads libgames.so: keeps the VM, the loader and the natives.
        ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    }
};

// gtest takes ownership of the environment. Registering it from a static initialiser puts it in
// place before main runs the tests.
[[maybe_unused]] const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Calls a static void method of com/qarven/util/JNIHelper (one of the natives).
template <typename... Args>
void callNative(const char* method, const char* signature, Args... args) {
    engine::JniMethodInfo info;
    // A failed assertion leaves only this function, so the callers below still reach their own
    // DeleteLocalRef.
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "com/qarven/util/JNIHelper", method, signature)) << method;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
    EXPECT_FALSE(JniHelper::clearException(info.env)) << method;
    info.env->DeleteLocalRef(info.classID);
}

}  // namespace

std::vector<std::string> takeCalls() {
    std::vector<std::string> calls;
    engine::JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "com/qarven/test/Recorder", "take", "()[Ljava/lang/String;")) {
        ADD_FAILURE() << "no recorder";
        return calls;
    }
    auto array = static_cast<jobjectArray>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    EXPECT_FALSE(JniHelper::clearException(info.env));
    // A null array counts as empty, which also skips the loop.
    const jsize n = array ? info.env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto text = static_cast<jstring>(info.env->GetObjectArrayElement(array, i));
        calls.push_back(JniHelper::jstring2string(info.env, text));
        // This thread does not return to Java between calls, so local references would pile up
        // unless each is dropped here.
        info.env->DeleteLocalRef(text);
    }
    if (array) info.env->DeleteLocalRef(array);
    info.env->DeleteLocalRef(info.classID);
    return calls;
}

void setEntries(int port, const std::string& address) {
    JNIEnv* env = JniHelper::getEnv();
    jstring text = JniHelper::newStringUTF16(env, address);
    callNative("setEntries", "(ILjava/lang/String;)V", static_cast<jint>(port), text);
    env->DeleteLocalRef(text);
}

void setUserInfo(std::int64_t userId, const std::string& nickname, int sex, int jewels, int platformType) {
    JNIEnv* env = JniHelper::getEnv();
    jstring text = JniHelper::newStringUTF16(env, nickname);
    callNative("setUserInfo", "(JLjava/lang/String;III)V", static_cast<jlong>(userId), text, static_cast<jint>(sex),
               static_cast<jint>(jewels), static_cast<jint>(platformType));
    env->DeleteLocalRef(text);
}

void onLoginCallBack(int success) { callNative("onLoginCallBack", "(I)V", static_cast<jint>(success)); }

}  // namespace jvmhost
