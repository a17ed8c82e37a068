/*
 * Turns the sums of a run into JSON text and back, and joins the sums of separate shards. Reading
 * passes a parsed document through Reader objects that share one error string: the first failure
 * fills it and later field reads do nothing, so a batch of reads needs only one check at its end.
 * Both reading and merging build their result in locals and hand it over as the last step, after
 * the cross-checks. The field names are spelled out once for writing and once for reading, so a
 * new or renamed field has to change in both places.
 */
#include "slot/maths/ShardFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cinttypes>
#include <cstdio>

#include "common/CommandLine.h"
#include "slot/config/LevelConfig.h"
#include "slot/maths/Run.h"

namespace slot {
namespace {

constexpr const char* kFormat = "slot-sim sums";
// Reading accepts this exact number only, so raising it makes all files written before unreadable.
constexpr int kVersion = 1;
// Also keeps N within the seven digits that ParseShard lets through: 2^20 is 1048576.
constexpr uint64_t kMaxShards = uint64_t{1} << 20;
using u128 = unsigned __int128;
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;
using Json = rapidjson::Value;

// Takes digits from the low end and puts each in front: 205 grows as "5", "05", "205". Zero needs
// its own return because the loop would leave an empty text, which parseU128 refuses.
std::string u128Text(u128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return s;
}

// Accepts decimal digits only, with no sign or spaces, and leaves `out` alone on failure.
bool parseU128(const std::string& s, u128& out) {
  // 2^128 - 1 has 39 digits, so a longer text is refused before any arithmetic.
  if (s.empty() || s.size() > 39) return false;
  u128 v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    // Unsigned arithmetic wraps, and dividing back shows it: when v holds the first 38 digits of
    // 2^128 - 1, a last digit 5 gives the maximum, while 6 wraps to 0 and 0 / 10 is no longer v.
    const u128 next = v * 10 + static_cast<unsigned>(c - '0');
    if (next / 10 != v) return false;  // passed 2^128 - 1
    v = next;
  }
  out = v;
  return true;
}

// Pads with zeros to 16 digits, the exact length ReadShardJson demands for "machine".
std::string hex64(uint64_t v) {
  char buf[19];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// Takes a pointer and a length so that the fixed arrays and the growing vectors of SessionTotals
// share it; n = 0 writes an empty array.
void writeCounts(Writer& w, const char* name, const uint64_t* v, size_t n) {
  w.Key(name);
  w.StartArray();
  for (size_t i = 0; i < n; ++i) w.Uint64(v[i]);
  w.EndArray();
}

void writeMoments(Writer& w, const char* name, const Moments& m) {
  w.Key(name);
  w.StartObject();
  w.Key("sum");
  w.Int64(m.sum);
  w.Key("sumSq");
  // The sum of squares goes out as a string because rapidjson's integers end at 64 bits.
  w.String(u128Text(m.sumSq).c_str());
  w.EndObject();
}

// Reads fields of one object, remembering the first problem with its path.
class Reader {
 public:
  Reader(const Json& obj, std::string path, std::string& error)
      : obj_(obj), path_(std::move(path)), error_(error) {}

  // The gate for every typed read below: once an error is set it returns null without looking, so
  // later reads cannot replace the first reason, and their outputs keep their old values.
  const Json* member(const char* name) {
    if (!ok()) return nullptr;
    auto it = obj_.FindMember(name);
    if (it == obj_.MemberEnd()) {
      fail(std::string("has no \"") + name + "\"");
      return nullptr;
    }
    return &it->value;
  }
  // Both bounds are inclusive. IsUint64 is false for negative numbers and for anything written
  // with a fraction, so 5.0 is refused as well as -5.
  bool u64(const char* name, uint64_t& out, uint64_t low = 0, uint64_t high = UINT64_MAX) {
    const Json* v = member(name);
    if (!v) return false;
    if (!v->IsUint64() || v->GetUint64() < low || v->GetUint64() > high)
      return fail(std::string("\"") + name + "\" must be a whole number from " +
                  std::to_string(low) + " to " + std::to_string(high));
    out = v->GetUint64();
    return true;
  }
  // `low` and `high` must lie within Int, since the cast below relies on them to lose nothing.
  template <class Int>
  bool integer(const char* name, Int& out, int64_t low, int64_t high) {
    const Json* v = member(name);
    if (!v) return false;
    if (!v->IsInt64() || v->GetInt64() < low || v->GetInt64() > high)
      return fail(std::string("\"") + name + "\" must be a whole number from " +
                  std::to_string(low) + " to " + std::to_string(high));
    out = static_cast<Int>(v->GetInt64());
    return true;
  }
  bool boolean(const char* name, bool& out) {
    const Json* v = member(name);
    if (!v) return false;
    if (!v->IsBool()) return fail(std::string("\"") + name + "\" must be true or false");
    out = v->GetBool();
    return true;
  }
  bool string(const char* name, std::string& out) {
    const Json* v = member(name);
    if (!v) return false;
    if (!v->IsString()) return fail(std::string("\"") + name + "\" must be a string");
    // Copies by length, so a string with a zero character inside is kept whole.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
  }
  const Json* object(const char* name) {
    const Json* v = member(name);
    if (v && !v->IsObject()) fail(std::string("\"") + name + "\" must be an object");
    return ok() ? v : nullptr;
  }
  // SIZE_MAX as `exactSize` means any length will do.
  const Json* array(const char* name, size_t exactSize = SIZE_MAX) {
    const Json* v = member(name);
    if (!v) return nullptr;
    if (!v->IsArray()) {
      fail(std::string("\"") + name + "\" must be an array");
      return nullptr;
    }
    if (exactSize != SIZE_MAX && v->Size() != exactSize) {
      fail(std::string("\"") + name + "\" must hold " + std::to_string(exactSize) + " entries");
      return nullptr;
    }
    return v;
  }
  // `out` is cleared and filled while the entries are checked, so after a failure it may hold the
  // first few of them.
  bool counts(const char* name, std::vector<uint64_t>& out, size_t exactSize = SIZE_MAX) {
    const Json* a = array(name, exactSize);
    if (!a) return false;
    out.clear();
    out.reserve(a->Size());
    for (const Json& e : a->GetArray()) {
      if (!e.IsUint64()) return fail(std::string("\"") + name + "\" must hold whole numbers");
      out.push_back(e.GetUint64());
    }
    return true;
  }
  bool moments(const char* name, Moments& out) {
    const Json* v = object(name);
    if (!v) return false;
    // The nested reader writes to the same error string with a longer path, so a bad sum is
    // reported under "totals".line and also stops the outer reader.
    Reader r(*v, path_ + "." + name, error_);
    std::string sq;
    if (!r.integer("sum", out.sum, INT64_MIN, INT64_MAX) || !r.string("sumSq", sq)) return false;
    if (!parseU128(sq, out.sumSq))
      return fail(std::string("\"") + name + ".sumSq\" must be a whole number below 2^128");
    return true;
  }
  // Returns false in all cases, so that callers can report and leave in one statement.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = path_ + " " + what;
    return false;
  }
  bool ok() const { return error_.empty(); }

 private:
  // The object and the error string are only referred to, so both must outlive the reader; the
  // path is its own copy.
  const Json& obj_;
  std::string path_;
  std::string& error_;
};

template <size_t N>
bool toArray(const std::vector<uint64_t>& v, std::array<uint64_t, N>& out) {
  if (v.size() != N) return false;
  for (size_t i = 0; i < N; ++i) out[i] = v[i];
  return true;
}

// Sets `overflow` but never clears it, so one flag can gather the result of several sums.
uint64_t sumOf(const std::vector<uint64_t>& v, bool& overflow) {
  uint64_t s = 0;
  for (uint64_t x : v) overflow |= __builtin_add_overflow(s, x, &s);
  return s;
}

// The counts that must agree with each other in a file that the simulator wrote.
bool consistent(const ShardSums& s, std::string& error) {
  // The tests below rest on how PlaySession counts: each paid spin enters one win bin, and each
  // award adds one to a reel count. The first test that fails gives the reason.
  const SessionTotals& t = s.totals;
  // An overflow in the block loop is not reported there; it makes the win-distribution test fail,
  // since that one also looks at the flag.
  bool overflow = false;
  uint64_t blockSpins = 0;
  int64_t blockSum = 0;
  for (const ChunkBlock& b : t.blocks) {
    overflow |= __builtin_add_overflow(blockSpins, b.spins, &blockSpins);
    overflow |= __builtin_add_overflow(blockSum, b.sum, &blockSum);
  }
  // Rounds up: 1000 spins in chunks of 300 make 4 chunks, the last with index 3. The limits in
  // ReadShardJson (chunk at least 1, both values at most half the 64-bit range) keep the division
  // defined and the addition from wrapping. A run of 0 spins has 0 chunks, hence the `chunks > 0`
  // test before `chunks - 1`.
  const uint64_t chunks = (s.run.spins + s.run.chunk - 1) / s.run.chunk;
  const std::vector<uint64_t> awards(t.awardsByReels.begin(), t.awardsByReels.end());
  const std::vector<uint64_t> cards(t.cardTotals.begin(), t.cardTotals.end());
  // Two of the tests are less plain. If hits exceed the paid spins, the unsigned difference wraps
  // to more than the paid spins, which bin 0 cannot equal, so that is refused too. Series may be
  // fewer than triggers because a retrigger counts as an award but starts no new series.
  const char* wrong = nullptr;
  if (t.paidSpins > s.run.spins)
    wrong = "more paid spins than the run has";
  else if (sumOf(t.winBins, overflow) != t.paidSpins || overflow)
    wrong = "the win distribution does not add up to the paid spins";
  else if (!t.winBins.empty() && t.paidSpins - t.hits != t.winBins[0])
    wrong = "the spins without a win do not match the hits";
  else if (blockSpins != t.paidSpins || blockSum != t.total.sum)
    wrong = "the convergence stretches do not add up to the run";
  else if (!t.blocks.empty() && chunks > 0 && t.blocks.size() > ConvergenceBlock(chunks - 1) + 1)
    wrong = "the convergence has more stretches than the run";
  else if (sumOf(awards, overflow) != t.freeSpinTriggers || overflow)
    wrong = "the free-spin awards by reels do not add up";
  else if (sumOf(cards, overflow) != t.bonusGames || overflow)
    wrong = "the lucky-card totals do not add up to the games";
  else if (sumOf(t.seriesSpins, overflow) > t.freeSpinTriggers || overflow)
    wrong = "more free-spin series than awards";
  else if (t.largestWin < 0)
    wrong = "a negative largest win";
  if (!wrong) return true;
  error = std::string("its sums do not hold together: ") + wrong;
  return false;
}

}  // namespace

