/*
 * Starts a single JVM for the test process and gives the tests control over which host classes the
 * engine finds. The environment's SetUp runs before the first test, fills the globals and leaves
 * the recording host selected; useLoader then switches between hosts. takeCalls and setThrowing
 * look up their class through the selected loader, whereas drive and threadAlive go through the
 * class path whatever is selected. The latter two use g_env and so belong on the thread that
 * created the JVM.
 */
#include "jni/JvmEnvironment.h"

#include <gtest/gtest.h>

#include "app/JniNatives.h"
#include "engine/platform/JniHelper.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace testjvm {
namespace {

JavaVM* g_vm = nullptr;
// A JNIEnv is valid only on its own thread, here the one that ran SetUp.
JNIEnv* g_env = nullptr;
// The three loaders are global references, kept until the process ends.
jobject g_testLoader = nullptr;
jobject g_partialLoader = nullptr;
jobject g_desktopLoader = nullptr;

// Most JNI calls are not allowed while an exception is pending, so it is printed and cleared
// before the failure is recorded.
void expectNoException(JNIEnv* e) {
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception in the test harness";
    }
}

// A class of the recording host, through the class path.
jclass testClass(const char* path) {
    // With no Java method on the stack, FindClass uses the system class loader, so useLoader has
    // no influence here.
    jclass cls = g_env->FindClass(path);
    expectNoException(g_env);
    return cls;
}

jobject openLoader(const char* jar) {
    jclass loaders = testClass("com/qarven/test/Loaders");
    jmethodID open = g_env->GetStaticMethodID(loaders, "open", "(Ljava/lang/String;)Ljava/lang/ClassLoader;");
    jstring path = g_env->NewStringUTF(jar);  // an ASCII path
    jobject loader = g_env->CallStaticObjectMethod(loaders, open, path);
    expectNoException(g_env);
    // A local reference is tied to this thread and would not serve calls from others. A null
    // loader stays null here, which the assertions in SetUp catch.
    jobject global = g_env->NewGlobalRef(loader);
    g_env->DeleteLocalRef(loader);
    g_env->DeleteLocalRef(path);
    g_env->DeleteLocalRef(loaders);
    return global;
}

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The options keep a pointer into this string, so it must live until the JVM has been
        // created.
        std::string classPath = std::string("-Djava.class.path=") + TEST_HOST_JAR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Dgames.server.host=127.0.0.2"), nullptr},
            {const_cast<char*>("-Dgames.server.port=4567"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
        args.options = options;
        // An option the JVM doesn't know then fails the creation instead of being skipped
        // unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);

        // As when the host loads libgames.so: keeps the VM, caches the loader of
        // the class path's JNIHelper and registers the natives on it.
        ASSERT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_6);
        ASSERT_EQ(engine::JniHelper::getEnv(), g_env);

        jclass recorder = testClass("com/qarven/test/Recorder");
        ASSERT_NE(recorder, nullptr);
        // Asks the Recorder class for its own loader, which is the class path's, so the recording
        // host is selected in the same way as the two opened from jars.
        g_testLoader = [&] {
            jclass classClass = g_env->FindClass("java/lang/Class");
            jmethodID get = g_env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
            jobject loader = g_env->CallObjectMethod(recorder, get);
            expectNoException(g_env);
            jobject global = g_env->NewGlobalRef(loader);
            g_env->DeleteLocalRef(loader);
            g_env->DeleteLocalRef(classClass);
            return global;
        }();
        g_env->DeleteLocalRef(recorder);
        g_partialLoader = openLoader(PARTIAL_HOST_JAR);
        g_desktopLoader = openLoader(DESKTOP_HOST_JAR);
        ASSERT_NE(g_partialLoader, nullptr);
        ASSERT_NE(g_desktopLoader, nullptr);

        // The JVM treats classes of the same name from different loaders as different classes. The
        // registration done in JNI_OnLoad therefore doesn't cover the desktop host's JNIHelper,
        // which needs its own while its loader is selected.
        useLoader(g_desktopLoader);
        ASSERT_TRUE(registerJniHelperNatives(g_env));
        useLoader(g_testLoader);
    }
    // The JVM stays until the process ends: it cannot be created again.
};

