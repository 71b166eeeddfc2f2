/*
 * Connects native threads to the JavaVM held in one atomic pointer and looks up Java classes and
 * static methods through it. getStaticMethodInfo() shows the main path: getEnv() gives the
 * thread's JNIEnv, a stale exception is cleared, findClass() resolves the class and then the
 * method ID is fetched. findClass() uses the loader that setClassLoaderFrom() stored under a
 * mutex, so setJavaVM() has to come before that call. Text passes through the UTF-16 converters in
 * both directions, and a failed lookup leaves no Java exception pending.
 */
#include "engine/platform/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Utf16.h"

namespace engine {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Threads this facility attached carry a value under this key; its
// destructor detaches them when they end.
pthread_key_t g_attachedKey;
pthread_once_t g_keyOnce = PTHREAD_ONCE_INIT;

// Runs only for threads with a non-null value under the key, which getEnv() sets after its own
// attach. Threads that were already attached are left alone.
void detachAtThreadExit(void*) {
    if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
}

void makeAttachedKey() { pthread_key_create(&g_attachedKey, detachAtThreadExit); }

// The cached class loader (a global reference) and its loadClass method.
struct LoaderCache {
    std::mutex mutex;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
};

// Built on first use, so a call made during static initialization finds a constructed mutex.
LoaderCache& loaderCache() {
    static LoaderCache cache;
    return cache;
}

// Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as void**, hence the
// two forms.
jint attach(JavaVM* vm, JNIEnv** env, JavaVMAttachArgs* args) {
#ifdef __ANDROID__
    return vm->AttachCurrentThread(env, args);
#else
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
#endif
}

void deleteLocal(JNIEnv* env, jobject ref) {
    if (ref) env->DeleteLocalRef(ref);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    JavaVM* old = g_vm.load();
    if (old == vm) return;
    // A loader of the previous VM means nothing to the new one.
    if (old) {
        // g_vm still holds the old VM here, and the global reference can only be deleted through
        // the VM that created it. That is why the new pointer is stored last.
        JNIEnv* env = getEnv();
        LoaderCache& cache = loaderCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (env && cache.loader) env->DeleteGlobalRef(cache.loader);
        cache.loader = nullptr;
        cache.loadClass = nullptr;
    }
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("JniHelper: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    char name[] = "engine-native";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    if (attach(vm, &env, &args) != JNI_OK || !env) {
        log("JniHelper: could not attach the thread to the JavaVM");
        return nullptr;
    }
    // The key is created once per process, by whichever thread attaches first.
    pthread_once(&g_keyOnce, makeAttachedKey);
    // The value just has to be non-null, because pthread skips the destructor for null values.
    pthread_setspecific(g_attachedKey, env);
    return env;
}

bool JniHelper::setClassLoaderFrom(jobject object) {
    JNIEnv* env = getEnv();
    if (!env || !object) return false;
    clearException(env);

    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    jmethodID loadClass =
        loaderClass ? env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;") : nullptr;
    jobject loader = nullptr;
    if (getClassLoader && loadClass) {
        if (env->IsInstanceOf(object, loaderClass)) {
            loader = env->NewLocalRef(object);
        } else {
            // A Class object is used as it is. GetObjectClass on it would give java.lang.Class,
            // whose loader is the bootstrap one, and not the loader of the class it describes.
            jclass of = env->IsInstanceOf(object, classClass) ? static_cast<jclass>(env->NewLocalRef(object))
                                                               : env->GetObjectClass(object);
            if (of) loader = env->CallObjectMethod(of, getClassLoader);
            deleteLocal(env, of);
        }
    }
    // Covers a failed class or method lookup as well as an exception thrown by getClassLoader().
    // The reference deletions and NewGlobalRef below then run with nothing pending.
    clearException(env);
    deleteLocal(env, loaderClass);
    deleteLocal(env, classClass);
    if (!loader) return false;  // the bootstrap loader, or the lookup failed

    // A local reference is valid only in this thread and until the native call returns; the cache
    // needs one that every thread can use.
    jobject global = env->NewGlobalRef(loader);
    env->DeleteLocalRef(loader);
    if (!global) return false;
    // The old loader is swapped out under the lock and deleted after it, so the JNI call does not
    // hold up other threads in findClass().
    jobject old;
    {
        LoaderCache& cache = loaderCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        old = cache.loader;
        cache.loader = global;
        cache.loadClass = loadClass;
    }
    if (old) env->DeleteGlobalRef(old);
    return true;
}

jclass JniHelper::findClass(JNIEnv* env, const char* classPath) {
    if (!env || !classPath) return nullptr;
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
    {
        LoaderCache& cache = loaderCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.loader) {
            // A local reference keeps the loader usable if another thread
            // replaces the cached one meanwhile.
            loader = env->NewLocalRef(cache.loader);
            loadClass = cache.loadClass;
        }
    }
    if (!loader) {
        jclass found = env->FindClass(classPath);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            deleteLocal(env, found);
            return nullptr;
        }
        return found;
    }

    // loadClass() takes dotted names where FindClass takes slashes: "a/b/C" becomes "a.b.C".
    std::string binaryName(classPath);
    for (char& c : binaryName) {
        if (c == '/') c = '.';
    }
    jstring name = newStringUTF16(env, binaryName);
    // A null name means the string could not be created, and the lookup then ends as a missing
    // class.
    jobject found = name ? env->CallObjectMethod(loader, loadClass, name) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // ClassNotFoundException: the class is missing
        deleteLocal(env, found);
        found = nullptr;
    }
    deleteLocal(env, name);
    env->DeleteLocalRef(loader);
    return static_cast<jclass>(found);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
    // Reset first, so that a failed lookup leaves null fields and not those of an earlier success.
    info = JniMethodInfo{};
    if (!classPath || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;
    // An exception left over from earlier code would make every JNI call below invalid.
    clearException(env);
    jclass cls = findClass(env, classPath);
    if (!cls) return false;
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method || env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError: the caller reports the miss
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    // The throwable has to be fetched before the clear, and the clear has to come before
    // toString(), since JNI forbids ordinary calls while an exception is pending.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "unknown exception";
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
        jobject described = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
        // toString() may throw too; that second exception is dropped and the text stays "unknown
        // exception".
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (described) {
            text = jstring2string(env, static_cast<jstring>(described));
        }
        deleteLocal(env, described);
        deleteLocal(env, cls);
        env->DeleteLocalRef(thrown);
    }
    log("JNI exception: %s", text.c_str());
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    // jchar and char16_t are distinct types, so the units are copied one by one into a string of
    // the other type and not cast.
    std::vector<jchar> units(static_cast<size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

jstring JniHelper::newStringUTF16(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string text = utf8ToUtf16(utf8);
    // jsize is a signed 32-bit integer, so a longer text would not fit the cast below.
    if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    std::vector<jchar> units(text.begin(), text.end());
    // An empty vector may return a null data(), so NewString gets a valid address together with
    // length 0.
    static const jchar kEmpty = 0;
    jstring result = env->NewString(units.empty() ? &kEmpty : units.data(), static_cast<jsize>(units.size()));
    if (!result) clearException(env);
    return result;
}

}  // namespace engine
