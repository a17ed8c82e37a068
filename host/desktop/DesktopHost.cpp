/*
 * Answers the game's host calls on a desktop from settings, the device layer, an exit dialog drawn
 * on the overlay, and the ad simulator in ads_. All input passes through a filter on the director:
 * the exit dialog takes it while open, otherwise it is offered to the ads, and what neither takes
 * is left to the game. install() is the way in, because the filter must be attached after the
 * previous host is gone.
 */
#include "host/desktop/DesktopHost.h"

#include <memory>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "host/api/HostCallbacks.h"
#include "host/desktop/DesktopHostSettings.h"

namespace host {

using namespace engine;

DesktopHost& DesktopHost::install(DesktopHostOptions options) {
  auto h = std::make_unique<DesktopHost>(std::move(options));
  // Taken before the pointer is moved away. The object itself stays where it is on the heap, so
  // the reference holds until another host is installed.
  DesktopHost& ref = *h;
  installHost(std::move(h));  // the host before, if any, lets go of the input here
  // Must follow installHost: the destructor of a previous desktop host clears the director's
  // filter and would remove the new one.
  ref.attachInput();
  return ref;
}

DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), deviceId_(options_.deviceIdFile) {}

DesktopHost::~DesktopHost() {
  // The filter's functions capture `this`, so they have to go before the object does.
  Director::getInstance()->setInputFilter({});
  closeExitDialog();
}

void DesktopHost::attachInput() {
  Director::InputFilter f;
  f.touches = [this](TouchPhase phase, const std::vector<Touch>& t) { return takeTouches(phase, t); };
  f.key = [this](KeyCode key, bool pressed) { return takeKey(key, pressed); };
  Director::getInstance()->setInputFilter(std::move(f));
}

std::optional<std::string> DesktopHost::getUniqueID() { return deviceId_.get(); }

std::optional<bool> DesktopHost::isConnected() { return DesktopHostSettings::connected(); }

bool DesktopHost::sharePhoto(const std::string& text) {
  const bool copied = Device::setClipboardText(text);
  log("share: %s%s", text.c_str(), copied ? " (on the clipboard)" : "");
  // Reported at once, since no share sheet stays open here. The call is queued, so the game's
  // handler runs after sharePhoto has returned, whether or not the copy succeeded.
  saveShareCallback();
  return true;
}

bool DesktopHost::showNetworkErrorMessage() {
  Device::messageBox("Please check your internet connection and try again.", "No Internet Connection");
  return true;
}

bool DesktopHost::ShowAdmobBannerAdShow() {
  ads_.showBanner();
  return true;
}

bool DesktopHost::HideAdmobBannerAdShow() {
  ads_.hideBanner();
  return true;
}

bool DesktopHost::showExitPop() {
  // A second request while the dialog is up counts as done and does not stack another one.
  if (exitDialog_) return true;
  const Size s = OverlaySize();
  exitDialog_ = Node::create();
  exitDialog_->setName("ExitDialog");
  // Given 100, against 10 for the ads' root on the same overlay, to match the input order: the
  // dialog comes before the ads.
  Director::getInstance()->getOverlayNode()->addChild(exitDialog_.get(), 100);
  AddBox(exitDialog_.get(), Rect(0, 0, s.width, s.height), Color4B(0, 0, 0, 170));
  const Rect panel(s.width * 0.5f - 290, s.height * 0.5f - 150, 580, 300);
  AddBox(exitDialog_.get(), panel, Color4B(250, 240, 215, 255), 1);
  AddBox(exitDialog_.get(), Rect(panel.getMinX(), panel.getMaxY() - 8, panel.size.width, 8),
         Color4B(200, 40, 60, 255), 2);
  AddText(exitDialog_.get(), "Exit Marigold Reels?", 44, Vec2(panel.getMidX(), panel.getMaxY() - 70),
          Color4B(90, 20, 30, 255), 2);
  AddText(exitDialog_.get(), "Your coins are saved.", 26, Vec2(panel.getMidX(), panel.getMaxY() - 125),
          Color4B(60, 50, 40, 255), 2);
  // The buttons mirror each other about the panel's middle: Yes spans -220 to -30 and No 30 to
  // 220.
  yes_ = AddButton(exitDialog_.get(), "Yes", Rect(panel.getMidX() - 220, panel.getMinY() + 30, 190, 72),
                   Color4B(40, 150, 70, 255));
  no_ = AddButton(exitDialog_.get(), "No", Rect(panel.getMidX() + 30, panel.getMinY() + 30, 190, 72),
                  Color4B(190, 50, 60, 255));
  return true;
}

void DesktopHost::closeExitDialog() {
  if (exitDialog_) exitDialog_->removeFromParent();
  exitDialog_ = nullptr;
  // The button rectangles are reset together with the dialog they belong to.
  yes_ = no_ = OverlayButton();
}

bool DesktopHost::takeTouches(TouchPhase phase, const std::vector<Touch>& touches) {
  // While the dialog is open the ads get no input, though their timers are not stopped here.
  if (!exitDialog_) return ads_.takeTouches(phase, touches);
  if (phase == TouchPhase::Ended && !touches.empty()) {
    const Vec2 p = touches[0].getLocation();
    if (yes_.rect.containsPoint(p)) {
      // Closed before quit runs, so the dialog is gone even if quit returns or is not set.
      closeExitDialog();
      log("desktop host: exit confirmed");
      if (options_.quit) options_.quit();
    } else if (no_.rect.containsPoint(p)) {
      closeExitDialog();
    }
  }
  // Touches outside both buttons are taken too, so nothing behind the dialog reacts to them.
  return true;
}

bool DesktopHost::takeKey(KeyCode key, bool pressed) {
  if (!exitDialog_) return ads_.takeKey(key, pressed);
  // Releasing the back key means No: the dialog closes and quit is not called. Other keys are
  // swallowed.
  if (key == KeyCode::Back && !pressed) closeExitDialog();
  return true;
}

}  // namespace host
