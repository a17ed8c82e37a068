// Level progress of every spin, the bet unlock, the level-up panel with its
// ten flying reward coins, the sparkles behind popups, the quest counters,
// the quest check and the quest notice.
#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/SavedState.h"
#include "app/Store.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "slot/PlayArea.h"
#include "slot/rules/Levels.h"

using namespace engine;

namespace {

// Adds the bet of a spin to the level progress, raises the level when the requirement is met, and
// shows the result through the bar, the level-up panel and the quest notice. SpinStarAnimation
// changes and stores the numbers at once, while the labels and the bar catch up on delayed
// actions. The panel's reward is paid coin by coin as the flying coins land, and
// levelCoinsInFlight_ holds what is still owed. While it is above 0, storeIfSettled holds back the
// save, so it must be lowered before the matching credit.
AudioEngine& audio() { return AudioEngine::getInstance(); }

// The pattern needs exactly one integer placeholder. Frame 1 is set at once, which gives the
// sprite a size that callers can read before the animation starts.
RefPtr<Sprite> animated(const char* pattern, int last, Vec2 at, float scale) {
  char first[64];
  std::snprintf(first, sizeof first, pattern, 1);
  auto s = Sprite::createWithSpriteFrameName(first);
  s->setPosition(at);
  s->setScale(scale);
  s->runAction(RepeatForever::create(Animate::create(createFrameAnimation(pattern, 1, last, 0.1f))));
  return s;
}

// Returns the label without a parent; the caller decides where it hangs and at which z.
RefPtr<Label> outlined(const std::string& text, float size, Color4B colour, Color4B outline, Vec2 at,
                       const char* name) {
  auto l = Label::createWithTTF(text, "Gloria.ttf", size);
  l->setName(name);
  l->setTextColor(colour);
  l->enableOutline(outline, 2);
  l->setPosition(at);
  return l;
}

}  // namespace

// --- level progress ---

void PlayArea::SpinStarAnimation() {
  const int bet = currentBet();
  // The old requirement and percentage are kept, because the bar still shows them while the stars
  // are flying.
  const int oldTotal = GameLevelPrgTotal;
  const float oldPercent = slot::ProgressPercent(GameLevelPrgcaclulation, oldTotal);
  const slot::SpinProgress step = slot::AddSpinProgress(GameLevelPrgcaclulation, oldTotal, bet);
  // On a level-up the bar first fills completely; the leftover progress is shown by the second bar
  // action below.
  const float percent = step.levelUp ? 100.0f : slot::ProgressPercent(step.progress, oldTotal);
  GameLevelPrgcaclulation = step.progress;
  int unlocked = -1;
  if (step.levelUp) {
    isLevelUp = true;
    const int n = static_cast<int>(BetPrize.size());
    // n is both the number of open bets and the index of the next one; a stored value of 0 means
    // that bet is still locked. With three bets ending in 400, n is 3, 800 is added and unlocked
    // becomes 3.
    if (store::getInt(store::key("BetPrize_%d", n)) == 0) {
      // The test for n above 0 comes first, since back() on an empty list is undefined.
      if (n > 0 && slot::MayUnlockNextBet(ladder_, n, BetPrize.back())) {
        BetPrize.push_back(2 * BetPrize.back());
        unlocked = n;
      } else {
        log("PlayArea: level %d reached at the top of the bet ladder; no bet unlocked", GameLevel + 1);
      }
    }
    if (GameLevel < slot::kCoinMax) ++GameLevel;
    // Comes after the unlock, so the new requirement is worked out from the bet that was just
    // added.
    GameLevelPrgTotal = static_cast<int>(slot::GrownRequirement(static_cast<uint32_t>(oldTotal),
                                                                BetPrize.empty() ? 0 : BetPrize.back()));
    // Copied for the delayed callback, so the label shows the level reached by this spin.
    const int level = GameLevel;
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this, level] {
                                 LevelNumberLabel->setString(std::to_string(level));
                               })));
  }
  // Stored before the animations begin, so leaving the screen midway does not cost the progress.
  // An index of -1 means no bet was unlocked.
  StoreLevelProgress(step.levelUp, unlocked);

  LevelPercentText = slot::PercentText(GameLevelPrgcaclulation, GameLevelPrgTotal);
  const std::string text = LevelPercentText;
  runAction(Sequence::create(DelayTime::create(1.0f),
                             CallFunc::create([this, text] { LevelPercentLabel->setString(text); })));
  // Waits 1 s for the stars to arrive, then moves for 0.5 s.
  LevelProgressBar->runAction(Sequence::create(DelayTime::create(1.0f), ProgressTo::create(0.5f, percent)));
  if (step.levelUp) {
    // Starts at 1.5 s, exactly when the fill to 100 ends, and drops to the new level's percentage.
    LevelProgressBar->runAction(
        Sequence::create(DelayTime::create(1.5f),
                         ProgressFromTo::create(0.5f, 100.0f,
                                                slot::ProgressPercent(GameLevelPrgcaclulation, GameLevelPrgTotal))));
  }

  // Five stars fly from the spin button to the bar's fill edge before the spin.
  const float scale = ScreenScale();
  // Aimed with the old percentage: the bar does not move until the stars land after 1 s, so its
  // edge is still there.
  const Vec2 target(slot::StarTargetX(ProgressBack->getPositionX(), oldPercent), ProgressBack->getPositionY());
  for (int k = 0; k < 5; ++k) {
    auto star = Sprite::create("LineStarAnimation_1.png");
    star->setScale(scale);
    star->setPosition(SpinBtn->getPosition());
    star->setRotation(slot::StarRotation(oldPercent));
    addChild(star.get(), 100);
    star->runAction(RepeatForever::create(
        Animate::create(createFileAnimation("LineStarAnimation_%d.png", 1, 2, 0.02f))));
    star->runAction(Sequence::create(MoveTo::create(1.0f, target), RemoveSelf::create()));
  }
}

