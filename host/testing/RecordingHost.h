#pragma once
// A host for game tests: records every call the game makes, answers with
// values the test sets, and can lack any method (the call is then recorded as
// not found, and the game sees what a JNI host without it gives).
//
//   host::RecordingHost& h = host::RecordingHost::install();
//   h.setMissing(host::Method::getUniqueID);
//   ... run the game code ...
//   EXPECT_EQ(h.callNames(), (std::vector<std::string>{"isConnected", "showNetworkErrorMessage"}));
//
// It reports no callbacks by itself: a test fires them with the entry points
// of HostCallbacks.h and runs a frame.
#include <array>
#include <string>
#include <vector>

#include "host/api/HostServices.h"

namespace host {

class RecordingHost : public HostServices {
 public:
  struct Call {
    Method method;
    std::string argument;  // sharePhoto's text, else ""
    bool found;            // false: the method was missing
  };

  // Installs a new recording host and returns it (owned by the installation;
  // valid until another host is installed).
  static RecordingHost& install();

  const std::vector<Call>& calls() const { return calls_; }
  // Names of the calls made, found or not, in order; sharePhoto as "sharePhoto(text)".
  std::vector<std::string> callNames() const;
  void clear() { calls_.clear(); }

  void setMissing(Method m, bool missing = true) { missing_[static_cast<int>(m)] = missing; }
  // Answers (defaults: "recording-device", online, ads shown).
  void setUniqueID(const std::string& id) { uniqueId_ = id; }
  void setConnected(bool online) { connected_ = online; }
  void setInterstitialShown(bool shown) { interstitial_ = shown; }
  void setRewardAdShown(bool shown) { reward_ = shown; }

  std::optional<std::string> getUniqueID() override;
  std::optional<bool> isConnected() override;
  bool showExitPop() override { return record(Method::showExitPop); }
  bool showLoadingBar() override { return record(Method::showLoadingBar); }
  bool sharePhoto(const std::string& text) override { return record(Method::sharePhoto, text); }
  bool showNetworkErrorMessage() override { return record(Method::showNetworkErrorMessage); }
  bool checkAPP() override { return record(Method::checkAPP); }
  std::optional<bool> showAdmobInterstitial() override;
  std::optional<bool> showAdmobRewardAd() override;
  bool ShowAdmobBannerAdShow() override { return record(Method::ShowAdmobBannerAdShow); }
  bool HideAdmobBannerAdShow() override { return record(Method::HideAdmobBannerAdShow); }

 private:
  // Records the call; true when the method is there.
  bool record(Method m, const std::string& argument = std::string());
  template <class T>
  std::optional<T> answer(Method m, const T& value) {
    if (!record(m)) return std::nullopt;
    return value;
  }

  std::vector<Call> calls_;
  std::array<bool, kMethodCount> missing_{};
  std::string uniqueId_ = "recording-device";
  bool connected_ = true;
  bool interstitial_ = true;
  bool reward_ = true;
};

}  // namespace host
