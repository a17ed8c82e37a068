/*
 * Turns a property list into the flat tables of a LevelConfig, filling in defaults where the data
 * falls short and noting each shortfall. A file or resource name leads to a root dictionary, which
 * fromValueMap() walks section by section: paylines, pay table, base prizes, quests. All lookups
 * go through one Reader, which writes its findings into the problems of the configuration being
 * built, so a result always comes back and ok() tells whether anything was reported.
 */
#include "slot/config/LevelConfig.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace slot {
namespace {

using engine::Value;
using engine::ValueMap;

// Digits with an optional leading '-': the text of an integer, nothing around it.
bool plainWholeNumber(const std::string& t) {
  // An empty text and a lone "-" have no digit after the sign and are refused; so are "+5" and "
  // 5".
  const size_t first = (!t.empty() && t[0] == '-') ? 1 : 0;
  if (first >= t.size()) return false;
  for (size_t i = first; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Looks values up and reports what is missing. Inside a dictionary that is itself
// missing nothing more is reported: the one line about the dictionary says it.
struct Reader {
  // The source name is part of the log key, so the same finding in two files is logged for each of
  // them.
  std::string name;
  LevelConfig& cfg;

  struct Dict {
    Value value;
    bool present = false;
  };

  void problem(const std::string& what) {
    // Each finding is kept in the configuration, even when logOnce() has already logged the same
    // text for an earlier load.
    cfg.problems.push_back(what);
    engine::logOnce(name + "|" + what, "%s: %s", name.c_str(), what.c_str());
  }

  // The dictionary under `key`, or an empty one (logged) when it is missing or not a dictionary.
  Dict dict(const Dict& parent, const std::string& key, const std::string& path) {
    const Value& v = parent.value[key];
    if (v.isMap()) return {v, true};
    if (parent.present) {
      if (v.isNull())
        problem("missing key " + path + "; reading it as empty");
      else
        problem("key " + path + " is not a dictionary; reading it as empty");
    }
    return {Value(ValueMap{}), false};
  }

  // The integer under `key`, or 0 (logged) when missing or not a number. Values
  // beyond the 32-bit range are cut to it.
  int64_t integer(const Dict& parent, const std::string& key, const std::string& path) {
    const Value& v = parent.value[key];
    if (v.isNull()) {
      if (parent.present) problem("missing key " + path + "; reading 0");
      return 0;
    }
    if (v.isMap() || v.isArray()) {
      problem("key " + path + " is not a number; reading 0");
      return 0;
    }
    // The default asked for when there is no number lies far outside the 32-bit range, so it
    // cannot be confused with a value that would be accepted uncut.
    const int64_t sentinel = INT64_MIN;
    int64_t n = v.asInt64(sentinel);
    if (n == sentinel) {
      problem("key " + path + " is not a number; reading 0");
      return 0;
    }
    // Read as the integer value of the stored text, as the file's rules say,
    // but what is plainly not meant as an integer is reported.
    const std::string as = std::to_string(n);
    if (v.type() == Value::Type::Real)
      problem("key " + path + " is a <real>, not an <integer>; reading " + as);
    else if (v.type() == Value::Type::Bool)
      problem("key " + path + " is a boolean, not an <integer>; reading " + as);
    else if (v.type() == Value::Type::String && !plainWholeNumber(v.asString()))
      problem("key " + path + " is not a plain whole number; reading " + as);
    // Callers cast many of these results to int, which loses nothing after this cut: 3000000000 is
    // reported and becomes 2147483647.
    if (n > INT32_MAX || n < INT32_MIN) {
      problem("key " + path + " leaves the 32-bit range; cut to it");
      n = n > INT32_MAX ? INT32_MAX : INT32_MIN;
    }
    return n;
  }

  std::string text(const Dict& parent, const std::string& key, const std::string& path) {
    const Value& v = parent.value[key];
    if (v.isNull()) {
      if (parent.present) problem("missing key " + path + "; reading it as empty");
      return {};
    }
    return v.asString();
  }
};

}  // namespace

LevelConfig LevelConfig::fromValueMap(const ValueMap& rootMap, const std::string& nameForLog) {
  LevelConfig cfg;
  Reader rd{nameForLog, cfg};
  Reader::Dict root{Value(rootMap), true};
  // Clearing the flag leaves one finding for an empty root instead of one for each section; the
  // sections below still run and fill in their zeros.
  if (rootMap.empty()) {
    rd.problem("no configuration read (missing, empty or malformed file); everything reads as 0");
    root.present = false;
  }

  // Paylines.
  const Reader::Dict lineValue(rd.dict(root, "LineValue", "LineValue"));
  // The number of entries decides which keys are read: three entries mean the keys "1", "2" and
  // "3", whatever the entries are really called.
  int lineCount = static_cast<int>(lineValue.value.asMap().size());
  if (lineValue.present && lineCount == 0) rd.problem("LineValue has no paylines");
  if (lineCount > kMaxLines) {
    rd.problem("LineValue has " + std::to_string(lineCount) + " entries; using the first " +
               std::to_string(kMaxLines));
    lineCount = kMaxLines;
  }
  for (int i = 1; i <= lineCount; ++i) {
    const std::string key = std::to_string(i);
    const std::string path = "LineValue/" + key;
    const Reader::Dict entry(rd.dict(lineValue, key, path));
    Payline line{};
    for (int reel = 1; reel <= kReels; ++reel) {
      const std::string rk = std::to_string(reel);
      int64_t row = rd.integer(entry, rk, path + "/" + rk);
      // Checked while still 64 bits wide and before it is stored, so each row in a payline lies
      // from 0 to kRows - 1.
      if (row < 0 || row >= kRows) {
        rd.problem("row of " + path + "/" + rk + " is not 0, 1 or 2; reading 0");
        row = 0;
      }
      line[reel] = static_cast<int>(row);
    }
    // Added even when the entry was missing, as a line of zero rows, so that payline i stays at
    // lines[i - 1].
    cfg.lines.push_back(line);
  }

  // Pay table.
  const Reader::Dict chack(rd.dict(root, "ChackValue", "ChackValue"));
  for (int n = kFirstRegular; n <= kLastRegular; ++n) {
    const std::string key = std::to_string(n);
    const std::string path = "ChackValue/" + key;
    const Reader::Dict entry(rd.dict(chack, key, path));
    cfg.pay.minValue[n] = static_cast<int>(rd.integer(entry, "MinValue", path + "/MinValue"));
    const Reader::Dict numbers(rd.dict(entry, "ValueNumber", path + "/ValueNumber"));
    const int count = static_cast<int>(numbers.value.asMap().size());
    // Indexed by run length, with place 0 unused. A separate flag is needed because a first entry
    // with a prize of 0 also counts as taken: for run length 3 with prizes 0 and then 80, the
    // table keeps 0.
    std::array<bool, kReels + 1> seen{};
    for (int k = 1; k <= count; ++k) {
      const std::string kk = std::to_string(k);
      const std::string kpath = path + "/ValueNumber/" + kk;
      const Reader::Dict item(rd.dict(numbers, kk, kpath));
      const int64_t value = rd.integer(item, "Value", kpath + "/Value");
      const int64_t prize = rd.integer(item, "Prize", kpath + "/Prize");
      // A missing item has already been reported and reads as 0, so only an item that is there is
      // reported for its run length.
      if (item.present && (value < 1 || value > kReels))
        rd.problem("Value of " + kpath + " is not a run length from 1 to 5; the entry pays nothing");
      // The first entry of a run length is the one that pays.
      if (value >= 1 && value <= kReels && !seen[value]) {
        seen[value] = true;
        cfg.pay.prize[n][value] = prize;
      }
    }
  }

  // Base prize per bet level.
  const Reader::Dict winPrize(rd.dict(root, "WinPrize", "WinPrize"));
  // Bet levels count from 0, unlike the paylines, so the keys start at "0". A missing level is
  // reported and keeps its place with a prize of 0.
  for (int level = 0; level < kWinPrizeLevels; ++level) {
    const std::string key = std::to_string(level);
    cfg.pay.winPrize[level] = rd.integer(winPrize, key, "WinPrize/" + key);
  }

  // Quests.
  const Reader::Dict quest(rd.dict(root, "Quest", "Quest"));
  // Keeps the full count while the local copy is capped: with 16 entries questCount is 16, but
  // quests holds only kMaxQuests of them.
  cfg.questCount = static_cast<int>(quest.value.asMap().size());
  int questCount = cfg.questCount;
  if (questCount > kMaxQuests) {
    rd.problem("Quest has " + std::to_string(questCount) + " entries; using the first " +
               std::to_string(kMaxQuests));
    questCount = kMaxQuests;
  }
  // Quest keys also start at 0, so "Quest_0" lands in quests[0]; a missing quest still takes its
  // place, with empty texts and zeros.
  for (int i = 0; i < questCount; ++i) {
    const std::string key = "Quest_" + std::to_string(i);
    const std::string path = "Quest/" + key;
    const Reader::Dict entry(rd.dict(quest, key, path));
    QuestInfo q;
    q.title = rd.text(entry, "String_1", path + "/String_1");
    q.description = rd.text(entry, "String_2", path + "/String_2");
    q.rewardText = rd.text(entry, "String_3", path + "/String_3");
    q.target = static_cast<int>(rd.integer(entry, "String_4", path + "/String_4"));
    q.coins = static_cast<int>(rd.integer(entry, "String_5", path + "/String_5"));
    cfg.quests.push_back(std::move(q));
  }
  return cfg;
}

LevelConfig LevelConfig::loadFile(const std::string& path) {
  engine::PlistReport report;
  // The reading fills the report as a side effect, so its repeated keys can be added only after
  // this call. They make ok() false even when every value was read without trouble.
  LevelConfig cfg = fromValueMap(engine::readPlistFile(path, &report), path);
  // The reader logged each repeated key once already.
  for (const std::string& key : report.duplicateKeys)
    cfg.problems.push_back("key " + key + " appears twice; the last value is used");
  return cfg;
}

LevelConfig LevelConfig::loadResource(const std::string& name) {
  const std::string full = engine::FileUtils::getInstance().fullPathForFilename(name);
  // A name that is not found goes through the same path as an empty file: the result is all zeros
  // with one finding, logged under the resource name instead of a full path.
  if (full.empty()) return fromValueMap({}, name);
  return loadFile(full);
}

}  // namespace slot
