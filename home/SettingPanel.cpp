#include "home/SettingPanel.h"

#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "bridge/CommanBridge.h"
#include "bridge/LinkSettings.h"
#include "bridge/Links.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "home/HomeNodes.h"

using namespace engine;

namespace {

// Places in the panel's coordinates: the switches in the order music, sound,
// notices, and buttons 3 to 5 in a row. Buttons 1 and 2 follow the display
// (SettingButtonPlace).
constexpr float kSwitchX = 865;
constexpr float kSwitchY[3] = {495, 415, 325};
constexpr float kRowButtonX[6] = {0, 0, 0, 320, 550, 780};
constexpr float kRowButtonY = 210;

// Button 1 keeps its distance from the bottom of the screen and button 2 from
// the top right: on a taller screen (GameLayerPositionY > 0) they move out by
// that offset, and button 2 moves right on a long screen.
Vec2 SettingButtonPlace(int index) {
  if (index == 1) return Vec2(568, 70 - GameLayerPositionY);
  if (index == 2) return Vec2(1075 + 2 * LongdeviceScaleXDiff, 590 + GameLayerPositionY);
  return Vec2(kRowButtonX[index], kRowButtonY);
}

bool* SwitchFlag(SettingPanel::Switch s) {
  switch (s) {
    case SettingPanel::Music: return &isMusicOn;
    case SettingPanel::Sound: return &isSoundOn;
    case SettingPanel::Notices: return &NoticeBool;
  }
  return &NoticeBool;
}

void PlayClick() { AudioEngine::getInstance().playEffect("Button_Click.mp3"); }

}  // namespace

engine::RefPtr<engine::Scene> SettingPanel::createScene() { return createSceneWith<SettingPanel>(); }

bool SettingPanel::initContent() {
  auto sprite = [](const std::string& image, Node* parent, const Vec2& at) {
    auto s = Sprite::create(image);
    s->setPosition(at);
    parent->addChild(s.get(), 2);
    return s;
  };
  // The full-screen pictures are drawn for the design box; they grow to
  // cover a taller or wider screen as the colour layers do.
  SettingBack = sprite("SP_Bg.png", this, DesignPoint(568, 320));
  SettingBack->setLocalZOrder(0);
  SettingBack->setScale(BackgroundScale);
  sprite("SettingPenalUp1.png", this, DesignPoint(568, 320))->setScale(BackgroundScale);
  sprite("SettingPenalUp.png", this, Vec2(DesignPoint(568, 590).x - LongdeviceScaleXDiff, DesignPoint(568, 590).y));
  SettingPenalSprite =
      sprite("SettingPenal.png", this, Vec2(DesignPoint(568, 320).x - LongdeviceScaleXDiff, DesignPoint(568, 320).y));

  Node* panel = SettingPenalSprite.get();
  for (int s = 0; s < 3; ++s) {
    SwitchBack[s] = sprite("ButtonBackPart.png", panel, Vec2(kSwitchX, kSwitchY[s]));
    SwitchBtn[s] = sprite("SettingBtnOn.png", panel, Vec2(kSwitchX, kSwitchY[s]));
  }
  for (int i = 1; i <= 5; ++i) {
    SettingButton[i] = sprite("SettingBtn_" + std::to_string(i) + ".png", panel, SettingButtonPlace(i));
  }

  ImagesChange();
  return true;
}

void SettingPanel::ImagesChange() {
  AppDelegate::setMusicStatus(isMusicOn);
  AppDelegate::setNoticeStatus(NoticeBool ? 1.0f : 0.0f);
  AppDelegate::setSoundStatus(isSoundOn);
  for (int s = 0; s < 3; ++s) {
    SwitchBtn[s]->setTexture(*SwitchFlag(static_cast<Switch>(s)) ? "SettingBtnOn.png" : "SettingBtnOff.png");
  }
}

void SettingPanel::onTouchesBegan(const std::vector<Touch>& touches) {
  if (touches.empty() || leaving_) return;
  const Touch& touch = touches.back();
  for (int s = 0; s < 3; ++s) {
    if (isHit(SwitchBtn[s].get(), touch)) toggle(static_cast<Switch>(s));
  }
  for (int i = 1; i <= 5; ++i) {
    if (isHit(SettingButton[i].get(), touch)) press(i);
  }
}

void SettingPanel::toggle(Switch s) {
  PlayClick();
  const float S = ScreenScale();
  SwitchBtn[s]->runAction(home::PressSquash(0.9f * S, S, nullptr));
  setToucheOff(0.5f);
  bool* flag = SwitchFlag(s);
  *flag = !*flag;
  ImagesChange();
}

void SettingPanel::press(int index) {
  PlayClick();
  setToucheOff(0.5f);
  const float S = ScreenScale();
  SettingButton[index]->runAction(home::PressSquash(0.9f * S, S, [this, index] { act(index); }));
}

void SettingPanel::act(int index) {
  switch (index) {
    case 1:
      leaveScreen();
      break;
    case 2:
      CommanBridge::showMoreApps();
      break;
    case 3: {
      // The share text is the link to the game's store page; without a usable
      // store address there is nothing to share, and no empty sheet opens.
      const std::string link = GamePageLink(LinkSettings::storeHost());
      if (link.empty()) {
        logOnce("settings.share", "settings: nothing to share: the store address setting is not usable");
      } else {
        CommanBridge::openShareSheet(link.c_str());
      }
      break;
    }
    case 4:
      CommanBridge::contactUs();
      break;
    case 5:
      CommanBridge::giveRate();
      break;
  }
}

void SettingPanel::leaveScreen() {
  // The back button's squash and the back key can both ask to leave: the
  // panel pops its own scene once, never the screen below it.
  if (leaving_) return;
  leaving_ = true;
  Director::getInstance()->popScene();
}