// --- the level-up panel ---

void PlayArea::LevelUpCreate() {
  isPoppupOpen = true;
  isLevelUpPop = true;
  ColorLayerCreate();
  audio().playEffect("level_up.mp3");
  if (LevelUpPenal) {
    // Coins of an earlier panel still in the air land now, with it gone.
    if (levelCoinsInFlight_ > 0) {
      const int64_t inFlight = levelCoinsInFlight_;
      // Cleared before the credit; otherwise storeIfSettled would see coins in flight and skip the
      // save.
      levelCoinsInFlight_ = 0;
      creditCoins(inFlight);
      showCoins();
    }
    // The cleanup stops the old coins' actions as well, so coins paid just above cannot land a
    // second time.
    LevelUpPenal->removeFromParentAndCleanup(true);
  }
  schedule([this](float) { SparkAnimation(); }, "SparkAnimation", 2.5f, kRepeatForever, 0.5f);

  const float s = ScreenScale();
  LevelUpPenal = Layer::create();
  LevelUpPenal->setName("LevelUpPenal");
  LevelUpPenal->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  // Starts at nothing and springs to full size in the last line of the method, once the content is
  // in place.
  LevelUpPenal->setScale(0.0f);
  addChild(LevelUpPenal.get(), 250);
  Node* panel = LevelUpPenal;

  auto circle = Sprite::create("LevelUpPenalBackCircle.png");
  circle->setPosition(Vec2(568, 320));
  circle->setScale(s);
  circle->runAction(RepeatForever::create(RotateTo::create(7.0f, 720.0f)));
  panel->addChild(circle.get(), 0);
  panel->addChild(animated("LevelUpPenalAnimation_%d.png", 45, Vec2(568, 320), s).get(), 0);
  panel->addChild(animated("LevelUpText_%d.png", 35, Vec2(568, 490), s).get(), 0);
  auto star = animated("LevelUpStarAnimation_%d.png", 14, Vec2(568, 370), s);
  auto starBack = Sprite::create("StarBackCircle.png");
  starBack->setPosition(Vec2(star->getContentSize().width / 2, star->getContentSize().height / 2));
  starBack->runAction(RepeatForever::create(RotateTo::create(7.0f, 720.0f)));
  // At z -1 the circle turns behind the star that carries it.
  star->addChild(starBack.get(), -1);
  star->addChild(outlined(std::to_string(GameLevel), 120, Color4B(249, 4, 8, 255), Color4B(134, 0, 0, 255),
                          Vec2(95, 80), "LevelUpLevelLabel")
                     .get(),
                 1);
  panel->addChild(star.get(), 0);
  panel->addChild(animated("BonusCoinTextAnimation_%d.png", 12, Vec2(570, 280), s).get(), 0);

  LevelUpOkBtn = Sprite::createWithSpriteFrameName("GreenButtonAnimation_1.png");
  LevelUpOkBtn->setName("LevelUpOkBtn");
  LevelUpOkBtn->setPosition(Vec2(570, 100));
  LevelUpOkBtn->setScale(0.6f * s);
  // One second of rest and 22 frames of 0.1 s make a cycle of 3.2 s.
  LevelUpOkBtn->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(1.0f), Animate::create(createFrameAnimation("GreenButtonAnimation_%d.png", 1, 22, 0.1f)))));
  auto okText = Sprite::create("OkButtonText.png");
  okText->setScale(1.6f * s);
  okText->setPosition(Vec2(150, 40));
  LevelUpOkBtn->addChild(okText.get(), 1);
  panel->addChild(LevelUpOkBtn.get(), 0);

  auto icon = Sprite::create("CoinIcon.png");
  icon->setScale(0.4f * s);
  icon->setPosition(Vec2(500, 177));
  panel->addChild(icon.get(), 2);

  QuestCounter(8, GameLevel);
  const slot::LevelUpReward reward = slot::LevelUpRewardFor(GameLevel);
  panel->addChild(outlined(slot::RewardLabel(reward), 40, Color4B(255, 234, 74, 255), Color4B(110, 0, 19, 255),
                           Vec2(573, 174), "LevelUpRewardLabel")
                      .get(),
                  0);
  WinCountStep = reward.coinStep;

  // Ten coins fly from the icon to the coin counter; each one landing pays
  // its share, even after the panel has closed (it stays, scaled to 0).
  const int64_t coin = reward.coinStep;
  for (int k = 1; k <= slot::kLevelUpCoins; ++k) {
    auto c = Sprite::create("CoinIcon.png");
    c->setScale(0.4f * s);
    c->setPosition(Vec2(500, 177));
    panel->addChild(c.get(), 2);
    BezierConfig path{Vec2(500, 177), Vec2(200, 400), Vec2(493, 600)};
    // Coin k leaves after 0.5 + 0.3k seconds and flies for 0.5 s: the first lands at 1.3 s, the
    // tenth at 4.0 s.
    c->runAction(Sequence::create(DelayTime::create(0.5f + 0.3f * static_cast<float>(k)),
                                  BezierTo::create(0.5f, path),
                                  CallFunc::create([this, coin] { landLevelUpCoin(coin); }),
                                  RemoveSelf::create()));
    // Counted as owed at launch: ten coins of 50 put 500 in flight, and landLevelUpCoin takes off
    // 50 at a time.
    levelCoinsInFlight_ += coin;
  }
  LevelUpPenal->runAction(EaseElasticInOut::create(ScaleTo::create(0.2f, s), 0.3f));
}

