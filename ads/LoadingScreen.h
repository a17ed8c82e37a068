#pragma once
// The transition screen between the home screen and the play screen: it asks
// for an interstitial after 1.0 s and opens its destination after 1.1 s.
// Destination 5 is the play screen, any other the home screen (sceneName).
//
// For now without its artwork and without the interstitial request.
#include "app/ScreenLayer.h"

class LoadingScreen : public ScreenLayer {
 public:
  // Stores `destination` in sceneName and returns the scene.
  static engine::RefPtr<engine::Scene> createScene(int destination);

  void showAd();
  // Replaces the running scene with the destination.
  void gotoHome();

 protected:
  bool initContent() override;
  bool handlesBackKey() const override { return false; }
};
