#pragma once
// The sums of a simulator run (or of some of its shards) as a JSON file, and
// their merge. A file names its run (everything that decides the figures) and
// the shards it holds; files of the same run with no shard in common add up,
// in integers, to exactly the sums one machine gets for those shards. Files
// from outside are checked field by field: a broken, edited or foreign file is
// refused with the reason, never half read.
#include <cstdint>
#include <string>
#include <vector>

#include "slot/maths/Session.h"

namespace slot {

struct LevelConfig;

// Everything that decides a run's figures.
struct RunKey {
  uint64_t seed = 1;
  uint64_t spins = 0;   // paid spins of the whole run (all shards)
  uint64_t shards = 1;  // N of --shard K/N
  bool fastRng = false;
  int level = 3;
  int betLevel = 0;
  int64_t bet = 0;
  bool freeSpins = true;
  bool bonus = true;
  int booster = 0;
  uint64_t chunk = 0;    // paid spins per chunk
  uint64_t machine = 0;  // MachineFingerprint of the paylines and pay table

  bool operator==(const RunKey& o) const;
  bool operator!=(const RunKey& o) const { return !(*this == o); }
  std::string describe() const;  // one line for messages
  std::string machineHex() const;
};

// FNV-1a over the paylines and every pay-table figure.
uint64_t MachineFingerprint(const LevelConfig& cfg);

struct ShardSums {
  RunKey run;
  std::vector<uint64_t> shards;  // shard numbers K (1..N) held, ascending
  std::string plist;             // where the pay table was read (for people only)
  SessionTotals totals;

  bool complete() const { return shards.size() == run.shards; }
};

// The JSON text of `s` (format "slot-sim sums", version 1).
std::string WriteShardJson(const ShardSums& s);
// Reads one file's text; false with the reason in `error`.
bool ReadShardJson(const std::string& text, ShardSums& out, std::string& error);
// Adds `b` to `a`: the same run, no shard in both, no sum passing its integer
// range; otherwise false with the reason and `a` unchanged.
bool MergeShardSums(ShardSums& a, const ShardSums& b, std::string& error);

// Parses "K/N" (1 <= K <= N <= 2^20); false with a message.
bool ParseShard(const std::string& text, uint64_t& k, uint64_t& n, std::string& error);

}  // namespace slot
