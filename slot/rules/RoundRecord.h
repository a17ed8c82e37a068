#pragma once
// One finished spin as the round history keeps it (slot/RoundLog.h): what the
// player saw, what it paid and the balance around it, written as one line of
// JSON so that a support engineer can answer "I won but wasn't paid" from the
// file with any JSON tool.
//
//   {"time":"2026-12-22T11:03:41.250Z","time_ms":1797937421250,"level":1,
//    "bet":1500,"free_spin":false,"grid":[[7,2,2,1,12],[1,1,2,7,2],[12,2,12,12,7]],
//    "lines":[{"line":4,"symbol":2,"run":3,"prize":750}],"booster":1,"win":750,
//    "free_spins_awarded":0,"bonus":null,"coins_before":98500,"coins_after":99250}
//
// "grid" is the shown grid row by row from the top, reels 1 to 5 left to right.
// "lines" are the winning paylines with the run's symbol, its length and the
// prize before the booster; "win" is the spin's line win with the booster
// ("booster" is its multiplier, 1 without one). A spin that started the lucky
// card game has "bonus": {"stake": S, "result": R}, R being what the game
// paid (booster included). "coins_before" is the balance when the result is
// priced, before its win is paid (the bet of a paid spin already taken);
// "coins_after" is that balance with the win and the bonus credited, held to
// the 32-bit range as every credit is. So each line shows the payment itself,
// and a line's "coins_before" follows from the previous line's "coins_after"
// and the bet, unless something else paid or took coins in between (a
// double-up game, a level-up reward, the home screen). Only numbers, booleans
// and fixed keys are written, so nothing needs escaping.
#include <cstdint>
#include <string>
#include <vector>

#include "slot/rules/SlotTypes.h"

namespace slot {

struct RoundWinLine {
  int line = 0;    // payline number, from 1
  int symbol = 0;  // the run's symbol id
  int run = 0;     // reels from reel 1 that match
  int64_t prize = 0;
};

struct RoundRecord {
  int64_t timeMs = 0;  // wall clock, ms since the Unix epoch
  int level = 0;
  int bet = 0;
  bool freeSpin = false;  // cost nothing
  Grid grid{};            // [reel 1..5][row 0..2], row 0 at the bottom
  std::vector<RoundWinLine> lines;
  int booster = 1;  // multiplier of the booster the spin used
  int64_t win = 0;  // line win, booster included
  int freeSpinsAwarded = 0;
  bool bonusGame = false;
  int64_t bonusStake = 0;
  int64_t bonusResult = 0;
  int64_t coinsBefore = 0;  // when the result is priced, before the win is paid
  int64_t coinsAfter = 0;   // once the win and the bonus are credited
};

// "2026-12-22T11:03:41.250Z" (UTC); times before the epoch are shown as the epoch.
std::string FormatUtcTime(int64_t ms);

// The record as one line of JSON, without the line break.
std::string FormatRoundLine(const RoundRecord& r);

}  // namespace slot