// MergeShardSums adds sums only when this holds, so a new setting that changes the figures must be
// compared here, and also written and read.
bool RunKey::operator==(const RunKey& o) const {
  return seed == o.seed && spins == o.spins && shards == o.shards && fastRng == o.fastRng &&
         level == o.level && betLevel == o.betLevel && bet == o.bet &&
         freeSpins == o.freeSpins && bonus == o.bonus && booster == o.booster &&
         chunk == o.chunk && machine == o.machine;
}

std::string RunKey::describe() const {
  // snprintf cuts the text at the buffer's size rather than overrun it. The temporary string from
  // hex64 lives until the call ends, so its pointer is valid there.
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "%" PRIu64 " paid spins in %" PRIu64 " shard(s), seed %" PRIu64
                ", rng %s, level %d, bet level %d, free spins %s, bonus %s, booster %d, "
                "machine %s",
                spins, shards, seed, fastRng ? "fast" : "game", level, betLevel,
                freeSpins ? "on" : "off", bonus ? "on" : "off", booster, hex64(machine).c_str());
  return buf;
}

std::string RunKey::machineHex() const { return hex64(machine); }

uint64_t MachineFingerprint(const LevelConfig& cfg) {
  uint64_t h = 0xcbf29ce484222325ull;
  // Feeds each value as eight bytes, lowest first, so the result does not depend on the machine's
  // byte order or on the width of the field. The order of the calls below is part of the result:
  // changing it gives the same tables another fingerprint, and their older files no longer merge
  // with new ones.
  auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
      h *= 0x100000001b3ull;
    }
  };
  mix(cfg.lineTotal());
  for (const Payline& l : cfg.lines)
    for (int reel = 1; reel <= kReels; ++reel) mix(l[reel]);
  for (int n = kFirstRegular; n <= kLastRegular; ++n) {
    mix(cfg.pay.minValue[n]);
    for (int c = 0; c <= kReels; ++c) mix(cfg.pay.prize[n][c]);
  }
  for (int64_t w : cfg.pay.winPrize) mix(w);
  return h;
}

