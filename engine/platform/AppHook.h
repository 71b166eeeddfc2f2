#pragma once
// The engine's start hook. When the host starts the engine, the platform
// calls engine_main with the host's JNIEnv (null where no Java VM runs the
// engine). The engine does not define it: the program built on the engine
// does, and creates its application object (an engine::Application) there.
// The platform then launches that object (initGLContextAttrs, then
// applicationDidFinishLaunching) and runs the frame loop.
#include <jni.h>

extern "C" void engine_main(JNIEnv* env);
