// libgames.so exports the natives under their JNI names, and JNI_OnLoad,
// and does not bring a JVM of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, ExportsTheJniEntryPoints) {
    void* library = dlopen(GAMES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"JNI_OnLoad", "Java_com_qarven_util_JNIHelper_setEntries",
                             "Java_com_qarven_util_JNIHelper_setUserInfo", "Java_com_qarven_util_JNIHelper_onLoginCallBack",
                             "Java_com_qarven_util_JNIHelper_onVideoComplete",
                             "Java_com_qarven_util_JNIHelper_onNetworkStateChanged",
                             "Java_com_qarven_util_JNIHelper_exitGame", "Java_com_qarven_util_JNIHelper_showNotice"}) {
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    }
    // The host's VM is given to the library, never linked into it.
    EXPECT_EQ(dlopen("libjvm.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    dlclose(library);
}

}  // namespace
