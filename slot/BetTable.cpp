/*
 * Loads the stored bets into BetPrize, keeping only the leading ones that fit the machine's coin
 * range. PrepareBetTable rereads the store on every call, while EnsureBetTable returns at once
 * when bets are loaded and otherwise tries the store, then the first-launch bets.
 */
#include "slot/BetTable.h"

#include "app/GameState.h"
#include "app/Store.h"
#include "engine/core/Log.h"
#include "slot/config/LevelConfig.h"

slot::LadderFigures MachineLadder() {
  const slot::LevelConfig cfg = slot::LevelConfig::loadResource();
  return slot::MachineLadderFigures(cfg.pay, cfg.lineTotal());
}

namespace {

void WriteFirstLaunchBets() {
  store::Batch batch;
  // The zeros must go in first, since the bets then overwrite the leading entries; the 0 left
  // after them ends the table for ReadBetTable.
  for (int i = 0; i < slot::kMaxBets; ++i) store::setInt(store::key("BetPrize_%d", i), 0);
  for (int i = 0; i < slot::kFirstBetCount; ++i)
    store::setInt(store::key("BetPrize_%d", i), slot::kFirstBets[i]);
}

void ReadBetTable() {
  std::vector<int> stored;
  for (int i = 0; i < slot::kMaxBets; ++i) {
    const int bet = store::getInt(store::key("BetPrize_%d", i));
    if (bet == 0) break;
    stored.push_back(bet);
  }
  const int offered = slot::OfferedBetCount(MachineLadder(), stored);
  if (offered < static_cast<int>(stored.size())) {
    engine::log("bet table: the stored bet %d at index %d does not fit the coin range; "
                "the table ends before it", stored[offered], offered);
  }
  BetPrize.assign(stored.begin(), stored.begin() + offered);
}

}  // namespace

void PrepareBetTable() {
  if (isFirstTimeSetData) WriteFirstLaunchBets();
  ReadBetTable();
}

void EnsureBetTable() {
  if (!BetPrize.empty()) return;
  ReadBetTable();
  if (!BetPrize.empty()) return;
  // Tells an empty table from one whose first bet does not fit: only the empty one is written, so
  // stored bets are not overwritten.
  if (store::getInt("BetPrize_0") == 0) {
    engine::log("bet table: the store holds no bets; writing the first-launch table");
    WriteFirstLaunchBets();
    ReadBetTable();
  }
  if (BetPrize.empty()) {
    // The stored first bet does not fit the coin range: play with the first
    // rung of the ladder in memory, leaving the store as it is.
    engine::log("bet table: no stored bet can be offered; playing the first-launch bets");
    BetPrize.assign(slot::kFirstBets, slot::kFirstBets + slot::kFirstBetCount);
  }
}