void PlayArea::landLevelUpCoin(int64_t coins) {
  if (levelCoinsInFlight_ < coins) return;  // already paid on leaving
  // Lowered before the credit, so the last coin brings it to 0 and its credit can reach the store.
  levelCoinsInFlight_ -= coins;
  creditCoins(coins);
  showCoins();
  audio().playEffect("color tap.mp3");
}

void PlayArea::tapLevelUpPanel(const Touch& t) {
  if (!isHit(LevelUpOkBtn, t)) return;
  playTapSound();
  setToucheOff(0.5f);
  const float s = ScreenScale();
  // Squeezes the button one way, then the other, and ends at 0.6, the scale it was built with.
  LevelUpOkBtn->runAction(Sequence::create(ScaleTo::create(0.1f, s * 0.5f, s * 0.6f),
                                           ScaleTo::create(0.1f, s * 0.6f, s * 0.5f),
                                           ScaleTo::create(0.1f, s * 0.6f)));
  closeLevelUpPanel(0.6f);
}

// Closes the panel without waiting for the coins. The line animation follows at 0.7 s, after the
// 0.2 s closing time and the 0.6 s layer delay used by the OK button.
void PlayArea::closeLevelUpPanel(float layerDelay) {
  isLevelUpPop = false;
  closePopup(LevelUpPenal, 0.2f, layerDelay);
  unschedule("SparkAnimation");
  scheduleOnce([this](float) { OneWhiteLineAnimation(); }, "OneWhiteLineAnimation", 0.7f);
}

