// What a spin shows and what it pays: the strips with the next outcome drawn
// in advance, the payline measurement of the shown grid, the line prizes, the
// booster, the double-up offer and the crediting (at once, by the win panel's
// count-up or by the big-win popup's).
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "slot/PlayArea.h"
#include "slot/rules/Outcome.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/SpinCycle.h"

using namespace engine;

namespace {

// Prepares the reels with the next result already drawn, measures the grid on show, prices it and
// moves the win into the balance. SpinCreate builds the strips and calls LineChack, whose line
// data and symbol counts feed PlayLineAnimation and then LineScoreCalculate. The latter picks one
// of four ends: no win, an instant credit, the win panel or the popup. Credits go through
// creditCoins, which caps the balance and then asks storeIfSettled whether it may be saved.
constexpr int kHighlightTag = 5000;
// Height of the lowest symbol's centre; the others stack upwards from it by kRowPitch.
constexpr float kStripFirstY = 68.0f;

void playCoinTick() { AudioEngine::getInstance().playEffect("color tap.mp3"); }

}  // namespace

std::string PlayArea::SymbolFrame(int id, int frame) {
  char name[48];
  std::snprintf(name, sizeof name, "PlayBoxImgaes_%d_%d.png", id, frame);
  return name;
}

// Gives 0 when no bet is open. Otherwise the index is clamped to the list, so BetPrizeInt cannot
// read past it.
int PlayArea::currentBet() const {
  if (BetPrize.empty()) return 0;
  return BetPrize[slot::ClampBetIndex(BetPrizeInt, static_cast<int>(BetPrize.size()))];
}

void PlayArea::SpinCreate() {
  const slot::SpinCreatePlan plan =
      slot::PlanSpinCreate(SpinNumber, GameLevel, FreeSpinTotal, Random::engine());
  for (int reel = 1; reel <= slot::kReels; ++reel)
    ReelLoopCount[reel] = static_cast<int>(plan.strips[reel].size()) - 1;
  LineDataTypevector.push_back({0, 0});
  NextSpinNumber = plan.next;
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    buildStrip(reel, plan.strips[reel]);
    for (int row = 0; row < slot::kRows; ++row)
      SpinDataTypevector[reel].push_back({SpinNumber[reel][row], row + 1});
    FullAnimationAction(reel);
  }
  // Measures SpinNumber, the grid on show, not the outcome drawn for the next spin.
  LineChack();
}

// Replaces the reel's old strip. Position 0 is at the bottom, and reels are numbered from 1, with
// columns 160 apart: reel 1 stands at x 80, reel 3 at 400.
void PlayArea::buildStrip(int reel, const std::vector<int>& symbols) {
  if (reelStrip_[reel]) reelStrip_[reel]->removeFromParentAndCleanup(true);
  auto strip = Node::create();
  strip->setName("Reel" + std::to_string(reel));
  strip->setContentSize(Size(801, 440));
  strip->setAnchorPoint(Vec2(0.5f, 0.5f));
  strip->setPosition(Vec2(400, 234));
  reelContainer_->addChild(strip.get(), 1);
  reelStrip_[reel] = strip;
  reelPhase_[reel] = 0;

  auto& sprites = ReelSprite[reel];
  sprites.clear();
  const float x = 80.0f + 160.0f * static_cast<float>(reel - 1);
  for (size_t pos = 0; pos < symbols.size(); ++pos) {
    const int id = symbols[pos];
    auto s = Sprite::createWithSpriteFrameName(SymbolFrame(id, 1));
    s->setPosition(Vec2(x, kStripFirstY + slot::kRowPitch * static_cast<float>(pos)));
    // The tag carries the symbol id, so the sprite itself tells which symbol it shows.
    s->setTag(id);
    // Only the three lowest positions get a highlight. It stays hidden and can be found through
    // kHighlightTag.
    if (pos <= 2 && slot::isSpecial(id)) {
      auto light = Sprite::create("WhiteLineAnim_0.png");
      const Size c = s->getContentSize();
      light->setPosition(Vec2(c.width / 2, c.height / 2));
      light->setVisible(false);
      s->addChild(light.get(), 1, kHighlightTag);
    }
    strip->addChild(s.get(), 1);
    sprites.push_back(s);
  }
}