// The initializer runs before main, early enough for the environment to take part. The framework
// owns the object and deletes it.
[[maybe_unused]] const auto* const g_registered = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JNIEnv* env() { return g_env; }
jobject testHostLoader() { return g_testLoader; }
jobject partialHostLoader() { return g_partialLoader; }
jobject desktopHostLoader() { return g_desktopLoader; }

// A failed assertion returns only from this function; the calling test goes on with the failure
// recorded.
void useLoader(jobject loader) { ASSERT_TRUE(engine::JniHelper::setClassLoaderFrom(loader)); }

// The selected host must be able to see a Recorder. The desktop host has none, which is why its
// fixture passes false for records.
std::vector<std::u16string> takeCalls() {
    std::vector<std::u16string> calls;
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, "com/qarven/test/Recorder", "take", "()[Ljava/lang/String;")) {
        ADD_FAILURE() << "no Recorder behind the current loader";
        return calls;
    }
    auto array = static_cast<jobjectArray>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    expectNoException(info.env);
    const jsize n = array ? info.env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < n; ++i) {
        auto text = static_cast<jstring>(info.env->GetObjectArrayElement(array, i));
        const jsize length = info.env->GetStringLength(text);
        const jchar* units = info.env->GetStringChars(text, nullptr);
        // The length is passed explicitly because the characters need not end in a zero. The copy
        // must be made before they are released.
        calls.emplace_back(units, units + length);
        info.env->ReleaseStringChars(text, units);
        // Freed on each pass, since local references otherwise pile up in native code that doesn't
        // return to Java.
        info.env->DeleteLocalRef(text);
    }
    if (array) info.env->DeleteLocalRef(array);
    info.env->DeleteLocalRef(info.classID);
    return calls;
}

void setThrowing(bool on) {
    engine::JniMethodInfo info;
    ASSERT_TRUE(engine::JniHelper::getStaticMethodInfo(info, "com/qarven/test/Recorder", "setThrowing", "(Z)V"));
    info.env->CallStaticVoidMethod(info.classID, info.methodID, on ? JNI_TRUE : JNI_FALSE);
    expectNoException(info.env);
    info.env->DeleteLocalRef(info.classID);
}

// Runs a static Driver method on the calling thread and returns when it has finished. The
// signature must match exactly: this overload finds only methods without parameters, the next only
// those with one int.
void drive(const char* method) {
    jclass driver = testClass("com/qarven/test/Driver");
    jmethodID m = g_env->GetStaticMethodID(driver, method, "()V");
    ASSERT_NE(m, nullptr) << method;
    g_env->CallStaticVoidMethod(driver, m);
    expectNoException(g_env);
    g_env->DeleteLocalRef(driver);
}

void drive(const char* method, int arg) {
    jclass driver = testClass("com/qarven/test/Driver");
    jmethodID m = g_env->GetStaticMethodID(driver, method, "(I)V");
    ASSERT_NE(m, nullptr) << method;
    g_env->CallStaticVoidMethod(driver, m, static_cast<jint>(arg));
    expectNoException(g_env);
    g_env->DeleteLocalRef(driver);
}

// Asks the Java side about a thread by name, so a test can tell whether a native thread is still
// attached.
bool threadAlive(const char* name) {
    jclass loaders = testClass("com/qarven/test/Loaders");
    jmethodID m = g_env->GetStaticMethodID(loaders, "threadAlive", "(Ljava/lang/String;)Z");
    // NewStringUTF expects modified UTF-8, which is the same as plain text for ASCII names such as
    // "engine-native".
    jstring jname = g_env->NewStringUTF(name);
    const bool alive = g_env->CallStaticBooleanMethod(loaders, m, jname) == JNI_TRUE;
    expectNoException(g_env);
    g_env->DeleteLocalRef(jname);
    g_env->DeleteLocalRef(loaders);
    return alive;
}

}  // namespace testjvm
