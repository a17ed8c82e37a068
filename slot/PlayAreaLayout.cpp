// The play screen's layout: the top bar with the level bar and the coin
// counter, the control bar with the bet, spin and automatic buttons, the
// machine with its reel window and payline badges, and the hidden double-up
// button. Places are design points spread over the visible area; panels keep
// their own units.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "slot/PlayArea.h"
#include "slot/rules/Levels.h"

using namespace engine;

namespace {

// Builds the node tree of the play screen and keeps handles to the parts that other methods later
// update, such as the labels, the level bar and the spin button. Nodes placed straight on the
// screen go through DesignPoint, while children of a panel use that panel's own coordinates and
// inherit its scale. Saved progress, coins and bet are read while building, so the first picture
// is already correct. The setters at the end only redraw; they change no game value.
constexpr char kFont[] = "Gloria.ttf";

// The position is in the parent's coordinates: pass a DesignPoint result for children of the
// screen and plain units for children of a panel. The picture is loaded by file name, so sprites
// made from a sprite frame are set up by hand instead.
RefPtr<Sprite> placed(Node* parent, const char* file, Vec2 at, int z = 2) {
  auto s = Sprite::create(file);
  s->setPosition(at);
  parent->addChild(s.get(), z);
  return s;
}

// Hands the same sprite back, so a node that needs no member can be placed, named and scaled in
// one expression.
RefPtr<Sprite> named(RefPtr<Sprite> s, const std::string& name) {
  s->setName(name);
  return s;
}

RefPtr<Label> label(Node* parent, const std::string& text, float size, Vec2 at, Color4B colour) {
  auto l = Label::createWithTTF(text, kFont, size);
  l->setTextColor(colour);
  l->setPosition(at);
  parent->addChild(l.get(), 2);
  return l;
}

std::string digits(long long v) {
  // Room enough for any 64-bit number: at most 19 digits, a sign and the terminator.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return buf;
}

const Color4B kWhite(255, 255, 255, 255);

}  // namespace

// Stretches each axis on its own against a 1136 x 640 reference, swapped to 640 x 1136 when the
// screen is taller than wide. A 1704 x 640 screen gives 1.5 across and 1 down. A size of 0 falls
// back to the reference and so to a scale of 1.
void PlayArea::setPerAxisScale(Node* n) {
  const bool wide = screenSize.width >= screenSize.height;
  const float w = wide ? 1136.f : 640.f, h = wide ? 640.f : 1136.f;
  const float sw = screenSize.width > 0 ? screenSize.width : w;
  const float sh = screenSize.height > 0 ? screenSize.height : h;
  n->setScale(sw / w, sh / h);
}

void PlayArea::setCoverScale(Node* n) {
  // The spread of the design-point mapping, per axis: 1 on a 1136 x 640 view,
  // wider on a wider one (the backdrop and the bars must reach its edges).
  const Vec2 spread = DesignPoint(1, 1);
  // Must come first: it sets the scale outright, and the next line multiplies the spread into it.
  // In the other order the spread would be overwritten.
  setPerAxisScale(n);
  n->setScale(n->getScaleX() * spread.x, n->getScaleY() * spread.y);
}

