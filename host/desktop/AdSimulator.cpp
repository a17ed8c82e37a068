/*
 * Plays banner, interstitial and reward video as boxes and labels under one overlay node. A
 * request first asks its FillRate; a banner or a failing video then reports from a one-shot timer,
 * while a filled full-screen ad opens at once. From there tick, takeTouches and takeKey all end in
 * finishInterstitial or finishReward, which clear the screen before they report. showing_ is the
 * shared state: it refuses further full-screen requests and decides whether input is swallowed.
 */
#include "host/desktop/AdSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "host/api/HostCallbacks.h"
#include "host/desktop/DesktopHostSettings.h"

namespace host {

using namespace engine;

namespace {
const Color4B kWhite(255, 255, 255, 255);
const Color4B kGold(255, 196, 40, 255);
const Color4B kInk(30, 32, 44, 255);
}  // namespace

AdSimulator::~AdSimulator() {
  // The banner and the full-screen ad hang below root_, so they leave the overlay with it. Their
  // timers capture `this` and must not outlive the simulator.
  if (root_) root_->removeFromParent();
}

Node* AdSimulator::root() {
  // The overlay is emptied when the director is reset: come back to it then.
  if (!root_) {
    root_ = Node::create();
    root_->setName("AdSimulator");
  }
  if (!root_->getParent()) Director::getInstance()->getOverlayNode()->addChild(root_.get(), 10);
  return root_.get();
}

// --- banner ---

void AdSimulator::showBanner() {
  // Read once and captured below, so the strip drawn and the height reported agree even if the
  // setting changes during the load time.
  const int px = DesktopHostSettings::bannerHeightPx();
  if (banner_) {  // a banner that is up is simply reported again
    resetviewscale(float(px));
    return;
  }
  // Decided at the request, though the outcome is reported only after the load time.
  const bool filled = bannerFill_.next(DesktopHostSettings::bannerFillPercent());
  root()->scheduleOnce(
      [this, filled, px](float) {
        if (!filled) return failedToLoadBanner();
        const Size s = OverlaySize();
        // The setting is in window pixels but the overlay is laid out in design units: 100 px at 2
        // px per unit makes a strip 50 units high. The callback below still gets the pixels.
        const float h = float(px) / PixelsPerDesignUnit();
        banner_ = AddBox(root(), Rect(0, 0, s.width, h), Color4B(24, 26, 40, 255), 0);
        banner_->setName("AdBanner");
        AddBox(banner_.get(), Rect(0, h - 2, s.width, 2), kGold);
        AddBox(banner_.get(), Rect(8, h * 0.2f, h * 0.9f, h * 0.6f), kGold);
        AddText(banner_.get(), "Ad", h * 0.4f, Vec2(8 + h * 0.45f, h * 0.5f), kInk, 2);
        AddText(banner_.get(), "AdMob banner (desktop simulator)", h * 0.42f, Vec2(s.width * 0.5f, h * 0.5f),
                kWhite);
        resetviewscale(float(px));
      },
      "banner.load", DesktopHostSettings::loadSeconds());
}

void AdSimulator::hideBanner() {
  // A banner still loading must be cancelled too, or it would appear after the game has hidden it.
  if (root_) root_->unschedule("banner.load");
  if (banner_) banner_->removeFromParent();
  banner_ = nullptr;
  // Touches held on the banner are forgotten with it, so a stale id cannot swallow touches on the
  // next one.
  bannerTouches_.clear();
}

float AdSimulator::bannerHeight() const { return banner_ ? banner_->getContentSize().height : 0.0f; }

// --- interstitial and reward video ---

bool AdSimulator::showInterstitial() {
  // Tested before the fill rate is asked, so a request refused here does not use up a draw.
  if (showing_ != Showing::None) return false;
  if (!interstitialFill_.next(DesktopHostSettings::interstitialFillPercent())) return false;
  openFullscreen(Showing::Interstitial, DesktopHostSettings::interstitialSeconds());
  return true;
}

bool AdSimulator::showRewardVideo() {
  if (showing_ != Showing::None) return false;
  if (!rewardFill_.next(DesktopHostSettings::rewardFillPercent())) return false;
  // The request still answers true, since the failure is only known later. showing_ stays None, so
  // input goes on reaching the game while the failure is pending.
  if (rewardFail_.next(DesktopHostSettings::rewardFailPercent())) {
    root()->scheduleOnce([](float) { rewardAdFailedCallback(); }, "reward.fail", DesktopHostSettings::loadSeconds());
    return true;
  }
  openFullscreen(Showing::RewardVideo, DesktopHostSettings::rewardSeconds());
  return true;
}

void AdSimulator::openFullscreen(Showing what, float seconds) {
  const Size s = OverlaySize();
  showing_ = what;
  elapsed_ = 0;
  length_ = seconds;
  // No countdown value is negative, so -1 makes the first updateCountdown write the label.
  shownSeconds_ = -1;
  fullscreen_ = Node::create();
  root()->addChild(fullscreen_.get(), 20);
  const bool video = what == Showing::RewardVideo;
  fullscreen_->setName(video ? "AdRewardVideo" : "AdInterstitial");
  AddBox(fullscreen_.get(), Rect(0, 0, s.width, s.height), video ? Color4B(6, 8, 24, 255) : Color4B(0, 0, 0, 235));
  const Rect panel(s.width * 0.5f - 380, s.height * 0.5f - 200, 760, 400);
  AddBox(fullscreen_.get(), panel, video ? Color4B(28, 58, 120, 255) : Color4B(246, 244, 236, 255), 1);
  AddBox(fullscreen_.get(), Rect(panel.getMinX() + 16, panel.getMaxY() - 52, 60, 36), kGold, 2);
  AddText(fullscreen_.get(), "Ad", 24, Vec2(panel.getMinX() + 46, panel.getMaxY() - 34), kInk, 3);
  const Color4B text = video ? kWhite : kInk;
  AddText(fullscreen_.get(), video ? "Reward video" : "Interstitial ad", 52,
          Vec2(panel.getMidX(), panel.getMidY() + 70), text, 3);
  AddText(fullscreen_.get(), "desktop ad simulator", 26, Vec2(panel.getMidX(), panel.getMidY() + 15), text, 3);
  countdown_ = AddText(fullscreen_.get(), "", 30, Vec2(panel.getMidX(), panel.getMinY() + 70), text, 3);
  progress_ = nullptr;
  // An interstitial has no close button; only a video fills this in below.
  close_ = OverlayButton();
  if (video) {
    AddBox(fullscreen_.get(), Rect(panel.getMinX() + 40, panel.getMinY() + 24, panel.size.width - 80, 10),
           Color4B(255, 255, 255, 60), 2);
    // Width of the full bar: 760 - 80 = 680 units. updateCountdown scales it by the share of time
    // elapsed.
    progressWidth_ = panel.size.width - 80;
    progress_ = AddBox(fullscreen_.get(), Rect(panel.getMinX() + 40, panel.getMinY() + 24, 0, 10), kGold, 3);
    close_ = AddButton(fullscreen_.get(), "X", Rect(s.width - 84, s.height - 84, 64, 64), Color4B(90, 90, 110, 255));
  }
  fullscreen_->schedule([this](float dt) { tick(dt); }, "tick");
  // Fills the label now rather than leaving it empty until the first tick.
  updateCountdown();
  volumeOff();
}

void AdSimulator::closeFullscreen() {
  if (fullscreen_) fullscreen_->removeFromParent();
  fullscreen_ = nullptr;
  countdown_ = nullptr;
  progress_ = nullptr;
  close_ = OverlayButton();
  showing_ = Showing::None;
}

void AdSimulator::tick(float dt) {
  // Closing removes the node whose timer is running: it lives until the timer returns.
  RefPtr<Node> keep = fullscreen_;
  elapsed_ += dt;
  // The tolerance absorbs rounding in the summed frame times: a sum of 4.99995 counts as 5
  // seconds, where an exact test would wait one more frame.
  if (elapsed_ + 1e-4f >= length_) {
    if (showing_ == Showing::Interstitial) {
      finishInterstitial();
    } else {
      finishReward(true);
    }
    return;
  }
  updateCountdown();
}

void AdSimulator::finishInterstitial() {
  // Closed before reporting, so showing_ is None again when the game's handlers run and they may
  // request the next ad.
  closeFullscreen();
  whenCloseFullAd();
  volumeOn();
}

void AdSimulator::finishReward(bool watched) {
  // Both outcomes close first and turn the volume back on last; `watched` only selects which
  // result is reported between the two.
  closeFullscreen();
  if (watched) {
    rewardAdSuccessCallback();
  } else {
    rewardAdClose();
  }
  volumeOn();
}

void AdSimulator::updateCountdown() {
  // Rounds up, so 3.2 seconds left shows 4. The small subtraction keeps 3.00005, which is 3 plus
  // rounding error, from showing 4 as well.
  const int left = int(std::ceil(remainingSeconds() - 1e-4f));
  // Resized on every call, unlike the label: 2 of 8 seconds gives 680 * 0.25 = 170 units. A length
  // of 0 gives a full bar instead of a division by zero.
  if (progress_) progress_->setContentSize(Size(progressWidth_ * (length_ > 0 ? elapsed_ / length_ : 1.0f), 10));
  // The text is rebuilt only when the whole second changes.
  if (!countdown_ || left == shownSeconds_) return;
  shownSeconds_ = left;
  char buf[64];
  if (showing_ == Showing::Interstitial) {
    std::snprintf(buf, sizeof buf, "Closes in %d s - click to close", left);
  } else {
    std::snprintf(buf, sizeof buf, "Reward in %d s", left);
  }
  countdown_->setString(buf);
}

float AdSimulator::remainingSeconds() const {
  return showing_ == Showing::None ? 0.0f : std::max(0.0f, length_ - elapsed_);
}

// --- input ---

bool AdSimulator::takeTouches(TouchPhase phase, const std::vector<Touch>& touches) {
  if (showing_ != Showing::None) {
    // Acts on the release, and only the first touch counts. An interstitial closes wherever that
    // is, a video only on its button; other touches are swallowed without effect.
    if (phase == TouchPhase::Ended && !touches.empty()) {
      if (showing_ == Showing::Interstitial) {
        finishInterstitial();
      } else if (close_.rect.containsPoint(touches[0].getLocation())) {
        finishReward(false);
      }
    }
    return true;
  }
  if (!banner_ || touches.empty()) return false;
  const int id = touches[0].getId();
  // The banner starts at y = 0, so its height is the upper limit. The id is remembered: a touch
  // that began on the banner stays with it when dragged off, and one that began above it stays
  // with the game.
  if (phase == TouchPhase::Began && touches[0].getLocation().y <= bannerHeight()) bannerTouches_.insert(id);
  if (!bannerTouches_.count(id)) return false;
  // The id is dropped with the last event of the touch, but that event is still taken, so the game
  // never sees an end without a beginning.
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) bannerTouches_.erase(id);
  return true;
}

bool AdSimulator::takeKey(KeyCode key, bool pressed) {
  if (showing_ == Showing::None) return false;
  // The release closes the ad; the press is swallowed as well, so neither half of the key stroke
  // reaches the game.
  if (key == KeyCode::Back && !pressed) {
    if (showing_ == Showing::Interstitial) {
      finishInterstitial();
    } else {
      finishReward(false);
    }
  }
  return true;
}

}  // namespace host
