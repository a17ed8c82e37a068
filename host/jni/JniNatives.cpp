// The native methods of the two activities, exported under their JNI names for
// the classes org.marigold.reels.QWBoxActivity and org.marigold.reels.AppActivity.
// They may be declared static or not (the second argument is the class or the
// object and is not used). Each hands the call to the game thread
// (host/api/HostCallbacks.h) and returns at once; initScaleVal and
// initStartApp answer at once with the values the game published at start.
#include <jni.h>

#include "host/api/HostCallbacks.h"
#include "host/jni/JniHost.h"

#define MG_QWBOX(name) Java_org_marigold_reels_QWBoxActivity_##name
#define MG_APP(name) Java_org_marigold_reels_AppActivity_##name

extern "C" {

JNIEXPORT void JNICALL MG_QWBOX(rewardAdSuccessCallback)(JNIEnv*, jobject) { host::rewardAdSuccessCallback(); }
JNIEXPORT void JNICALL MG_QWBOX(rewardAdFailedCallback)(JNIEnv*, jobject) { host::rewardAdFailedCallback(); }
JNIEXPORT void JNICALL MG_QWBOX(rewardAdClose)(JNIEnv*, jobject) { host::rewardAdClose(); }
JNIEXPORT void JNICALL MG_QWBOX(whenCloseFullAd)(JNIEnv*, jobject) { host::whenCloseFullAd(); }
JNIEXPORT void JNICALL MG_QWBOX(failedToLoadBanner)(JNIEnv*, jobject) { host::failedToLoadBanner(); }
JNIEXPORT void JNICALL MG_QWBOX(resetviewscale)(JNIEnv*, jobject, jfloat h) { host::resetviewscale(h); }
JNIEXPORT void JNICALL MG_QWBOX(resetviewscale1)(JNIEnv*, jobject) { host::resetviewscale1(); }
JNIEXPORT void JNICALL MG_QWBOX(initscale)(JNIEnv* env, jobject, jstring s) {
  host::initscale(host::FromJavaString(env, s));
}
JNIEXPORT void JNICALL MG_QWBOX(initscale1)(JNIEnv* env, jobject, jstring s) {
  host::initscale1(host::FromJavaString(env, s));
}
JNIEXPORT jstring JNICALL MG_QWBOX(initScaleVal)(JNIEnv* env, jobject) {
  return host::NewJavaString(env, host::initScaleVal());
}
JNIEXPORT jstring JNICALL MG_QWBOX(initStartApp)(JNIEnv* env, jobject) {
  return host::NewJavaString(env, host::initStartApp());
}
JNIEXPORT void JNICALL MG_QWBOX(volumeOff)(JNIEnv*, jobject) { host::volumeOff(); }
JNIEXPORT void JNICALL MG_QWBOX(volumeOn)(JNIEnv*, jobject) { host::volumeOn(); }

JNIEXPORT void JNICALL MG_APP(saveShareCallback)(JNIEnv*, jobject) { host::saveShareCallback(); }
JNIEXPORT void JNICALL MG_APP(volumeOff)(JNIEnv*, jobject) { host::volumeOff(); }
JNIEXPORT void JNICALL MG_APP(volumeOn)(JNIEnv*, jobject) { host::volumeOn(); }

}  // extern "C"
