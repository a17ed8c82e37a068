#pragma once
// The mini spin: three reels of the digits 0 to 9 that roll a drawn number of
// steps and stop on three digits, read as a number of thousands of coins.
#include <cstdint>

namespace home {

// A digit sprite is 49 units high and the next one sits 5 units above it, so
// a reel moves 54 units per digit step, one step per tenth of a second.
constexpr int kDigitHeight = 49;
constexpr int kDigitGap = 5;
constexpr int kDigitStep = kDigitHeight + kDigitGap;
constexpr float kSecondsPerStep = 0.1f;

// The steps each reel rolls, drawn uniformly from a closed range. The three
// ranges are nine apart and ten wide, so the reels stop one after another.
// Nine consecutive counts cover every remainder modulo 10 but one (6), so a
// reel never stops on its previous digit plus 6.
struct StepRange {
  int low;
  int high;
};
constexpr StepRange kReelSteps[3] = {{17, 25}, {27, 35}, {37, 45}};

// The digit a reel shows after rolling `steps` from `start`.
constexpr int StopDigit(int start, int steps) { return ((start + steps) % 10 + 10) % 10; }

// Prize of the digits d1 d2 d3 of reels 1 to 3: three equal digits pay the
// jackpot d x 1,111,000 (0, 0, 0 pays 5,000,000); any other number pays its
// value in thousands (3, 0, 8 pays 308,000). Every prize is a multiple of 10,
// so the ten coins that carry it split it exactly.
constexpr int kZeroJackpot = 5000000;
constexpr int kJackpotPerDigit = 1111000;
constexpr int MiniSpinPrize(int d1, int d2, int d3) {
  if (d1 == d2 && d2 == d3) return d1 == 0 ? kZeroJackpot : d1 * kJackpotPerDigit;
  return (100 * d1 + 10 * d2 + d3) * 1000;
}

// The win travels to the coin counter in this many equal parts.
constexpr int kPrizeCoins = 10;

// The gem price of making the spin available during its countdown starts at 2
// each day and grows by 2 with every purchase, stopping at 2^31 - 1. Too few
// gems buy nothing, and neither does a negative price (only a damaged store
// holds one): paying it would add gems, past the top of int.
constexpr int kGemPriceStep = 2;
constexpr bool CanBuySpin(int gems, int price) { return price >= 0 && gems >= price; }
constexpr int NextSpinPrice(int price) {
  return price > INT32_MAX - kGemPriceStep ? INT32_MAX : price + kGemPriceStep;
}

// The share of a countdown that has passed, in percent for the progress bar:
// 100 x (length - (end - now)) / length, kept within 0 to 100 (a clock set
// back does not draw a negative bar). 100 when no countdown runs.
float PassedPercent(long long length, long long end, long long now);

}  // namespace home
