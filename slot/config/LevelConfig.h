#pragma once
// Reads "LevelInfo.plist": the paylines, the pay table, the base prize per bet
// level and the quests. A missing or malformed file or a missing key is logged
// once and reads as 0; nothing here fails hard. What the file's rules still
// read but is plainly not meant (a <real> or a boolean in an integer field,
// text after a number, a "Value" outside 1-5, a repeated key, no paylines) is
// read as they say and reported the same way, so that the simulator can refuse
// the file. The result holds the flat pay table the evaluation uses on its hot
// path.
#include <string>
#include <vector>

#include "engine/platform/Value.h"
#include "slot/rules/Paylines.h"
#include "slot/rules/Quests.h"
#include "slot/rules/SlotTypes.h"

namespace slot {

struct QuestInfo {
  std::string title;        // "String_1"
  std::string description;  // "String_2" (also the notice text)
  std::string rewardText;   // "String_3"
  int target = 0;           // "String_4"
  int coins = 0;            // "String_5"
};

struct LevelConfig {
  std::vector<Payline> lines;  // payline i is lines[i - 1]; LineTotal = lines.size()
  PayTable pay;
  std::vector<QuestInfo> quests;
  int questCount = 0;  // entry count of "Quest" (before the cap of 14)
  // Everything that was missing or malformed, one line each (empty when the file is complete).
  std::vector<std::string> problems;

  bool ok() const { return problems.empty(); }
  int lineTotal() const { return static_cast<int>(lines.size()); }

  // Builds the configuration from a root dictionary; `nameForLog` names the source.
  static LevelConfig fromValueMap(const engine::ValueMap& root, const std::string& nameForLog);
  // Reads a property-list file by path.
  static LevelConfig loadFile(const std::string& path);
  // Reads a resource by name through the engine's search paths ("LevelInfo.plist").
  static LevelConfig loadResource(const std::string& name = "LevelInfo.plist");
};

}  // namespace slot
