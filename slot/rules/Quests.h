#pragma once
// The size of the quest tables. "LevelInfo.plist" lists at most kMaxQuests
// quests ("Quest_0" to "Quest_13"); the saved state walks the tables for the
// indexes 0 to the quest count inclusive, so they hold one entry more.
namespace slot {

constexpr int kMaxQuests = 14;
constexpr int kQuestTableSize = kMaxQuests + 1;

}  // namespace slot