void PlayArea::buildTopBar() {
  const float scale = ScreenScale();
  auto background = named(placed(this, "Spin_BackGround.png", DesignPoint(568, 320), 0), "Background");
  setCoverScale(background);
  // Multiplies into the cover scale just set, so it has to follow setCoverScale.
  background->setScale(background->getScaleX() * SpriteScale, background->getScaleY() * SpriteScale);
  setCoverScale(named(placed(this, "MainPenal.png", DesignPoint(568, 605)), "TopBar").get());

  BackBtn = placed(this, "PlayBackBtn.png", DesignPoint(66, 600));
  BackBtn->setName("BackBtn");
  BackBtn->setScale(scale);
  for (float x : {135.f, 445.f, 775.f, 1045.f})
    setPerAxisScale(named(placed(this, "MainPenalSingleLine.png", DesignPoint(x, 600)), "TopSeparator").get());

  ProgressBack = placed(this, "Progress_BackSprite.png", DesignPoint(305, 600));
  ProgressBack->setName("ProgressBack");
  ProgressBack->setScale(SpriteScale * scale);
  // The unscaled size is the right one here: the bar and its label are children, and the parent's
  // scale reaches them anyway.
  const Size back = ProgressBack->getContentSize();
  LevelProgressBar = ProgressTimer::create(Sprite::create("Progress_UpSprite.png"));
  LevelProgressBar->setName("LevelProgressBar");
  LevelProgressBar->setType(ProgressTimer::Type::Bar);
  // The midpoint on the left edge and a change rate along x alone make the bar fill from left to
  // right at full height.
  LevelProgressBar->setMidpoint(Vec2(0, 0.5f));
  LevelProgressBar->setBarChangeRate(Vec2(1, 0));
  LevelProgressBar->setPosition(Vec2(back.width / 2, back.height / 2));
  // Uses the same ProgressPercent call as SpinStarAnimation, so the bar continues from this value
  // when the first spin animates it.
  LevelProgressBar->setPercentage(slot::ProgressPercent(GameLevelPrgcaclulation, GameLevelPrgTotal));
  ProgressBack->addChild(LevelProgressBar.get(), 1);
  LevelPercentText = slot::PercentText(GameLevelPrgcaclulation, GameLevelPrgTotal);
  LevelPercentLabel = label(ProgressBack, LevelPercentText, 38, Vec2(back.width / 2, back.height / 2), kWhite);
  LevelPercentLabel->setName("LevelPercentLabel");
  auto star = Sprite::createWithSpriteFrameName("Progress_Star_Animation_1.png");
  star->setName("LevelStar");
  star->setPosition(Vec2(3, 23));
  setPerAxisScale(star.get());
  // Eleven frames of 0.1 s make a loop of 1.1 s.
  star->runAction(RepeatForever::create(
      Animate::create(createFrameAnimation("Progress_Star_Animation_%d.png", 1, 11, 0.1f))));
  ProgressBack->addChild(star.get(), 2);
  // A child of the star, so the number keeps its place on it. SpinStarAnimation changes the text a
  // second after a level-up.
  LevelNumberLabel = label(star, digits(GameLevel), 38, Vec2(30, 30), Color4B(255, 0, 0, 255));
  LevelNumberLabel->setName("LevelNumberLabel");

  auto coinPanel = named(placed(this, "DollerPenal.png", DesignPoint(620, 600)), "CoinPanel");
  coinPanel->setScale(SpriteScale * scale);
  auto dollar = Sprite::createWithSpriteFrameName("Doller_Animation_1.png");
  dollar->setName("CoinAnimation");
  dollar->setPosition(Vec2(5, 30));
  dollar->runAction(RepeatForever::create(
      Animate::create(createFrameAnimation("Doller_Animation_%d.png", 1, 18, 0.1f))));
  coinPanel->addChild(dollar.get(), 2);
  TotalCoinLabel = label(coinPanel, digits(TotalCoin), 38, Vec2(124, 25), kWhite);
  TotalCoinLabel->setName("TotalCoinLabel");

  BoosterBtn = Sprite::createWithSpriteFrameName("PlayBoosterBtn_1.png");
  BoosterBtn->setName("BoosterBtn");
  BoosterBtn->setPosition(DesignPoint(910, 600));
  BoosterBtn->setScale(scale);
  BoosterBtn->runAction(RepeatForever::create(
      Animate::create(createFrameAnimation("PlayBoosterBtn_%d.png", 1, 29, 0.1f))));
  addChild(BoosterBtn.get(), 2);

  SettingBtn = placed(this, "SettingBtn.png", DesignPoint(1095, 600));
  SettingBtn->setName("SettingBtn");
  SettingBtn->setScale(scale);
}

void PlayArea::buildControlBar() {
  const float scale = ScreenScale();
  // At z 0 the bar lies under the buttons, which placed() adds at 2 by default.
  setCoverScale(named(placed(this, "PlayDownPanle.png", DesignPoint(568, 50), 0), "ControlBar").get());

  auto betPanel = named(placed(this, "BetpanleBack.png", DesignPoint(135, 50)), "BetPanel");
  setPerAxisScale(betPanel);
  // Both bet buttons sit in the panel's units and take over its per-axis stretch.
  BetMinusBtn = placed(betPanel, "BetpanleMinus.png", Vec2(23, 45));
  BetMinusBtn->setName("BetMinusBtn");
  BetPlusBtn = placed(betPanel, "BetpanlePlush.png", Vec2(190, 45));
  BetPlusBtn->setName("BetPlusBtn");
  BetLabel = label(betPanel, digits(currentBet()), 38, Vec2(105, 30), kWhite);
  BetLabel->setName("BetLabel");

  for (float x : {265.f, 375.f, 740.f, 848.f})
    setPerAxisScale(named(placed(this, "MainPenalSingleLine.png", DesignPoint(x, 50)), "ControlSeparator").get());

  HelpBtn = placed(this, "PlayInformationBtn.png", DesignPoint(320, 45));
  HelpBtn->setName("HelpBtn");
  TurboBtn = placed(this, "Play_Booster_Round.png", DesignPoint(425, 45));
  TurboBtn->setName("TurboBtn");
  TurboBtn->setTag(0);

  SpinBtn = placed(this, "Spin_Round_Btn_1.png", DesignPoint(568, 65));
  SpinBtn->setName("SpinBtn");
  SpinBtn->setScale(0.85f * scale);
  const Size spin = SpinBtn->getContentSize();
  BoosterUseIcon = placed(SpinBtn, "PlayUseBoosterImages_1.png", Vec2(70, 15));
  BoosterUseIcon->setName("BoosterUseIcon");
  // Stays hidden until a booster is engaged; engageBooster then swaps in the picture of that
  // booster.
  BoosterUseIcon->setVisible(false);
  // At z -1 the round picture is drawn behind SpinBtn, its parent, while the ring added at z 3
  // lies in front. The picture swaps in setSpinPicture go to this node, not to SpinBtn.
  SpinRoundBtn = placed(SpinBtn, "Spin_Round_Btn_3.png", Vec2(spin.width / 2, spin.height / 2), -1);
  SpinRoundBtn->setName("SpinRoundBtn");
  SpinRoundBtn->setTag(0);
  SpinCountLabel = label(SpinRoundBtn, "10", 60, Vec2(74, 45), kWhite);
  SpinCountLabel->setName("SpinCountLabel");
  // The count and the mode text start hidden; FreeSpinMethod hides them again once the free spins
  // run out.
  SpinCountLabel->setVisible(false);
  SpinModeLabel = label(SpinRoundBtn, "Free", 50, Vec2(74, 84), kWhite);
  SpinModeLabel->setName("SpinModeLabel");
  SpinModeLabel->setVisible(false);
  named(placed(SpinBtn, "Spin_Round_Btn_2.png", Vec2(spin.width / 2, spin.height / 2), 3), "SpinRing");

  AutoBtn = placed(this, "Play_Auto_Round.png", DesignPoint(690, 45));
  AutoBtn->setName("AutoBtn");
  // Tag 0 here and on SpinRoundBtn is the condition under which the payout code brings the idle
  // spin picture back.
  AutoBtn->setTag(0);
  MaxBetBtn = placed(this, "PlayMaxBetBtn.png", DesignPoint(795, 50));
  MaxBetBtn->setName("MaxBetBtn");
  auto winPanel = named(placed(this, "Win_Prize_Penal.png", DesignPoint(1000, 50)), "WinPanel");
  WinLabel = label(winPanel, "0", 38, Vec2(135, 30), kWhite);
  WinLabel->setName("WinLabel");
}

