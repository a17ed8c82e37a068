// The home screen's top bar, its three panels with their animations, the
// sparks around the play panel and the decorative wheel of panel 1.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/platform/Random.h"
#include "home/HomeNodes.h"
#include "home/MainScreen.h"
#include "home/rules/HomeTouch.h"
#include "home/rules/TopBar.h"

using namespace engine;
using namespace home;


// Order matters inside: refreshLevelBar and showTotals write to their labels at once, so each is
// called only after its labels have been created.
void MainScreen::buildTopBar() {
  const float S = ScreenScale();
  // The backdrop covers the whole visible area (a long or tall window too).
  auto backdrop = AddSprite(this, "SP_Bg.png", DesignPoint(568, 320));
  backdrop->setScale(BackgroundScale * S);

  // The bar spans the visible width, as the separators on it spread with it.
  AddSprite(this, "MainPenal.png", DesignPoint(568, 605), 2)->setScaleX(ViewResolutionSize.width / 1136.0f * S);
  for (float x : {135.0f, 445.0f, 715.0f, 1045.0f}) AddSprite(this, "MainPenalSingleLine.png", DesignPoint(x, 600), 2);

  auto levelBack = AddSprite(this, "Progress_BackSprite.png", DesignPoint(305, 600), 2);
  levelBack->setScale(SpriteScale * S);
  LevelProgressBar = ProgressTimer::create(Sprite::create("Progress_UpSprite.png"));
  LevelProgressBar->setType(ProgressTimer::Type::Bar);
  // Midpoint x 0 with a change rate along x only makes the bar grow from its left edge to the
  // right at full height.
  LevelProgressBar->setMidpoint(Vec2(0, 0.5f));
  LevelProgressBar->setBarChangeRate(Vec2(1, 0));
  LevelProgressBar->setPosition(CentreOf(levelBack.get()));
  levelBack->addChild(LevelProgressBar);
  LevelPercentLabel = AddLabel(levelBack.get(), "", 38, kWhite, CentreOf(levelBack.get()));
  LevelStar = AddSprite(levelBack.get(), "Progress_Star_Animation_1.png", Vec2(3, 23));
  LevelStar->runAction(LoopAfterOneSecond("Progress_Star_Animation_%d.png", 11));
  LevelNumberLabel = AddLabel(LevelStar.get(), "", 38, kRed, Vec2(30, 30));
  refreshLevelBar();

  auto gems = AddSprite(this, "GemsPanle.png", DesignPoint(580, 600), 2);
  gems->setScale(SpriteScale * S);
  AddSprite(gems.get(), "Gems_Animation_1.png", Vec2(5, 30))
      ->runAction(LoopAfterOneSecond("Gems_Animation_%d.png", 19));
  TotalGemsLabel = AddLabel(gems.get(), "", 38, kWhite, Vec2(102, 30));

  auto coins = AddSprite(this, "DollerPenal.png", DesignPoint(890, 600), 2);
  coins->setScale(SpriteScale * S);
  AddSprite(coins.get(), "Doller_Animation_1.png", Vec2(5, 30))
      ->runAction(LoopAfterOneSecond("Doller_Animation_%d.png", 18));
  TotalCoinLabel = AddLabel(coins.get(), "", 38, kWhite, Vec2(124, 25));
  showTotals();

  SettingBtn = AddSprite(this, "SettingBtn.png", DesignPoint(1095, 600), 2);
  SettingBtn->setScale(S);

  // Each DesignPoint call supplies one coordinate, the other being dropped: x comes from 957 and
  // is then moved left by LongdeviceScaleXDiff, y comes from 95.
  FreeCoinIcon = AddSprite(this, "FreeCoinIcon.png",
                           Vec2(DesignPoint(957, 0).x - LongdeviceScaleXDiff, DesignPoint(0, 95).y), 2);
  FreeCoinIcon->setScale(S);
  // Starts with the resting plate and a zero time; updateFreeCoins swaps the plate and hides the
  // time when the offer is open.
  FreeCoinIconPanel = AddSprite(FreeCoinIcon.get(), "FreeCoinIconUppenal.png", CentreOf(FreeCoinIcon.get()), 2);
  FreeCoinTimeLabel = AddLabel(FreeCoinIconPanel.get(), "00:00:00", 25, kWhite, Vec2(77, 74));
  FreeCoinTimeLabel->enableBold();
  auto light = AddSprite(FreeCoinIcon.get(), "FreeCoinIconBackLight.png", Vec2(74, 80), -2);
  light->setScale(1.2f * S);
  light->runAction(TurnForever(10.0f));
}

