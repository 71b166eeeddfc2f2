#pragma once
// The natives of com/qarven/util/JNIHelper. libgames.so exports them under
// their JNI names; registerJniHelperNatives binds the same functions
// explicitly, for a host that resolves the class through another loader or a
// program that links the modules statically.
#include <jni.h>

// Resolves com/qarven/util/JNIHelper through the JNI facility's class loader
// and registers the seven natives on it. False (with a log line) when the
// class is missing or its declarations do not match.
bool registerJniHelperNatives(JNIEnv* env);
