#include "startup/MissionRecord.h"

#include <picojson.h>
#include <rapidjson/document.h>

#include "startup/rules/SyncRules.h"

namespace startup {
namespace {

constexpr char kScore[] = "Quest_Complate_Score";
constexpr char kComplete[] = "Quest_Complate";
constexpr char kNotice[] = "Quest_Complate_Notification";

std::string missionName(int index) { return "Mission_" + std::to_string(index + 1); }

// The value of a string member, or false when it is absent or not a string.
bool stringMember(const rapidjson::Value& object, const char* name, std::string& out) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return false;
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

}  // namespace

std::string BuildMissionRecord(const QuestTables& t, int lastIndex) {
  // picojson's object is a std::map: it serialises in byte order of the names.
  picojson::object record;
  for (int i = 0; i <= lastIndex && i < t.size; ++i) {
    picojson::object mission;
    mission[kScore] = picojson::value(std::to_string(t.score[i]));
    mission[kComplete] = picojson::value(std::string(t.complete[i] ? "1" : "0"));
    mission[kNotice] = picojson::value(std::to_string(t.notice[i]));
    record[missionName(i)] = picojson::value(mission);
  }
  return picojson::value(record).serialize();
}

bool LoadMissionRecord(const std::string& text, const QuestTables& t) {
  rapidjson::Document doc;
  // Iterative: a record nested thousands deep costs heap, not stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError() || !doc.IsObject() || doc.MemberCount() == 0) return false;
  const int n = static_cast<int>(doc.MemberCount());
  for (int b = 0; b < n && b < t.size; ++b) {
    auto it = doc.FindMember(missionName(b).c_str());
    if (it == doc.MemberEnd() || !it->value.IsObject()) continue;
    std::string v;
    if (stringMember(it->value, kScore, v)) t.score[b] = AtoiLike(v);
    if (stringMember(it->value, kComplete, v)) t.complete[b] = AtoiLike(v) != 0;
    if (stringMember(it->value, kNotice, v)) t.notice[b] = AtoiLike(v);
  }
  return true;
}

}  // namespace startup
