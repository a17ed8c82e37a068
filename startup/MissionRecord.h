#pragma once
// The mission progress record: the three quest tables as one JSON text, kept
// under "MissonData" and exchanged with the game server.
//
//   {"Mission_1":{"Quest_Complate":"0","Quest_Complate_Notification":"0",
//                 "Quest_Complate_Score":"5"},"Mission_2":{...}}
//
// One member "Mission_<i + 1>" per quest index i, each an object of three
// decimal strings: the completed flag (0 or 1), the notification state and the
// progress count. Written compact, every object's members in byte order of
// their names (so "Mission_10" comes before "Mission_2"); the order means
// nothing to the reader.
#include <string>

namespace startup {

// Views of the three quest tables, `size` entries each.
struct QuestTables {
  int* score;      // MissonComplateData
  bool* complete;  // MissonComplate
  int* notice;     // MissonNotification
  int size;
};

// The record of quest indexes 0 to `lastIndex` (written with picojson). Indexes
// beyond the tables are left out; a negative `lastIndex` gives "{}".
std::string BuildMissionRecord(const QuestTables& tables, int lastIndex);

// Loads the tables from a record (read with RapidJSON). With n the number of
// top-level members, entry b (0 to n - 1) is loaded from "Mission_<b + 1>":
// the score and the notification state as atoi reads them, completed when the
// flag reads non-zero. What does not fit is skipped and leaves its entry as it
// was: an entry beyond the tables, a missing "Mission_<b + 1>" or one that is
// not an object, a missing inner member, a value that is not a string.
// Returns false, with the tables untouched, when the text is not a JSON object
// or has no members.
bool LoadMissionRecord(const std::string& text, const QuestTables& tables);

}  // namespace startup
