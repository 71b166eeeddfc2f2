#pragma once
// The one JVM of the test process (a JVM cannot be created twice in one
// process) and helpers to reach the test host classes.
//
// Class sets: the recording test host is on the class path; the partial host
// and the desktop host each sit behind a loader of their own that does not
// see the class path, so a call reaches them only through the loader cached
// in the JNI facility.
#include <jni.h>

#include <string>
#include <vector>

namespace testjvm {

JNIEnv* env();  // the test thread's (the thread that created the JVM)

jobject testHostLoader();
jobject partialHostLoader();
jobject desktopHostLoader();

// Makes the JNI facility resolve host classes through this loader.
void useLoader(jobject loader);

// The recorded calls of the class set behind the current loader, as Java
// wrote them (UTF-16, untouched by the library's conversion).
std::vector<std::u16string> takeCalls();
void setThrowing(bool on);

// Static methods of com.qarven.test.Driver and com.qarven.test.Loaders.
void drive(const char* method);
void drive(const char* method, int arg);
bool threadAlive(const char* name);

}  // namespace testjvm
