#pragma once
// The engine's way into the host's Java layer: static method calls through
// JNI. The JavaVM comes from JNI_OnLoad (or setJavaVM); any thread may call,
// and a native thread is attached on first use and detached when it ends.
// Host classes are resolved through a class loader cached at load time,
// because a thread attached later finds only system classes through
// FindClass. Without a JavaVM every lookup fails and callers give their
// empty result.
#include <jni.h>

#include <string>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;     // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // Keeps the VM for every later call; null forgets it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's JNIEnv, attaching the thread when needed; null
    // without a VM or when the attach fails.
    static JNIEnv* getEnv();

    // Caches the loader that host classes are resolved through: the object
    // itself when it is a ClassLoader, the loader of the class when it is a
    // Class, else the loader of the object's class. False (the previous
    // loader kept) without a VM or when that loader is the bootstrap one.
    static bool setClassLoaderFrom(jobject objectClassOrLoader);

    // A local reference to the class "a/b/C" through the cached loader (or
    // FindClass while none is cached); null, with the exception cleared,
    // when it is missing.
    static jclass findClass(JNIEnv* env, const char* classPath);

    // Resolves a static method. False, with any exception cleared, when there
    // is no VM or the class or method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // Clears a pending exception and logs what it was; true when there was one.
    static bool clearException(JNIEnv* env);

    // Text across the boundary as UTF-16, so that every UTF-8 character
    // (four-byte ones too) survives. A null string reads as "".
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local reference, or null (exception cleared) when Java is out of memory.
    static jstring newStringUTF16(JNIEnv* env, const std::string& utf8);
};

}  // namespace engine
