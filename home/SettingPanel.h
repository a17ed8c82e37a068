#pragma once
// The settings panel, pushed over the home screen or the play screen; it pops
// itself to return.
//
// For now a plain stand-in that pops on its first frames.
#include "app/ScreenLayer.h"

class SettingPanel : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

 protected:
  bool initContent() override;
  void leaveScreen() override;
};