void MainScreen::refreshLevelBar() {
  const float pct = home::LevelPercent(GameLevelPrgcaclulation, GameLevelPrgTotal);
  LevelProgressBar->setPercentage(pct);
  char text[32];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(pct));
  LevelPercentLabel->setString(text);
  std::snprintf(text, sizeof text, "%d", GameLevel);
  LevelNumberLabel->setString(text);
}

namespace {
// Names in state dumps and for tests that look a panel up.
const char* const kPanelNames[4] = {"", "DailyBonusPanel", "PlayPanel", "RatePanel"};
}  // namespace

// Panels are numbered 1 to 3 to match TouchPanelIndex and the file names, so entry 0 of HomePanel
// and PanelBack stays null. SpriteBackAnimation and the wheel methods use nodes made here and must
// run later.
void MainScreen::buildPanels() {
  const float S = ScreenScale();
  HomePanelLayer = Layer::create();
  HomePanelLayer->setPosition(Vec2(GameLayerPositionX * S, 50 * S));
  addChild(HomePanelLayer, 2);

  const float midY = HomePanelLayer->getContentSize().height / 2;
  for (int i = 1; i <= 3; ++i) {
    auto panel = Layer::create();
    // A layer ignores its anchor by default. With that turned off, the position below names the
    // panel's centre and not its lower left corner.
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setContentSize(i == 2 ? Size(388, 352) : Size(130, 130));
    // The centres lie 388 apart at x 180, 568 and 956, which puts the play panel at the middle of
    // the 1136 wide design.
    panel->setPosition(Vec2(180.0f + 388.0f * static_cast<float>(i - 1), midY));
    panel->setName(kPanelNames[i]);
    HomePanelLayer->addChild(panel);
    HomePanel[i] = panel;

    PanelBack[i] = AddSprite(panel.get(), i == 2 ? "Back_Panle_Animation_1.png" : "RateUsPenal_1.png",
                             CentreOf(panel.get()));
    if (i != 2) PanelBack[i]->setScale(0.7f * S);
  }

  // The decorative wheel of panel 1: base, wheel, highlight and arrow, 30 above the centre.
  const Vec2 wheelAt = PanelBack[1]->getPosition() + Vec2(0, 30);
  const char* const parts[] = {"Big_Spin_Back_Part.png", "BigSpin_Wheel.png", "BigSpinHihlight.png", "BigSpinArrow.png"};
  // The parts share one position and are added from back to front, so their order in the array is
  // their drawing order. Only the wheel is kept in a member, as it is the one part that turns.
  for (int k = 0; k < 4; ++k) {
    auto part = AddSprite(HomePanel[1].get(), parts[k], wheelAt);
    part->setScale(0.3f * S);
    if (k == 1) BigSpinWheel = part;
  }
  BigSpinWheel->setRotation(-11.25f);

  AddSprite(HomePanel[2].get(), "LevelBtn_Animation_2_1.png", PanelBack[2]->getPosition());
  AddSprite(HomePanel[3].get(), "LevelBtn_Animation_3_1.png", PanelBack[3]->getPosition())
      ->runAction(RepeatFrames("RateUsThumb_%d.png", 1, 0.2f));

  char caption[32];
  for (int i = 1; i <= 3; ++i) {
    std::snprintf(caption, sizeof caption, "Level_UP_Penal_%d.png", i);
    AddSprite(HomePanel[i].get(), caption, PanelBack[i]->getPosition() - Vec2(0, 100));
  }
}

