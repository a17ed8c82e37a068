#pragma once
// The game's calls into the host app: one interface, one host installed at a
// time. On a phone it is the JNI host (host/jni), which calls the static
// methods of the Android activity by name and descriptor; on a desktop it is
// the desktop host with its ad simulator (host/desktop); in tests it is the
// recording host (host/testing).
//
// Missing methods. A host may lack any method (an older host app, a desktop
// without the service). Every call says so in its result: a void method
// returns false, a method with a result returns std::nullopt. The caller
// applies the game's rule for a missing method: a boolean counts as false, a
// text is empty, and nothing else happens.
//
// Threads: the game thread only, like everything of the game. A host that
// answers later (an ad that closes) does so through the callbacks of
// HostCallbacks.h, which may come from any thread.
//
// Ownership: installHost takes the host; hostServices() lends it for one call.
// Nobody keeps the reference: installing another host destroys the old one.
#include <memory>
#include <optional>
#include <string>

namespace host {

// The host's methods in the order of the host's table; `name` and
// `descriptor` are the JNI method's.
enum class Method {
  getUniqueID,
  isConnected,
  showExitPop,
  showLoadingBar,
  sharePhoto,
  showNetworkErrorMessage,
  checkAPP,
  showAdmobInterstitial,
  showAdmobRewardAd,
  ShowAdmobBannerAdShow,
  HideAdmobBannerAdShow,
};
constexpr int kMethodCount = 11;

struct MethodInfo {
  Method method;
  const char* name;
  const char* descriptor;
};
// The entry of `m` in the table; every method has one.
const MethodInfo& methodInfo(Method m);
const MethodInfo* methodTable();  // kMethodCount entries, in the order of Method

class HostServices {
 public:
  virtual ~HostServices() = default;

  // A device-unique id (the server sync's device id).
  virtual std::optional<std::string> getUniqueID() = 0;
  // True while the device is online.
  virtual std::optional<bool> isConnected() = 0;
  // The host's exit confirmation; quitting is the host's.
  virtual bool showExitPop() = 0;
  // A busy indicator until the share sheet comes.
  virtual bool showLoadingBar() = 0;
  // The share sheet for `text`; it reports saveShareCallback when it closes.
  virtual bool sharePhoto(const std::string& text) = 0;
  // The host's no-connection notice.
  virtual bool showNetworkErrorMessage() = 0;
  // Asked once at start; no result.
  virtual bool checkAPP() = 0;
  // True when an interstitial is shown; its close comes as whenCloseFullAd.
  virtual std::optional<bool> showAdmobInterstitial() = 0;
  // True when a reward video is on its way; the result comes as
  // rewardAdSuccessCallback, rewardAdClose or rewardAdFailedCallback.
  virtual std::optional<bool> showAdmobRewardAd() = 0;
  // The banner; the host reports resetviewscale(height) or failedToLoadBanner.
  virtual bool ShowAdmobBannerAdShow() = 0;
  virtual bool HideAdmobBannerAdShow() = 0;
};

// Installs `host` (null: no host), destroying the one installed before.
void installHost(std::unique_ptr<HostServices> host);
// The installed host, or, when there is none, a host that has no method at all
// (each method logged once as missing).
HostServices& hostServices();
bool hasHost();

}  // namespace host
