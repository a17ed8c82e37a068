/*
 * Turns a spin's line win into a total, a double-up offer and a way of crediting it.
 * LineScoreCalculate applies the booster before choosing the kind, and fills in the count-up
 * itself through WinCountUp; for a popup it sets only the kind, and WinPopCreate plans the rest.
 * In each plan, remainder plus step times ticks equals the amount.
 */
#include "slot/rules/Payout.h"

#include "slot/rules/Paylines.h"

namespace slot {

CountUp WinCountUp(int win) {
  CountUp c;
  if (win < 21) {
    c.ticks = 10;
    c.interval = 0.2;
  } else {
    c.ticks = 20;
    c.interval = 0.1;
  }
  c.step = win / c.ticks;
  // The remainder carries what the integer division drops: a win of 57 gives 20 steps of 2 and 17
  // at once.
  c.remainder = win - c.ticks * c.step;
  return c;
}

CountUp TwentyTickCountUp(int amount) {
  CountUp c;
  c.ticks = 20;
  c.interval = 0.1;
  c.step = amount / 20;
  c.remainder = amount % 20;
  return c;
}

Payout LineScoreCalculate(const PayoutInput& in) {
  Payout p;
  int64_t total = in.lineWinSum > 0 ? in.lineWinSum : 0;
  p.newBoosterCount = in.boosterCount;
  if (in.useBoosterInt > 0) {
    // A booster is used up on every evaluated spin while engaged, won or lost;
    // the count never goes below 0.
    p.boosterConsumed = true;
    p.newBoosterCount = in.boosterCount > 0 ? in.boosterCount - 1 : 0;
    p.disengage = (p.newBoosterCount <= 0);
    // Saturates far above the coin range instead of overflowing 64 bits for
    // any input; a multiplier below 1 pays nothing.
    constexpr int64_t kFar = int64_t{1} << 62;
    const int64_t m = in.boosterMultiplier;
    // Dividing kFar by m tests for overflow before the product is formed.
    total = m < 1 ? 0 : (total > kFar / m ? kFar : total * m);
  }
  p.clamped = total > INT32_MAX;
  p.total = clampCoins(total);

  // The bonus is added to the clamped total in 64 bits, then clamped again. This precedes the
  // NoWin return, so a bonus without a line win still gets its offer.
  int64_t offer = p.total;
  if (in.bonusSymbolCount > 2) offer += in.bonusWinPrize;
  p.doubleUp = clampCoins(offer);

  if (p.total < 1) {
    p.kind = PayoutKind::NoWin;
    return p;
  }
  // Tested before the bet threshold, so a feature spin is credited at once however large its win.
  if (in.freeSymbolCount > 2 || in.bonusSymbolCount > 2) {
    p.kind = PayoutKind::Instant;
    p.enableAfter = 2.0;
    return p;
  }
  // At a bet of 100, 399 counts up and 400 opens the popup.
  if (static_cast<int64_t>(p.total) >= 4 * static_cast<int64_t>(in.bet)) {
    p.kind = PayoutKind::Popup;
    return p;
  }
  p.kind = PayoutKind::CountUp;
  const CountUp c = WinCountUp(p.total);
  p.remainder = c.remainder;
  p.step = c.step;
  p.ticks = c.ticks;
  p.interval = c.interval;
  p.panelSeconds = 3.0;
  p.enableAfter = 3.2;
  p.idlePictureAfter = 3.0;
  return p;
}

WinPopPlan WinPopCreate(int win, int bet) {
  WinPopPlan p;
  const int64_t w = win, b = bet;
  // Both limits are strict: at a bet of 100, 1200 is still Mega and 800 still Big.
  if (w > 12 * b) {
    p.tier = WinTier::Super;
    p.ticks = 40;
    p.duration = 5.0;
    p.sound = "super_win.mp3";
    p.titlePicture = "WInPopText_3.png";
  } else if (w > 8 * b) {
    p.tier = WinTier::Mega;
    p.ticks = 40;
    p.duration = 4.0;
    p.sound = "mega_win.mp3";
    p.titlePicture = "WInPopText_2.png";
  } else {
    p.tier = WinTier::Big;
    p.ticks = 30;
    p.duration = 3.0;
    p.sound = "big_win.mp3";
    p.titlePicture = "";
  }
  p.interval = p.duration / p.ticks;
  p.remainder = win % p.ticks;
  p.step = win / p.ticks;
  p.idlePictureAt = p.duration + 1.2;
  p.closeAt = p.duration + 1.5;
  return p;
}

}  // namespace slot
