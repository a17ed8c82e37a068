// "LevelInfo.plist" through the game's loader, and what the play screen and
// the simulator then do with it: measure paylines, price runs at every bet
// level, climb the bet ladder and score a spin. No file may crash, overflow or
// leave the 32-bit coin range.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/platform/Plist.h"
#include "slot/config/LevelConfig.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Payout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::quietLog();
  engine::PlistReport report;
  const engine::ValueMap root = engine::parsePlistString(fuzzsupport::text(data, size), "fuzz", &report);
  const slot::LevelConfig cfg = slot::LevelConfig::fromValueMap(root, "LevelInfo.plist");

  // A grid of every symbol, shown on every payline the file defines.
  slot::Grid grid{};
  for (int reel = 1; reel <= slot::kReels; ++reel)
    for (int row = 0; row < slot::kRows; ++row) grid[reel][row] = 1 + (reel * 5 + row * 7) % slot::kSymbolCount;
  slot::LineDataTypevector runs;
  slot::LineChack(grid, cfg.lines, runs);
  int64_t sum = 0;
  for (int level : {-1, 0, 17, 49, 50, 1000}) {
    const slot::LinePrizes lp = slot::PlayLinePrizes(cfg.pay, runs, cfg.lineTotal(), level);
    for (int line : lp.winLineList) sum += lp.lineWinPrize[line] > 0 ? lp.lineWinPrize[line] : 0;
    const slot::PricedRuns priced = slot::PriceAllRuns(cfg.pay, level);
    sum += slot::SumLinePrizes(priced, grid, cfg.lines.data(), cfg.lineTotal());
  }
  const slot::LadderFigures f = slot::MachineLadderFigures(cfg.pay, cfg.lineTotal());
  const int top = slot::TopBetLevel(f);
  slot::PayoutInput in;
  in.lineWinSum = sum;
  in.useBoosterInt = 4;
  in.boosterCount = 1;
  in.boosterMultiplier = slot::BoosterMultiplier(4);
  in.bet = static_cast<int>(slot::LadderBet(top < 0 ? 0 : top));
  const slot::Payout p = slot::LineScoreCalculate(in);
  const slot::CoinCredit c = slot::CreditCoins(slot::kCoinMax - 1, p.total);
  int64_t quests = 0;
  for (const slot::QuestInfo& q : cfg.quests) quests += int64_t{q.target} + q.coins + int64_t(q.title.size());
  volatile int64_t sink = c.balance + quests + static_cast<int64_t>(cfg.problems.size());
  (void)sink;
  return 0;
}