std::string WriteShardJson(const ShardSums& s) {
  rapidjson::StringBuffer buf;
  Writer w(buf);
  // Keeps the long count arrays on one line each instead of one line per number.
  w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
  const RunKey& r = s.run;
  const SessionTotals& t = s.totals;
  w.StartObject();
  w.Key("format");
  w.String(kFormat);
  w.Key("version");
  w.Int(kVersion);
  w.Key("run");
  w.StartObject();
  w.Key("seed");
  w.Uint64(r.seed);
  w.Key("spins");
  w.Uint64(r.spins);
  w.Key("shards");
  w.Uint64(r.shards);
  w.Key("rng");
  w.String(r.fastRng ? "fast" : "game");
  w.Key("level");
  w.Int(r.level);
  w.Key("betLevel");
  w.Int(r.betLevel);
  w.Key("bet");
  w.Int64(r.bet);
  w.Key("freeSpins");
  w.Bool(r.freeSpins);
  w.Key("bonus");
  w.Bool(r.bonus);
  w.Key("booster");
  w.Int(r.booster);
  w.Key("chunk");
  w.Uint64(r.chunk);
  w.Key("machine");
  w.String(hex64(r.machine).c_str());
  w.EndObject();
  w.Key("shardsHeld");
  w.StartArray();
  // Written in the order held; ReadShardJson refuses a list that is not strictly ascending.
  for (uint64_t k : s.shards) w.Uint64(k);
  w.EndArray();
  w.Key("plist");
  w.String(s.plist.c_str(), static_cast<rapidjson::SizeType>(s.plist.size()));
  w.Key("totals");
  w.StartObject();
  const std::pair<const char*, uint64_t> counts[] = {
      {"sessions", t.sessions},       {"paidSpins", t.paidSpins},
      {"freeSpinsPlayed", t.freeSpinsPlayed}, {"forcedLosses", t.forcedLosses},
      {"hits", t.hits},               {"freeSpinTriggers", t.freeSpinTriggers},
      {"freeSpinsAwarded", t.freeSpinsAwarded}, {"bonusGames", t.bonusGames},
      {"clampedWins", t.clampedWins}};
  for (const auto& [name, v] : counts) {
    w.Key(name);
    w.Uint64(v);
  }
  w.Key("largestWin");
  w.Int64(t.largestWin);
  writeMoments(w, "line", t.line);
  writeMoments(w, "freeSpin", t.freeSpin);
  writeMoments(w, "bonusGame", t.bonusGame);
  writeMoments(w, "total", t.total);
  writeCounts(w, "awardsByReels", t.awardsByReels.data(), t.awardsByReels.size());
  writeCounts(w, "cardTotals", t.cardTotals.data(), t.cardTotals.size());
  writeCounts(w, "winBins", t.winBins.data(), t.winBins.size());
  writeCounts(w, "seriesSpins", t.seriesSpins.data(), t.seriesSpins.size());
  w.Key("blocks");
  w.StartArray();
  for (const ChunkBlock& b : t.blocks) {
    // Each block is a bare [spins, sum] pair, and its position in the array is its stretch number,
    // so empty blocks must be written too.
    w.StartArray();
    w.Uint64(b.spins);
    w.Int64(b.sum);
    w.EndArray();
  }
  w.EndArray();
  w.EndObject();
  w.EndObject();
  return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

bool ReadShardJson(const std::string& text, ShardSums& out, std::string& error) {
  // Needed before any Reader is made: a reader takes a non-empty error as a failure already met
  // and would read nothing.
  error.clear();
  rapidjson::Document doc;
  doc.Parse(text.c_str(), text.size());
  if (doc.HasParseError()) {
    error = std::string("is not JSON (") + rapidjson::GetParseError_En(doc.GetParseError()) +
            " at byte " + std::to_string(doc.GetErrorOffset()) + ")";
    return false;
  }
  if (!doc.IsObject()) {
    error = "is not a JSON object";
    return false;
  }
  ShardSums s;
  Reader top(doc, "the file", error);
  std::string format;
  int version = 0;
  // Format and version come first, so that a foreign file is refused for what it is and not for
  // some field it lacks.
  if (!top.string("format", format)) return false;
  if (format != kFormat) return top.fail("is not a slot-sim sums file (format \"" + format + "\")");
  if (!top.integer("version", version, 0, INT32_MAX)) return false;
  if (version != kVersion)
    return top.fail("has version " + std::to_string(version) + "; this slot-sim reads version " +
                    std::to_string(kVersion));

  const Json* run = top.object("run");
  if (!run) return false;
  Reader r(*run, "\"run\"", error);
  std::string rng, machine;
  RunKey& k = s.run;
  // The results of these reads are ignored on purpose; the single ok() test after them catches the
  // first that failed.
  r.u64("seed", k.seed);
  r.u64("spins", k.spins, 0, UINT64_MAX / 2);
  r.u64("shards", k.shards, 1, kMaxShards);
  r.string("rng", rng);
  r.integer("level", k.level, 1, 1000000);
  r.integer("betLevel", k.betLevel, 0, kMaxBets - 1);
  r.integer("bet", k.bet, 1, kCoinMax);
  r.boolean("freeSpins", k.freeSpins);
  r.boolean("bonus", k.bonus);
  r.integer("booster", k.booster, 0, 4);
  r.u64("chunk", k.chunk, 1, UINT64_MAX / 2);
  r.string("machine", machine);
  if (!r.ok()) return false;
  if (rng != "game" && rng != "fast") return r.fail("\"rng\" must be \"game\" or \"fast\"");
  k.fastRng = rng == "fast";
  char* end = nullptr;
  k.machine = std::strtoull(machine.c_str(), &end, 16);
  // strtoull stops at the first character it cannot use, so `end` must have reached the
  // terminator.
  if (machine.size() != 16 || *end != '\0') return r.fail("\"machine\" must be 16 hex digits");

  std::vector<uint64_t> held;
  if (!top.counts("shardsHeld", held) || !top.string("plist", s.plist)) return false;
  if (held.empty()) return top.fail("holds no shard (\"shardsHeld\" is empty)");
  // Strictly ascending numbers within 1..N cannot outnumber N, so complete() may compare counts
  // alone. The walk in MergeShardSums needs this order as well: 1, 3 of 4 passes, while 3, 1 and
  // 1, 1 are refused.
  for (size_t i = 0; i < held.size(); ++i) {
    if (held[i] < 1 || held[i] > k.shards)
      return top.fail("holds shard " + std::to_string(held[i]) + " of a run of " +
                      std::to_string(k.shards));
    if (i > 0 && held[i] <= held[i - 1])
      return top.fail("must list \"shardsHeld\" once each, in ascending order");
  }
  s.shards = held;

  const Json* totals = top.object("totals");
  if (!totals) return false;
  Reader t(*totals, "\"totals\"", error);
  SessionTotals& x = s.totals;
  std::pair<const char*, uint64_t*> counts[] = {
      {"sessions", &x.sessions},       {"paidSpins", &x.paidSpins},
      {"freeSpinsPlayed", &x.freeSpinsPlayed}, {"forcedLosses", &x.forcedLosses},
      {"hits", &x.hits},               {"freeSpinTriggers", &x.freeSpinTriggers},
      {"freeSpinsAwarded", &x.freeSpinsAwarded}, {"bonusGames", &x.bonusGames},
      {"clampedWins", &x.clampedWins}};
  for (auto& [name, v] : counts) t.u64(name, *v);
  t.integer("largestWin", x.largestWin, 0, INT64_MAX);
  t.moments("line", x.line);
  t.moments("freeSpin", x.freeSpin);
  t.moments("bonusGame", x.bonusGame);
  t.moments("total", x.total);
  std::vector<uint64_t> awards, cards;
  t.counts("awardsByReels", awards, x.awardsByReels.size());
  t.counts("cardTotals", cards, x.cardTotals.size());
  t.counts("winBins", x.winBins);
  t.counts("seriesSpins", x.seriesSpins);
  if (!t.ok()) return false;
  // The exact sizes were enforced by counts() above, so these copies cannot fail and their results
  // are not tested.
  toArray(awards, x.awardsByReels);
  toArray(cards, x.cardTotals);
  const Json* blocks = t.array("blocks");
  if (!blocks) return false;
  for (const Json& b : blocks->GetArray()) {
    // The array and size tests must come first, because Size() and indexing are valid only on an
    // array with those entries.
    if (!b.IsArray() || b.Size() != 2 || !b[0].IsUint64() || !b[1].IsInt64())
      return t.fail("\"blocks\" must hold [spins, sum] pairs of whole numbers");
    x.blocks.push_back({b[0].GetUint64(), b[1].GetInt64()});
  }
  if (!consistent(s, error)) return false;
  // `out` is written only here, so a refused text leaves the caller's value as it was.
  out = std::move(s);
  return true;
}

bool MergeShardSums(ShardSums& a, const ShardSums& b, std::string& error) {
  if (a.run != b.run) {
    error = "they are not shards of the same run:\n  " + a.run.describe() + "\n  " +
            b.run.describe();
    return false;
  }
  std::vector<uint64_t> shards;
  size_t i = 0, j = 0;
  // Walks both ascending lists at once, taking the smaller head: 1, 4 and 2, 3 give 1, 2, 3, 4.
  // Equal numbers must meet at the heads, which is how a shard held twice is found; adding it
  // would count its spins double.
  while (i < a.shards.size() || j < b.shards.size()) {
    if (i < a.shards.size() && j < b.shards.size() && a.shards[i] == b.shards[j]) {
      error = "shard " + std::to_string(a.shards[i]) + " of " + std::to_string(a.run.shards) +
              " is given twice";
      return false;
    }
    if (j >= b.shards.size() || (i < a.shards.size() && a.shards[i] < b.shards[j]))
      shards.push_back(a.shards[i++]);
    else
      shards.push_back(b.shards[j++]);
  }
  // The addition works on a copy, since an overflow may show only after some fields have been
  // added.
  SessionTotals sum = a.totals;
  bool overflow = false;
  // The lambda is generic because the fields are signed and unsigned 64-bit and unsigned 128-bit
  // integers. The built-in stores the wrapped value and reports it, so the merge runs to its end
  // and the copy is then dropped.
  sum.mergeWith(b.totals,
                [&overflow](auto& x, auto y) { overflow |= __builtin_add_overflow(x, y, &x); });
  if (overflow) {
    error = "their sums pass the range of their integers";
    return false;
  }
  // Each part can pass this limit alone and still break it with the other: 600 and 600 paid spins
  // of a run of 1000.
  if (sum.paidSpins > a.run.spins) {
    error = "together they hold more paid spins than the run has";
    return false;
  }
  a.totals = std::move(sum);
  a.shards = std::move(shards);
  return true;
}

bool ParseShard(const std::string& text, uint64_t& k, uint64_t& n, std::string& error) {
  const size_t slash = text.find('/');
  // The length limit leaves room for 1048576, the largest N, and refuses longer texts before they
  // are parsed.
  auto number = [](const std::string& s, uint64_t& v) { return s.size() <= 7 && cli::parseUnsigned(s, 0, 9999999, v); };
  uint64_t kk = 0, nn = 0;
  if (slash == std::string::npos || !number(text.substr(0, slash), kk) ||
      !number(text.substr(slash + 1), nn) || nn < 1 || nn > kMaxShards || kk < 1 || kk > nn) {
    error = "--shard must be K/N with 1 <= K <= N <= " + std::to_string(kMaxShards) +
            ", not \"" + text + "\"";
    return false;
  }
  // Set only once both numbers have passed: "3/8" gives k = 3 and n = 8, while "9/8" leaves both
  // as they were.
  k = kk;
  n = nn;
  return true;
}

}  // namespace slot
