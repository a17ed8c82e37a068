#pragma once
// The double-up card game, pushed over the play screen with the win to gamble
// in DoubleWInPrize. It pops itself and leaves what remains in DoubleWInPrize
// with DoubleGameBool set, which the play screen's update settles.
//
// For now a plain stand-in: it collects the amount unchanged 0.3 s after it opens.
#include "app/ScreenLayer.h"

class DoubleScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

 protected:
  bool initContent() override;
  void leaveScreen() override;
};