// Overwrites the drawn outcome, which sits at the top of each strip: with 21 symbols, last is 20
// and rows 0 to 2 go to positions 18 to 20. The test for 3 or more protects the three lowest
// symbols on a short strip.
void PlayArea::forceNextOutcome(const slot::Grid& next) {
  NextSpinNumber = next;
  for (int reel = 1; reel <= slot::kReels; ++reel) {
    auto& sprites = ReelSprite[reel];
    const int last = static_cast<int>(sprites.size()) - 1;
    for (int row = 0; row < slot::kRows && last - 2 + row >= 3; ++row) {
      Sprite* s = sprites[static_cast<size_t>(last - 2 + row)].get();
      // Tag and picture change together, so that the two never disagree.
      s->setTag(next[reel][row]);
      s->setSpriteFrame(SymbolFrame(next[reel][row], 1));
    }
  }
}

void PlayArea::LineChack() {
  const slot::SpecialReelCounts c = slot::LineChack(SpinNumber, config_.lines, LineDataTypevector);
  FreeSymbolCount = c.freeSymbolCount;
  BonusSymbolCount = c.bonusSymbolCount;
}

void PlayArea::PlayLineAnimation() {
  isLineSchedule = false;  // a new presentation starts its own cycle
  const slot::LinePrizes prizes =
      slot::PlayLinePrizes(config_.pay, LineDataTypevector, LineTotal, BetPrizeInt);
  LineWinPrize = prizes.lineWinPrize;
  if (prizes.clamped) log("PlayArea: a line prize was cut to the 32-bit range");
  for (int line : prizes.winLineList) {
    // Added to the list, which this method does not empty first.
    WinLineList.push_back(line);
    createLineSprite(line);
    PlayLineStarAnimation(line);
  }
}

// Prices the round from the line prizes, the special symbols, the bonus result and the booster,
// then starts the matching payment. The prizes are added in 64 bits, and a prize below 0 counts as
// nothing.
void PlayArea::LineScoreCalculate() {
  int64_t lines = 0;
  for (int i = 1; i <= LineTotal; ++i) lines += LineWinPrize[i] > 0 ? LineWinPrize[i] : 0;
  const int kind = UseBoosterInt >= 1 && UseBoosterInt <= 4 ? UseBoosterInt : 0;
  slot::PayoutInput in;
  in.lineWinSum = lines;
  in.useBoosterInt = kind;
  // Kind 0 means no booster, and then the stock is not looked up.
  in.boosterCount = kind ? BoosterTotal[kind] : 0;
  in.boosterMultiplier = slot::BoosterMultiplier(kind);
  in.freeSymbolCount = FreeSymbolCount;
  in.bonusSymbolCount = BonusSymbolCount;
  in.bonusWinPrize = BonusWinPrize;
  in.bet = currentBet();
  const slot::Payout pay = slot::LineScoreCalculate(in);
  // Logged before the booster count or the balance changes.
  logRound(in, pay);
  TotalWinPrize = pay.total;
  DoubleWInPrize = pay.doubleUp;
  if (pay.clamped) log("PlayArea: a spin's win was cut to the 32-bit range");
  if (pay.boosterConsumed) {
    BoosterTotal[kind] = pay.newBoosterCount;
    QuestCounter(6, 1);
    if (pay.disengage) disengageBooster();
  }
  // The result is priced: the next spin may start.
  spinInFlight_ = false;

  if (pay.kind == slot::PayoutKind::NoWin) {
    continueAfterNoWin();
    return;
  }
  GlobalWinTotal += TotalWinPrize;
  DoubleBtn->setVisible(true);
  // Small enough to pay at once: the whole win is credited without a count-up.
  if (pay.kind == slot::PayoutKind::Instant) {
    creditCoins(TotalWinPrize);
    showWin(TotalWinPrize);
    showCoins();
    scheduleOnce([this](float) { TapOnAllBtn(); }, "TapOnAllBtn", static_cast<float>(pay.enableAfter));
    return;
  }
  AudioEngine::getInstance().playEffect("big_win_coins.mp3");
  if (pay.kind == slot::PayoutKind::Popup) {
    WinPopCreate();
    return;
  }
  showWinPanel(TotalWinPrize);
  scheduleOnce([this](float) { TapOnAllBtn(); }, "TapOnAllBtn", static_cast<float>(pay.enableAfter));
  // During free or automatic spins one of the tags is not 0, and the running picture has to stay.
  if (SpinRoundBtn->getTag() == 0 && AutoBtn->getTag() == 0) {
    scheduleOnce([this](float) { setSpinPicture("Spin_Round_Btn_3.png"); }, "IdleSpinPicture",
                 static_cast<float>(pay.idlePictureAfter));
  }
  // countIntoCoins adds to this value, so without the reset the panel would continue from the last
  // win.
  WinCountShow = 0;
  countIntoCoins(winCountUp_, "WinCountUp", WinCountShow, {pay.remainder, pay.step, pay.ticks, pay.interval},
                 true);
}