void PlayArea::buildReelWindow() {
  const float scale = ScreenScale();
  CenterBack = placed(this, "CenterPanleBack.png", DesignPoint(568, 320), 0);
  CenterBack->setName("CenterBack");
  CenterBack->setScale(scale);
  const Size centre = CenterBack->getContentSize();
  reelList_ = ListView::create();
  reelList_->setName("ReelList");
  reelList_->setContentSize(Size(801, 450));
  reelList_->setDirection(ScrollView::Direction::Vertical);
  // The list serves as a fixed window for the reels: with touch and bounce off, the player cannot
  // drag them.
  reelList_->setTouchEnabled(false);
  reelList_->setBounceEnabled(false);
  reelList_->setAnchorPoint(Vec2(0.5f, 0.5f));
  reelList_->setPosition(Vec2(centre.width / 2, centre.height / 2));
  reelContainer_ = Node::create();
  reelContainer_->setName("ReelContainer");
  reelContainer_->setContentSize(Size(801, 450));
  reelList_->pushBackCustomItem(reelContainer_.get());
  CenterBack->addChild(reelList_.get(), 1);

  // Needs reelContainer_, because buildStrip hangs the reels in it.
  SpinCreate();

  // Same z as CenterBack but added later, so the frame is drawn over the reel window.
  auto frame = named(placed(this, "CenterPanleUp.png", DesignPoint(568, 320), 0), "MachineFrame");
  frame->setScale(scale);
  // The payline badges: the number of each payline, tinted with its colour.
  const float ys[9] = {455, 410, 365, 309, 264, 219, 164, 119, 74};
  const int left[9] = {4, 2, 8, 6, 1, 7, 9, 3, 5};
  const int right[9] = {4, 2, 9, 6, 1, 7, 8, 3, 5};
  for (int column = 0; column < 2; ++column) {
    for (int k = 0; k < 9; ++k) {
      const int line = column == 0 ? left[k] : right[k];
      // Positions are in the frame's units; -43 lies to the left of its origin.
      auto badge = placed(frame, "PlayNumberPanle.png", Vec2(column == 0 ? -43.f : 892.f, ys[k]));
      badge->setName(std::string(column == 0 ? "LeftBadge" : "RightBadge") + digits(line));
      badge->setScale(scale);
      const Size b = badge->getContentSize();
      const resources::Rgb c = resources::lineColour(line);
      label(badge, digits(line), 38, Vec2(b.width / 2, b.height / 2), Color4B(c.r, c.g, c.b, 255));
    }
  }
}

void PlayArea::buildDoubleButton() {
  DoubleBtn = Sprite::create("Double_Up_BtnAnimation_1.png");
  DoubleBtn->setName("DoubleBtn");
  DoubleBtn->setPosition(DesignPoint(1045, 145));
  DoubleBtn->setScale(0.5f * ScreenScale());
  // Shown by LineScoreCalculate after a win and on the return from the bonus game; hidden again
  // when a double-up is lost.
  DoubleBtn->setVisible(false);
  DoubleBtn->runAction(RepeatForever::create(
      Animate::create(createFileAnimation("Double_Up_BtnAnimation_%d.png", 1, 3, 0.2f))));
  addChild(DoubleBtn.get(), 500);
}

// Has to be called after TotalCoin changes; creditCoins alone does not touch the label.
void PlayArea::showCoins() { TotalCoinLabel->setString(digits(TotalCoin)); }

void PlayArea::showBet() { BetLabel->setString(digits(currentBet())); }

void PlayArea::setSpinPicture(const char* file) { SpinRoundBtn->setTexture(file); }
