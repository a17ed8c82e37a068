// The round history of the play screen: what a finished spin showed and paid,
// appended to the log beside the store (slot/RoundLog.h) when its result is
// priced.
#include "app/GameState.h"
#include "engine/platform/Clock.h"
#include "slot/PlayArea.h"
#include "slot/RoundLog.h"
#include "slot/rules/BetLadder.h"
#include "slot/rules/Features.h"

void PlayArea::logRound(const slot::PayoutInput& in, const slot::Payout& pay) {
  slot::RoundLog* log = slot::RoundLog::forStore();
  if (!log) return;
  slot::RoundRecord r;
  r.timeMs = engine::Clock::nowMs();
  r.level = GameLevel;
  r.bet = in.bet;
  // The spin button carries tag 10 from a free-spin award until the last free
  // spin is over; the awarding spin itself is priced before the tag is set.
  r.freeSpin = SpinRoundBtn && SpinRoundBtn->getTag() == 10;
  r.grid = SpinNumber;
  for (int line = 1; line <= LineTotal && line < static_cast<int>(LineDataTypevector.size()); ++line) {
    if (LineWinPrize[line] <= 0) continue;
    const slot::LineDataType& run = LineDataTypevector[static_cast<size_t>(line)];
    r.lines.push_back({line, run.number, run.count, LineWinPrize[line]});
  }
  r.booster = pay.boosterConsumed ? in.boosterMultiplier : 1;
  r.win = pay.kind == slot::PayoutKind::NoWin ? 0 : pay.total;
  r.freeSpinsAwarded = slot::FreeSpinAward(in.freeSymbolCount);
  r.bonusGame = slot::StartsBonusGame(in.freeSymbolCount, in.bonusSymbolCount);
  if (r.bonusGame) {
    r.bonusStake = in.bet;
    r.bonusResult = BonusWinPrize;
  }
  r.coinsBefore = TotalCoin;
  const slot::CoinCredit lineCredit = slot::CreditCoins(TotalCoin, r.win);
  r.coinsAfter = slot::CreditCoins(lineCredit.balance, r.bonusResult).balance;
  log->append(r);
}
