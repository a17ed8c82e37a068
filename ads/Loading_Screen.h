#pragma once
// The ad break, pushed over the play screen after every TotalNumberofSpinAfterAd
// spins. It resets the spin counter when it opens and hands back by setting
// LoadingViewVistBool and popping its scene.
//
// For now a plain stand-in: no notice, it hands back on its first frames.
#include "app/ScreenLayer.h"

class Loading_Screen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

 protected:
  bool initContent() override;
  bool handlesBackKey() const override { return false; }
};
