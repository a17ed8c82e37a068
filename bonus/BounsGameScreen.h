#pragma once
// The lucky-card bonus game, pushed over the play screen with its stake in
// DoubleWInPrize. It pops itself and leaves the prize in DoubleWInPrize with
// BounusGameBool set, which the play screen's update settles.
//
// For now a plain stand-in: it returns the stake unchanged 0.3 s after it opens.
#include "app/ScreenLayer.h"

class BounsGameScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

 protected:
  bool initContent() override;
  void leaveScreen() override;
};