void MainScreen::buildMissionButton() {
  MissionBtn = AddSprite(this, "Mission_Btn_Animation_1.png", DesignPoint(170, 95), 2);
  MissionBtn->runAction(LoopAfterOneSecond("Mission_Btn_Animation_%d.png", 38));
}

// Starts the endless animations around the panels. It runs actions on PanelBack, so buildPanels
// has to come first.
void MainScreen::SpriteBackAnimation() {
  const float S = ScreenScale();
  auto halo = AddSprite(this, "Level_Round_Animation.png", DesignPoint(568, 370));
  halo->setScale(S);
  halo->runAction(TurnForever(7.0f));

  PanelBack[2]->runAction(RepeatFrames("Back_Panle_Animation_%d.png", 41));
  // Panels 1 and 3 share one animation of the rate frames.
  auto rate = createFrameAnimation("RateUsPenal_%d.png", 1, 42, 0.05f);
  // The frames are shared, but each panel gets its own Animate, since a running action belongs to
  // a single node.
  for (int i : {1, 3}) PanelBack[i]->runAction(RepeatForever::create(Animate::create(rate)));

  // The first spark comes after 0.5 s and further ones every 2.5 s.
  schedule([this](float) { SparkAnimation(); }, "SparkAnimation", 2.5f, kRepeatForever, 0.5f);
}

// Picks one of the four areas around the play panel (1 to 4, less 1, gives the index 0 to 3), then
// a random point within that area's limits.
void MainScreen::SparkAnimation() {
  const home::SparkSide& side = home::kSparkSides[Random::range(1, 4) - 1];
  const int x = Random::range(side.xLow, side.xHigh);
  const int y = Random::range(side.yLow, side.yHigh);
  auto spark = AddSprite(this, "Spark_Particle_1.png", DesignPoint(static_cast<float>(x), static_cast<float>(y)), 2);
  spark->setScale(ScreenScale());
  // Ten frames of 0.05 s last 0.5 s, after which the sprite removes itself. Without that step a
  // dead sprite would be left behind every 2.5 s.
  spark->runAction(Sequence::create(Animate::create(createFrameAnimation("Spark_Particle_%d.png", 1, 10, 0.05f)),
                                    RemoveSelf::create()));
}

// --- the decorative wheel ----------------------------------------------------------

void MainScreen::staRtrotation() {
  // The first turn is a random number of degrees and each later one is a degree smaller, which
  // makes the wheel slow down. A start of 10 would turn 10 + 9 + ... + 1 = 55 degrees in ten
  // turns.
  WheelStep = Random::range(home::kWheelStepMin, home::kWheelStepMax);
  BigSpinWheel->runAction(RotateBy::create(0.1f, static_cast<float>(WheelStep)));
  --WheelStep;
  // The interval equals the length of one turn, so each turn begins as the one before it ends.
  schedule([this](float) { checkRotation(); }, "checkRotation", 0.1f);
}

// One tick of the slowing wheel. When the step has come down to 0 it ends this spin and sets up
// the next, so the wheel goes on by itself once staRtrotation has been called.
void MainScreen::checkRotation() {
  if (WheelStep != 0) {
    BigSpinWheel->runAction(RotateBy::create(0.1f, static_cast<float>(WheelStep)));
    --WheelStep;
    return;
  }
  // The wheel is straightened 0.5 s after its last turn, well before the next spin at 3 s. With
  // the two delays the other way round the correction would fall into a moving wheel.
  scheduleOnce([this](float) { calculateReward(); }, "calculateReward", 0.5f);
  // Without this, later ticks would find the step still 0 and schedule the two calls below and
  // above again.
  unschedule("checkRotation");
  scheduleOnce([this](float) { staRtrotation(); }, "staRtrotation", 3.0f);
}

// Nothing is won here: no coins or other globals change. The wheel is only turned from wherever it
// stopped to the angle WheelRestAngle gives, with RotateTo because that angle is absolute.
void MainScreen::calculateReward() {
  BigSpinWheel->runAction(RotateTo::create(0.1f, home::WheelRestAngle(BigSpinWheel->getRotation())));
}
