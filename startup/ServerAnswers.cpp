/*
 * Parses a server reply and copies the wanted members into optionals, so a caller can tell a value
 * that was left out from a zero. Both readers go through parse and section, then pull fields with
 * number, nonEmptyText or text, each stricter than the one after. The results own their strings
 * and outlive the document.
 */
#include "startup/ServerAnswers.h"

#include <rapidjson/document.h>

#include "startup/rules/SyncRules.h"

namespace startup {
namespace {

// The object member `name` of the body's root object, or null.
const rapidjson::Value* section(const rapidjson::Document& doc, const char* name) {
  if (doc.HasParseError() || !doc.IsObject()) return nullptr;
  auto it = doc.FindMember(name);
  if (it == doc.MemberEnd() || !it->value.IsObject()) return nullptr;
  // Points into doc, so it is valid only while the caller's document lives.
  return &it->value;
}

std::optional<std::string> text(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  if (it == object.MemberEnd() || !it->value.IsString()) return std::nullopt;
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::optional<std::string> nonEmptyText(const rapidjson::Value& object, const char* name) {
  auto v = text(object, name);
  if (v && v->empty()) return std::nullopt;
  return v;
}

std::optional<int> number(const rapidjson::Value& object, const char* name) {
  auto v = nonEmptyText(object, name);
  // Without this an empty string would be read as 0 and could pass for a real value.
  if (!v) return std::nullopt;
  return AtoiLike(*v);
}

void parse(rapidjson::Document& doc, const std::string& body) {
  doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
}

}  // namespace

GameDataAnswer ReadGameDataAnswer(const std::string& body) {
  rapidjson::Document doc;
  parse(doc, body);
  GameDataAnswer a;
  const rapidjson::Value* g = section(doc, "gamedata");
  if (!g) return a;
  a.nextRewardAdTime = number(*g, "nextRewardAdTime");
  a.nextMiniSpinTime = number(*g, "nextMiniSpinTime");
  a.totalFullAdShowPerDay = number(*g, "totalFullAdShowPerDay");
  a.numberOfSpinAdShow = number(*g, "numberOfSpinAdShow");
  a.afterDayAdShow = number(*g, "afterDayAdShow");
  return a;
}

UserAnswer ReadUserAnswer(const std::string& body) {
  rapidjson::Document doc;
  parse(doc, body);
  UserAnswer a;
  const rapidjson::Value* u = section(doc, "user");
  if (!u) return a;
  // Set before any field is read, so a user object with no usable members still differs from no
  // user.
  a.hasUser = true;
  a.uniqueId = nonEmptyText(*u, "unique_id");
  a.totalCoin = number(*u, "totalCoin");
  a.totalGems = number(*u, "totalGems");
  a.gameLevel = number(*u, "gameLevel");
  a.gameLevelProgTotal = number(*u, "gameLevelProgTotal");
  a.gameLevelProgCalculation = number(*u, "gameLevelProgCalculation");
  a.globalWinAmount = number(*u, "globalWinAmount");
  // boosters[i] takes its meaning from the order of kBoosterFields.
  for (int i = 0; i < 4; ++i) a.boosters[i] = number(*u, kBoosterFields[i]);
  a.mission = text(*u, "mission");
  return a;
}

}  // namespace startup
