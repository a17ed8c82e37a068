#pragma once
// The host of the desktop runner: every service of the phone's host activity,
// made for a desktop.
//
//   getUniqueID               a stable id kept in the user's data folder (DeviceId.h)
//   isConnected               true; the setting desktop.connected = 0 says false
//   showExitPop               a Yes/No dialog over the game; Yes quits the runner
//   showLoadingBar, checkAPP  nothing to do
//   sharePhoto                the text on the clipboard and in the log; then
//                             saveShareCallback, as a share sheet that closed
//   showNetworkErrorMessage   a message box
//   the AdMob calls           the ad simulator (AdSimulator.h)
//
// The dialog and the ads are drawn on the director's overlay and take the
// input first (Director::setInputFilter) while they are up: the exit dialog
// over everything; its Yes/No buttons or the back key (No) answer it.
//
// Game thread only. install() puts a new desktop host in place and hooks its
// input; it stays until another host is installed.
#include <functional>
#include <string>

#include "host/api/HostServices.h"
#include "host/desktop/AdSimulator.h"
#include "host/desktop/DeviceId.h"

namespace host {

struct DesktopHostOptions {
  // Where the device id is kept ("" = nowhere: a new id every run).
  std::string deviceIdFile;
  // Called when the player confirms the exit dialog (the runner stops).
  std::function<void()> quit;
};

class DesktopHost : public HostServices {
 public:
  static DesktopHost& install(DesktopHostOptions options);
  explicit DesktopHost(DesktopHostOptions options);
  ~DesktopHost() override;

  std::optional<std::string> getUniqueID() override;
  std::optional<bool> isConnected() override;
  bool showExitPop() override;
  bool showLoadingBar() override { return true; }
  bool sharePhoto(const std::string& text) override;
  bool showNetworkErrorMessage() override;
  bool checkAPP() override { return true; }
  std::optional<bool> showAdmobInterstitial() override { return ads_.showInterstitial(); }
  std::optional<bool> showAdmobRewardAd() override { return ads_.showRewardVideo(); }
  bool ShowAdmobBannerAdShow() override;
  bool HideAdmobBannerAdShow() override;

  AdSimulator& ads() { return ads_; }
  bool exitDialogShown() const { return exitDialog_ != nullptr; }
  // The exit dialog's buttons (design units), while it is up.
  engine::Rect exitYesButton() const { return yes_.rect; }
  engine::Rect exitNoButton() const { return no_.rect; }

 private:
  void attachInput();
  bool takeTouches(engine::TouchPhase phase, const std::vector<engine::Touch>& touches);
  bool takeKey(engine::KeyCode key, bool pressed);
  void closeExitDialog();

  DesktopHostOptions options_;
  DeviceId deviceId_;
  AdSimulator ads_;
  engine::RefPtr<engine::Node> exitDialog_;
  OverlayButton yes_, no_;
};

}  // namespace host
