#pragma once
// The transition screen between the home screen and the play screen, both
// ways: the splash artwork with a bar that fills in 1.1 s; after 1.0 s it asks
// for an interstitial (the mediator's time rule decides whether one shows),
// after 1.1 s it opens its destination, which the interstitial, if any,
// covers while it opens. Destination 5 is the play screen, any other the home
// screen (sceneName). No touch acts on it, and the back key does nothing.
#include "app/ScreenLayer.h"

class LoadingScreen : public ScreenLayer {
 public:
  static constexpr float kShowAdDelay = 1.0f;
  static constexpr float kDestinationDelay = 1.1f;

  // Stores `destination` in sceneName and returns the scene.
  static engine::RefPtr<engine::Scene> createScene(int destination);

  // The interstitial request (AdNetwork::showFullAd).
  void showAd();
  // Replaces the running scene with the destination.
  void gotoHome();

 protected:
  bool initContent() override;
  bool handlesBackKey() const override { return false; }
};
