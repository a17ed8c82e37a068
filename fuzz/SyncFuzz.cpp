// The server sync's two answers through the splash screen's completions, as
// the HTTP client delivers them: the game data, then the user update. The
// input holds both bodies, split at the first "\n=====\n" (all of it is the
// game data when there is none; the user answer is then empty).
//
// What is checked: a failed answer (status 500, the same body) changes no
// global and no stored value; a successful one changes only the globals its
// table names; the user id it sets is stored as it is; the next upload's form
// body carries it as one field that decodes back to it; the mission record it
// stores loads into the quest tables or leaves them; the game's save and the
// next launch's load of those values keep them (a negative balance reads 0).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/core/MainThread.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "startup/SplashScreen.h"
#include "startup/rules/SyncRules.h"

namespace {

using Globals = std::map<std::string, std::string>;

Globals globals() {
  Globals out;
  for (const auto& kv : DescribeGameState()) out[kv.first] = kv.second;
  return out;
}

std::map<std::string, std::string> storeEntries() {
  std::map<std::string, std::string> out;
  for (const auto& e : engine::UserDefault::getInstance().allEntries()) out[e.key] = e.value;
  return out;
}

// The names of the globals that differ between two snapshots.
std::set<std::string> changed(const Globals& a, const Globals& b) {
  std::set<std::string> out;
  for (const auto& kv : b)
    if (a.at(kv.first) != kv.second) out.insert(kv.first);
  return out;
}

bool within(const std::set<std::string>& names, const std::set<std::string>& allowed) {
  for (const auto& n : names)
    if (!allowed.count(n)) return false;
  return true;
}

engine::HttpResponse answer(long code, const std::string& body) {
  engine::HttpResponse r;
  r.succeed = true;
  r.responseCode = code;
  r.body = body;
  return r;
}

// One field of a form body, decoded; "" and false when it is not there once.
bool formField(const std::string& body, const std::string& name, std::string& out) {
  int found = 0;
  size_t at = 0;
  while (at <= body.size()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    const std::string part = body.substr(at, end - at);
    if (part.compare(0, name.size() + 1, name + "=") == 0) {
      ++found;
      out.clear();
      for (size_t i = name.size() + 1; i < part.size(); ++i) {
        if (part[i] == '+') {
          out += ' ';
        } else if (part[i] == '%' && i + 2 < part.size()) {
          out += static_cast<char>(std::strtol(part.substr(i + 1, 2).c_str(), nullptr, 16));
          i += 2;
        } else {
          out += part[i];
        }
      }
    }
    at = end + 1;
  }
  return found == 1;
}

void freshProcess() {
  engine::UserDefault::reset();
  engine::UserDefault::setStorePath(fuzzsupport::scratchFolder() + "/store.sqlite");
  ResetGameState();
  store::setBool("isGameLaunchFirstTime", true);  // not the first launch
  store::setInt("QuestMax", slot::kMaxQuests);    // the save and the load walk every entry
  // A player with a history, as the launch loaded it.
  USERID = "localId1";
  store::setString("unique_id", USERID);
  TotalCoin = 123456;
  TotalGems = 77;
  GameLevel = 9;
  GameLevelPrgTotal = 5000;
  GameLevelPrgcaclulation = 1234;
  GlobalWinTotal = 99999;
  for (int i = 1; i <= 4; ++i) BoosterTotal[i] = i;
  for (int i = 0; i < slot::kQuestTableSize; ++i) MissonComplateData[i] = i;
  store::setString("MissonData", "{\"Mission_1\":{\"Quest_Complate_Score\":\"3\"}}");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    engine::adoptGameThread();
    return true;
  }();
  (void)once;
  fuzzsupport::quietLog();
  const std::string input = fuzzsupport::text(data, size);
  const std::string split = "\n=====\n";
  const size_t at = input.find(split);
  const std::string gameData = input.substr(0, at);
  const std::string user = at == std::string::npos ? std::string() : input.substr(at + split.size());

  freshProcess();
  engine::RefPtr<SplashScreen> splash(new SplashScreen());
  const Globals start = globals();
  const auto startStore = storeEntries();

  // Failed answers change nothing.
  const engine::HttpResponse failed1 = answer(500, gameData), failed2 = answer(500, user);
  splash->onstartGameDataFetchCompleted(nullptr, &failed1);
  splash->onstartDataFetchCompleted(nullptr, &failed2);
  if (globals() != start || storeEntries() != startStore) std::abort();

  // The game data: this run's countdowns and pacing only. (With no host the
  // device id is empty, so the update is not sent from here.)
  const engine::HttpResponse ok1 = answer(200, gameData);
  splash->onstartGameDataFetchCompleted(nullptr, &ok1);
  const Globals afterGameData = globals();
  if (!within(changed(start, afterGameData),
              {"NextWatchVideoRewardAdShowTime", "NextMiniSpinShowTime", "ParDayNumberofFullAd",
               "TotalNumberofSpinAfterAd", "TotalNumberOfDayAfterShowAd"}))
    std::abort();

  // The user record.
  const engine::HttpResponse ok2 = answer(200, user);
  splash->onstartDataFetchCompleted(nullptr, &ok2);
  const Globals afterUser = globals();
  if (!within(changed(afterGameData, afterUser),
              {"USERID", "TotalCoin", "TotalGems", "GameLevel", "GameLevelPrgTotal", "GameLevelPrgcaclulation",
               "GlobalWinTotal", "BoosterTotal", "MissonComplateData", "MissonComplate", "MissonNotification"}))
    std::abort();
  // The server's win total is read as 32 bits and widened with its sign.
  if (GlobalWinTotal < INT32_MIN || GlobalWinTotal > INT32_MAX) std::abort();
  if (store::getString("unique_id") != USERID || !store::getBool("isUpdateOnlineData")) std::abort();

  // The next upload: the server's id is one field and decodes back to itself.
  startup::UserUpload u;
  u.deviceId = "device";
  u.userId = USERID;
  u.totalCoin = TotalCoin;
  u.globalWinTotal = GlobalWinTotal;
  u.mission = store::getString("MissonData");
  std::string field;
  const std::string body = startup::BuildUpdateBody(u);
  if (!formField(body, "unique_id", field) || field != USERID) std::abort();
  if (!formField(body, "mission", field) || field != u.mission) std::abort();

  // The save and the next launch's load keep what the server gave.
  AppDelegate::UserDefaultSave();
  const Globals saved = globals();
  engine::UserDefault::reset();
  engine::UserDefault::setStorePath(fuzzsupport::scratchFolder() + "/store.sqlite");
  ResetGameState();
  AppDelegate::UserDefaultLoad();
  const Globals loaded = globals();
  for (const char* name : {"USERID", "GameLevelPrgcaclulation", "BoosterTotal", "MissonComplateData"})
    if (loaded.at(name) != saved.at(name)) std::abort();
  const int coins = std::atoi(saved.at("TotalCoin").c_str());
  if (TotalCoin != (coins < 0 ? 0 : coins)) std::abort();

  splash.reset();
  engine::UserDefault::reset();
  for (const char* suffix : {"", "-wal", "-shm"})
    std::remove((fuzzsupport::scratchFolder() + "/store.sqlite" + suffix).c_str());
  return 0;
}
