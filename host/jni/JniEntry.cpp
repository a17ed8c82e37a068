// The library's entry points for the host app: JNI_OnLoad and the natives of
// org.marigold.reels.GameLib, which the activity's render thread calls to run
// the game (GameSession.h says what each does):
//
//   static native boolean nativeInit(int width, int height, String resourceDir,
//                                    String dataDir, String settingsFile);
//   static native void nativeStep(int frames);        // frames of 1/60 s
//   static native void nativeFrame(float seconds);    // one frame of a device's time
//   static native void nativeTouch(int action, int id, float x, float y);
//   static native boolean nativeKey(int keyCode, boolean pressed);
//   static native void nativePause();
//   static native void nativeResume();
//   static native void nativeShutdown();
#include <jni.h>

#include <memory>

#include "host/jni/GameSession.h"
#include "host/jni/JniHost.h"

namespace {
JavaVM* g_vm = nullptr;
}  // namespace

#define MG_GAME(name) Java_org_marigold_reels_GameLib_##name

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  g_vm = vm;
  return JNI_VERSION_1_6;
}

JNIEXPORT jboolean JNICALL MG_GAME(nativeInit)(JNIEnv* env, jclass, jint width, jint height, jstring resourceDir,
                                               jstring dataDir, jstring settingsFile) {
  host::GameStart s;
  s.widthPx = width;
  s.heightPx = height;
  s.resourceDir = host::FromJavaString(env, resourceDir);
  s.dataDir = host::FromJavaString(env, dataDir);
  s.settingsFile = host::FromJavaString(env, settingsFile);
  return host::GameSession::instance().start(s, std::make_unique<host::JniHost>(g_vm)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL MG_GAME(nativeStep)(JNIEnv*, jclass, jint frames) {
  host::GameSession::instance().step(frames);
}

JNIEXPORT void JNICALL MG_GAME(nativeFrame)(JNIEnv*, jclass, jfloat seconds) {
  host::GameSession::instance().frame(seconds);
}

JNIEXPORT void JNICALL MG_GAME(nativeTouch)(JNIEnv*, jclass, jint action, jint id, jfloat x, jfloat y) {
  host::GameSession::instance().touch(action, id, x, y);
}

JNIEXPORT jboolean JNICALL MG_GAME(nativeKey)(JNIEnv*, jclass, jint keyCode, jboolean pressed) {
  return host::GameSession::instance().key(keyCode, pressed == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL MG_GAME(nativePause)(JNIEnv*, jclass) { host::GameSession::instance().pause(); }
JNIEXPORT void JNICALL MG_GAME(nativeResume)(JNIEnv*, jclass) { host::GameSession::instance().resume(); }
JNIEXPORT void JNICALL MG_GAME(nativeShutdown)(JNIEnv*, jclass) { host::GameSession::instance().stop(); }

}  // extern "C"
