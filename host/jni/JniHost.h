#pragma once
// The host on a phone: the static methods of the host activity called through
// the Java Native Interface, by the name and descriptor of host::methodInfo.
//
// Every call looks the class and the method up, calls it and releases what it
// made: the class reference, the Java string it passed and the one it got. A
// class or method that is not there is skipped and logged once (the result is
// "missing"); so is a call that throws (the exception is cleared, its result
// is not used). The call runs on the game thread, which the host attaches to
// the VM (it is a Java thread normally: the one that runs GameLib's natives,
// so FindClass sees the app's classes).
#include <jni.h>

#include <string>

#include "host/api/HostServices.h"

namespace host {

// The host activity, by its JNI class name.
constexpr char kAppActivityClass[] = "org/marigold/reels/AppActivity";

class JniHost : public HostServices {
 public:
  explicit JniHost(JavaVM* vm, std::string activityClass = kAppActivityClass);

  std::optional<std::string> getUniqueID() override;
  std::optional<bool> isConnected() override;
  bool showExitPop() override { return callVoid(Method::showExitPop); }
  bool showLoadingBar() override { return callVoid(Method::showLoadingBar); }
  bool sharePhoto(const std::string& text) override;
  bool showNetworkErrorMessage() override { return callVoid(Method::showNetworkErrorMessage); }
  bool checkAPP() override { return callVoid(Method::checkAPP); }
  std::optional<bool> showAdmobInterstitial() override { return callBool(Method::showAdmobInterstitial); }
  std::optional<bool> showAdmobRewardAd() override { return callBool(Method::showAdmobRewardAd); }
  bool ShowAdmobBannerAdShow() override { return callVoid(Method::ShowAdmobBannerAdShow); }
  bool HideAdmobBannerAdShow() override { return callVoid(Method::HideAdmobBannerAdShow); }

 private:
  struct Target {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID id = nullptr;
  };
  // The class and method of `m`, or false (logged once) when either is missing.
  bool find(Method m, Target& t);
  // Clears a pending exception (logged once); false when there was one.
  bool finish(Method m, Target& t);
  bool callVoid(Method m);
  std::optional<bool> callBool(Method m);

  JavaVM* vm_;
  std::string class_;
};

// A Java string of UTF-8 `text` (a local reference; null when the VM is out of memory).
jstring NewJavaString(JNIEnv* env, const std::string& text);
// UTF-8 of a Java string ("" for null).
std::string FromJavaString(JNIEnv* env, jstring s);
// The JNIEnv of the calling thread, attaching it to the VM when it is not yet.
JNIEnv* EnvForThisThread(JavaVM* vm);

}  // namespace host