// Like the win panel, but the plan also sets the sound and the closing time. Sparks, popup flag
// and buttons all change at closeAt.
void PlayArea::WinPopCreate() {
  const slot::WinPopPlan plan = slot::WinPopCreate(TotalWinPrize, currentBet());
  isWinPop = true;
  showWinPopup(plan);
  AudioEngine::getInstance().playEffect(plan.sound);
  WinPopShow = 0;
  countIntoCoins(popCountUp_, "WinPopCountUp", WinPopShow, {plan.remainder, plan.step, plan.ticks, plan.interval},
                 true);
  scheduleOnce(
      [this](float) {
        unschedule("SparkAnimation");
        isWinPop = false;
      },
      "WinPopEnd", static_cast<float>(plan.closeAt));
  scheduleOnce([this](float) { TapOnAllBtn(); }, "TapOnAllBtn", static_cast<float>(plan.closeAt));
  if (SpinRoundBtn->getTag() == 0 && AutoBtn->getTag() == 0) {
    scheduleOnce([this](float) { setSpinPicture("Spin_Round_Btn_3.png"); }, "IdleSpinPicture",
                 static_cast<float>(plan.idlePictureAt));
  }
}

// Also takes negative amounts, as when a lost double-up takes its win back. The label is left to
// showCoins.
void PlayArea::creditCoins(int64_t amount) {
  const slot::CoinCredit c = slot::CreditCoins(TotalCoin, amount);
  if (c.capped) {
    log("PlayArea: a credit of %lld coins stopped the balance at %d", static_cast<long long>(amount),
        c.balance);
  }
  TotalCoin = c.balance;
  storeIfSettled();
}

// The balance reaches the store as soon as every coin of a credit has landed
// (and with each paid spin's stake): a crash in the middle of a session loses
// at most the spin in flight, whose result the round history still holds. A
// count-up in progress is not stored halfway; its last tick stores the whole.
void PlayArea::storeIfSettled() {
  if (winCountUp_.running() || popCountUp_.running() || bonusCountUp_.running() || levelCoinsInFlight_ > 0)
    return;
  AppDelegate::UserDefaultSave();
}

void PlayArea::settleCountUps() {
  winCountUp_.settle();
  popCountUp_.settle();
  bonusCountUp_.settle();
}

void PlayArea::showWin(int64_t amount) { WinLabel->setString(std::to_string(amount)); }

// Pays the remainder at once and the rest in equal ticks: a remainder of 14 and 20 ticks of 61
// make 1234. The callback keeps a reference to shown, so pass a member that outlives the count-up,
// not a local variable.
void PlayArea::countIntoCoins(CoinCountUp& countUp, const char* key, int& shown, const slot::CountUp& c,
                              bool panel) {
  auto credit = [this, &shown, panel](int64_t amount) {
    // Added in 64 bits and clamped, so the displayed amount stops at the limit instead of wrapping
    // round.
    const int64_t total = static_cast<int64_t>(shown) + amount;
    shown = static_cast<int>(total > slot::kCoinMax ? slot::kCoinMax : (total < INT32_MIN ? INT32_MIN : total));
    creditCoins(amount);
    showWin(shown);
    if (panel) setWinPanelAmount(shown);
    showCoins();
  };
  credit(c.remainder);
  countUp.start(this, key, c.step, c.ticks, static_cast<float>(c.interval), [credit](int64_t amount) {
    credit(amount);
    playCoinTick();
  });
}
