/*
 * Holds the one installed host and lends it to the game, with a substitute that answers every call
 * as missing when there is none. hostServices() picks between the two on each call, so callers
 * need no null test and a host installed later is used from the next call on. kMethods gives each
 * method's name and descriptor; the substitute takes the names for its log lines from it.
 */
#include "host/api/HostServices.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace host {
namespace {

// methodInfo indexes this table with the enum value, so the rows must keep the order of Method.
const MethodInfo kMethods[kMethodCount] = {
    {Method::getUniqueID, "getUniqueID", "()Ljava/lang/String;"},
    {Method::isConnected, "isConnected", "()Z"},
    {Method::showExitPop, "showExitPop", "()V"},
    {Method::showLoadingBar, "showLoadingBar", "()V"},
    {Method::sharePhoto, "sharePhoto", "(Ljava/lang/String;)V"},
    {Method::showNetworkErrorMessage, "showNetworkErrorMessage", "()V"},
    {Method::checkAPP, "checkAPP", "()V"},
    {Method::showAdmobInterstitial, "showAdmobInterstitial", "()Z"},
    {Method::showAdmobRewardAd, "showAdmobRewardAd", "()Z"},
    {Method::ShowAdmobBannerAdShow, "ShowAdmobBannerAdShow", "()V"},
    {Method::HideAdmobBannerAdShow, "HideAdmobBannerAdShow", "()V"},
};

// Stands in while no host is installed: every method is missing.
class NoHost : public HostServices {
 public:
  std::optional<std::string> getUniqueID() override { return missing<std::string>(Method::getUniqueID); }
  std::optional<bool> isConnected() override { return missing<bool>(Method::isConnected); }
  bool showExitPop() override { return skipped(Method::showExitPop); }
  bool showLoadingBar() override { return skipped(Method::showLoadingBar); }
  bool sharePhoto(const std::string&) override { return skipped(Method::sharePhoto); }
  bool showNetworkErrorMessage() override { return skipped(Method::showNetworkErrorMessage); }
  bool checkAPP() override { return skipped(Method::checkAPP); }
  std::optional<bool> showAdmobInterstitial() override { return missing<bool>(Method::showAdmobInterstitial); }
  std::optional<bool> showAdmobRewardAd() override { return missing<bool>(Method::showAdmobRewardAd); }
  bool ShowAdmobBannerAdShow() override { return skipped(Method::ShowAdmobBannerAdShow); }
  bool HideAdmobBannerAdShow() override { return skipped(Method::HideAdmobBannerAdShow); }

 private:
  // The log key contains the method's name, so each method is reported once however often the game
  // asks for it.
  static bool skipped(Method m) {
    const char* name = methodInfo(m).name;
    engine::logOnce(std::string("host.none.") + name, "host: no host installed; %s skipped", name);
    return false;
  }
  template <class T>
  static std::optional<T> missing(Method m) {
    // Only the logging is wanted here; the false is discarded. An empty optional lets the caller
    // tell a missing method from a host that answered false.
    skipped(m);
    return std::nullopt;
  }
};

std::unique_ptr<HostServices> g_host;

}  // namespace

const MethodInfo& methodInfo(Method m) { return kMethods[static_cast<int>(m)]; }
const MethodInfo* methodTable() { return kMethods; }

void installHost(std::unique_ptr<HostServices> h) {
  MG_ASSERT(engine::isGameThread(), "host::installHost off the game thread");
  // g_host already points to the new host when the old one is destroyed. The old destructor may
  // still reset shared state, so a new host must set up its own after this call.
  g_host = std::move(h);
}

HostServices& hostServices() {
  MG_ASSERT(engine::isGameThread(), "a host method called off the game thread");
  // Created on the first call and kept until the program ends, so the returned reference does not
  // dangle.
  static NoHost none;
  return g_host ? *g_host : none;
}

bool hasHost() { return g_host != nullptr; }

}  // namespace host
