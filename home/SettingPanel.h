#pragma once
// The settings panel, pushed over the home screen or the play screen; it pops
// itself (back button or back key) to return.
//
// Three switches (music, sound effects, quest notices) act at once through the
// application's switch setters, which also store them; five buttons: back,
// more games, share, write to us, rate, which leave through the platform
// bridge. Each tap locks touches for 0.5 s, so two quick taps on a switch
// change it once. Opening the panel applies and stores the three switches
// again.
#include <array>
#include <vector>

#include "app/ScreenLayer.h"
#include "engine/render/Sprite.h"

class SettingPanel : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();

  enum Switch { Music = 0, Sound = 1, Notices = 2 };

  // Applies the three switches (music, notices, sound) and shows their states.
  void ImagesChange();

  // For tests and the state dump.
  engine::Sprite* switchButton(Switch s) const { return SwitchBtn[s].get(); }
  // Buttons 1 (back) to 5 (rate).
  engine::Sprite* button(int index) const { return SettingButton.at(index).get(); }
  engine::Sprite* panel() const { return SettingPenalSprite.get(); }

 protected:
  bool initContent() override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void leaveScreen() override;

 private:
  void toggle(Switch s);
  void press(int index);
  // What button `index` does once its press squash has played.
  void act(int index);

  engine::RefPtr<engine::Sprite> SettingBack;
  engine::RefPtr<engine::Sprite> SettingPenalSprite;
  std::array<engine::RefPtr<engine::Sprite>, 3> SwitchBack;
  std::array<engine::RefPtr<engine::Sprite>, 3> SwitchBtn;
  // Indexed 1 to 5; entry 0 unused.
  std::array<engine::RefPtr<engine::Sprite>, 6> SettingButton;
  bool leaving_ = false;
};
