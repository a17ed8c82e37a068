// The panels the play screen opens over itself without a game step behind
// them: the help panel, the out-of-coins popup and the booster panel's look.
//
// For now plain versions: the help panel shows its first page and closes; the
// swipeable pages, dots and captions come with the layout work.
#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "slot/PlayArea.h"
#include "slot/rules/SpinCycle.h"

using namespace engine;

namespace {

RefPtr<Sprite> child(Node* parent, const char* file, Vec2 at, int z = 1) {
  auto s = Sprite::create(file);
  s->setPosition(at);
  parent->addChild(s.get(), z);
  return s;
}

RefPtr<Layer> popupLayer(const char* name) {
  auto layer = Layer::create();
  layer->setName(name);
  layer->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  return layer;
}

const Vec2 kBoosterPlace[5] = {{0, 0}, {235, 350}, {445, 350}, {655, 350}, {865, 350}};

}  // namespace

// --- booster panel ---

void PlayArea::buildBoosterPanel() {
  if (BoosterPanel) BoosterPanel->removeFromParentAndCleanup(true);
  BoosterPanel = popupLayer("BoosterPanel");
  child(BoosterPanel, "Boost_Panle.png", Vec2(568, 335), 0);
  for (int k = 1; k <= 4; ++k) {
    BoosterBox[k] = child(BoosterPanel, ("BoostBox_" + std::to_string(k) + ".png").c_str(), kBoosterPlace[k]);
    BoosterCountLabel[k] = Label::createWithTTF(std::to_string(BoosterTotal[k]), "Gloria.ttf", 45);
    BoosterCountLabel[k]->setPosition(Vec2(85, 75));
    BoosterBox[k]->addChild(BoosterCountLabel[k].get(), 1);
    BoosterUseBtn[k] = Sprite::createWithSpriteFrameName("Booster_Use_Btn_Animation_1.png");
    BoosterUseBtn[k]->setName("BoosterUseBtn" + std::to_string(k));
    BoosterUseBtn[k]->setPosition(kBoosterPlace[k]);
    BoosterUseBtn[k]->setTag(0);
    BoosterPanel->addChild(BoosterUseBtn[k].get(), 2);
  }
  const int engaged = UseBoosterInt >= 1 && UseBoosterInt <= 4 ? UseBoosterInt : 1;
  BoosterMarker = child(BoosterPanel, "CornerPanleWithArrow.png", kBoosterPlace[engaged], 3);
  child(BoosterPanel, "BoostBox_Down_text.png", Vec2(562, 134));
  static const char* kInfo[5] = {"x2", "x2", "x3", "x5", "x10"};
  BoosterInfoLabel = Label::createWithTTF(kInfo[engaged], "Gloria.ttf", 45);
  BoosterInfoLabel->setPosition(Vec2(935, 135));
  BoosterPanel->addChild(BoosterInfoLabel.get(), 1);
  BoosterCloseBtn = child(BoosterPanel, "Popup_Close.png", Vec2(1010, 570), 4);
  BoosterCloseBtn->setName("BoosterCloseBtn");
  openPopup(BoosterPanel, 501);
}

void PlayArea::setBoosterButtonAnimation(int kind, bool cancel) {
  Sprite* button = BoosterUseBtn[kind];
  if (!button) return;
  const char* pattern = cancel ? "Booster_Cancle_Btn_Animation_%d.png" : "Booster_Use_Btn_Animation_%d.png";
  button->stopAllActions();
  button->setTag(cancel ? 10 : 0);
  button->runAction(RepeatForever::create(Sequence::create(
      Animate::create(createFrameAnimation(pattern, 1, 16, 0.1f)), DelayTime::create(1.0f))));
}

void PlayArea::moveBoosterMarker(int kind) {
  if (BoosterMarker) BoosterMarker->setPosition(kBoosterPlace[kind]);
}

// --- help panel ---

void PlayArea::HelpTabalCreate() {
  isHelpPenal = true;
  if (HelpLayer) HelpLayer->removeFromParentAndCleanup(true);
  HelpLayer = popupLayer("HelpLayer");
  child(HelpLayer, "Help_Popup_Animation_Penal_1.png", Vec2(568, 335), 0);
  HelpCloseBtn = child(HelpLayer, "Popup_Close.png", Vec2(1010, 570), 3);
  HelpCloseBtn->setName("HelpCloseBtn");
  HelpBack = child(HelpLayer, "HelpBackPenal1.png", Vec2(572, 327));
  HelpBack->setScale(ScreenScale());
  const Size back = HelpBack->getContentSize();
  child(HelpBack, "HelpScreenAnimation_0_1.png", Vec2(back.width / 2, back.height / 2));
  child(HelpLayer, "HelpBtnText_0.png", Vec2(571, 593), 2);
  openPopup(HelpLayer, 501);
  if (colorLayer_) colorLayer_->setLocalZOrder(501);
}

bool PlayArea::tapsCloseButton(Sprite* close, const Touch& t) {
  if (!isHit(close, t)) return false;
  setToucheOff(0.5f);
  playTapSound();
  pressButton(close, 1.0f, Press::Normal, nullptr);
  return true;
}

void PlayArea::tapHelpPanel(const Touch& t) {
  if (tapsCloseButton(HelpCloseBtn, t)) closeHelpPanel(0.6f);
}

void PlayArea::closeHelpPanel(float layerDelay) {
  isHelpPenal = false;
  closePopup(HelpLayer, 0.2f, layerDelay);
}

void PlayArea::onTouchesMoved(const std::vector<Touch>&) {
  // The help pages are swiped here once the panel has them.
}

void PlayArea::onTouchesEnded(const std::vector<Touch>&) {}

// --- out of coins ---

void PlayArea::OutofCoinPopCreate() {
  isOutofCoinPop = true;
  if (OutofCoinLayer) OutofCoinLayer->removeFromParentAndCleanup(true);
  OutofCoinLayer = popupLayer("OutofCoinLayer");
  child(OutofCoinLayer, "OutOffCoinPenal.png", Vec2(568, 335), 0);
  auto text = Label::createWithTTF("Not enough coins for This Spin", "Gloria.ttf", 70);
  text->setPosition(Vec2(568, 360));
  OutofCoinLayer->addChild(text.get(), 1);
  OutofCoinCloseBtn = child(OutofCoinLayer, "Popup_Close.png", Vec2(1005, 580), 2);
  OutofCoinCloseBtn->setName("OutofCoinCloseBtn");
  openPopup(OutofCoinLayer, 501);
}

void PlayArea::tapOutOfCoinPopup(const Touch& t) {
  if (tapsCloseButton(OutofCoinCloseBtn, t)) closeOutOfCoinPopup(0.6f);
}

void PlayArea::closeOutOfCoinPopup(float layerDelay) {
  isOutofCoinPop = false;
  closePopup(OutofCoinLayer, 0.2f, layerDelay);
  // Automatic spins are off and the machine is at rest again; the fast mode
  // goes with them, so the next spin runs at the normal speed.
  AutoBtn->setTexture("Play_Auto_Round.png");
  hideSpinCounter();
  setSpinPicture("Spin_Round_Btn_3.png");
  AutoBtn->setTag(0);
  TurboBtn->setTexture("Play_Booster_Round.png");
  TurboBtn->setTag(0);
  ReelSpeed = slot::kNormalReelSpeed;
  TapOnAllBtn();
}