void PlayArea::SparkAnimation() {
  Node* back = colorLayer_;
  // The colour layer may be gone while the timer still runs; then there is nothing to draw on.
  if (!back || !back->getParent()) return;
  const int x = Random::range(100, 1300);
  const int y = Random::range(100, 700);
  auto spark = Sprite::createWithSpriteFrameName("Spark_Particle_1.png");
  spark->setScale(ScreenScale());
  spark->setPosition(DesignPoint(static_cast<float>(x), static_cast<float>(y)));
  spark->runAction(Sequence::create(
      Animate::create(createFrameAnimation("Spark_Particle_%d.png", 1, 10, 0.1f)), RemoveSelf::create()));
  // A child of the colour layer, so a spark still playing goes away together with it.
  back->addChild(spark.get(), 500);
}

// --- quests ---

void PlayArea::QuestCounter(int kind, int value) { slot::ApplyQuestCounter(MissonComplateData, kind, value); }

// Announces at most one quest per call; further finished quests wait for later calls. Quests
// beyond the configured list report a target of 0.
void PlayArea::QuestChack() {
  const auto& quests = config_.quests;
  const int i = slot::QuestToAnnounce(MissonComplateData, MissonNotification, MaxQuestLoop, [&](int q) {
    return q < static_cast<int>(quests.size()) ? quests[static_cast<size_t>(q)].target : 0;
  });
  if (i < 0) return;
  // Marked even when notices are off, so switching them on later does not bring up this quest.
  MissonNotification[i] = 1;
  if (NoticeBool) NotifacationCreate(i < static_cast<int>(quests.size()) ? quests[static_cast<size_t>(i)].description : "");
}

void PlayArea::NotifacationCreate(const std::string& text) {
  // A newer notice replaces the one on show. The handle outlives RemoveSelf, so the old sprite may
  // already have left the screen.
  if (QuestNotice) QuestNotice->removeFromParentAndCleanup(true);
  QuestNotice = Sprite::createWithSpriteFrameName("ComplateNotifacationAnimation_1.png");
  QuestNotice->setName("QuestNotice");
  QuestNotice->setScale(ScreenScale());
  QuestNotice->setPosition(DesignPoint(568, 1000));
  addChild(QuestNotice.get(), 1000);
  auto label = Label::createWithTTF(text, "Gloria.ttf", 38);
  label->setTextColor(Color4B(255, 255, 255, 255));
  label->setPosition(Vec2(235, 55));
  QuestNotice->addChild(label.get(), 1);
  // Slides in for 0.5 s, plays 25 frames for 2.5 s, rests for 0.5 s and leaves in 0.5 s: 4 s in
  // all.
  QuestNotice->runAction(Sequence::create(
      MoveTo::create(0.5f, DesignPoint(568, 530)),
      Animate::create(createFrameAnimation("ComplateNotifacationAnimation_%d.png", 1, 25, 0.1f)),
      DelayTime::create(0.5f), MoveTo::create(0.5f, DesignPoint(568, 1000)), RemoveSelf::create()));
}
