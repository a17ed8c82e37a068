// The splash screen's server sync and the mission record.
//
// Request 1, POST <server>/marigold/users/gameData with an empty body, fetches
// this run's countdown lengths and ad pacing (globals only; the store keeps
// its own values for the next launch). Whatever its outcome, request 2, POST
// <server>/marigold/users/updateUser, uploads the user's totals and takes the
// server's user record, whose values replace the local ones. Only the end of
// request 2 ends the sync. A failed request changes nothing and is not
// repeated; nothing is shown to the player.
#include <chrono>
#include <cstring>

#include "app/GameState.h"
#include "app/Store.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "startup/DeviceId.h"
#include "startup/MissionRecord.h"
#include "startup/ServerAnswers.h"
#include "startup/ServerSettings.h"
#include "startup/SplashScreen.h"
#include "startup/rules/SplashRules.h"
#include "startup/rules/SyncRules.h"

using namespace engine;
using namespace startup;

namespace {

constexpr char kGameDataPath[] = "/marigold/users/gameData";
constexpr char kUpdateUserPath[] = "/marigold/users/updateUser";
constexpr char kMissionKey[] = "MissonData";

QuestTables questTables() {
  return QuestTables{MissonComplateData, MissonComplate, MissonNotification, slot::kQuestTableSize};
}

// Success is a completed transfer with status 200 exactly.
bool answered(const HttpResponse* r) { return r && r->succeed && r->responseCode == 200; }

void applyGameData(const GameDataAnswer& a) {
  if (a.nextRewardAdTime) NextWatchVideoRewardAdShowTime = *a.nextRewardAdTime;
  if (a.nextMiniSpinTime) NextMiniSpinShowTime = *a.nextMiniSpinTime;
  if (a.totalFullAdShowPerDay) ParDayNumberofFullAd = *a.totalFullAdShowPerDay;
  if (a.numberOfSpinAdShow) TotalNumberofSpinAfterAd = *a.numberOfSpinAdShow;
  if (a.afterDayAdShow) TotalNumberOfDayAfterShowAd = *a.afterDayAdShow;
}

int serverBalance(const char* name, int value) {
  if (value >= 0) return value;
  engine::log("sync: the server's %s is %d, which is not a balance; using 0", name, value);
  return 0;
}

// The user record's members in their order. The numbers change the globals
// only (the next save stores them); the user id and the mission record are
// written at once.
void applyUser(const UserAnswer& a) {
  if (a.uniqueId) {
    USERID = *a.uniqueId;
    store::setString("unique_id", USERID);
  }
  // A negative count is not a balance: it reads as 0, as a stored one does at
  // the launch (a credit could otherwise never bring it back above 0 in time).
  if (a.totalCoin) TotalCoin = serverBalance("TotalCoin", *a.totalCoin);
  if (a.totalGems) TotalGems = serverBalance("TotalGems", *a.totalGems);
  if (a.gameLevel) GameLevel = *a.gameLevel;
  if (a.gameLevelProgTotal) GameLevelPrgTotal = *a.gameLevelProgTotal;
  if (a.gameLevelProgCalculation) GameLevelPrgcaclulation = *a.gameLevelProgCalculation;
  if (a.globalWinAmount) GlobalWinTotal = static_cast<int64_t>(*a.globalWinAmount);
  for (int i = 0; i < 4; ++i)
    if (a.boosters[i]) BoosterTotal[i + 1] = *a.boosters[i];
  if (a.mission) store::setString(kMissionKey, *a.mission);
}

UserUpload currentUpload(const std::string& deviceId) {
  UserUpload u;
  u.deviceId = deviceId;
  u.isUpdateOnlineData = store::getBool("isUpdateOnlineData");
  u.isUpdateFirstTimeData = store::getBool("isUpdateFirstTimeData");
  u.userId = USERID;
  u.totalCoin = TotalCoin;
  u.totalGems = TotalGems;
  u.gameLevel = GameLevel;
  u.gameLevelPrgTotal = GameLevelPrgTotal;
  u.gameLevelPrgcaclulation = GameLevelPrgcaclulation;
  u.globalWinTotal = GlobalWinTotal;
  for (int i = 0; i < 4; ++i) u.boosters[i] = BoosterTotal[i + 1];
  u.mission = store::getString(kMissionKey);
  return u;
}

}  // namespace

std::string SplashScreen::serverBase() {
  std::string base = ServerSettings::baseUrl();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

void SplashScreen::startGameDataGet() {
  const std::string base = serverBase();
  if (base.empty()) {
    log("sync: no server address is set (server.base_url); nothing is sent");
    endSync("no server");
    return;
  }
  syncStart_ = std::chrono::steady_clock::now();
  post(kGameDataPath, std::string(), 0, &SplashScreen::onstartGameDataFetchCompleted);
}

void SplashScreen::post(const char* path, std::string body, long timeoutMs, Completion completion) {
  HttpRequest r;
  r.method = HttpRequest::Method::Post;
  r.url = serverBase() + path;
  r.body = std::move(body);
  const char* name = std::strrchr(path, '/');
  r.tag = name ? name + 1 : path;  // "gameData", "updateUser" in the log
  r.timeoutMs = timeoutMs;
  // The client runs and destroys the callback on the game thread; the
  // reference keeps the screen alive until then.
  r.callback = [self = RefPtr<SplashScreen>(this), completion](const HttpResponse& resp) {
    ((*self).*completion)(&HttpClient::getInstance(), &resp);
  };
  HttpClient::getInstance().send(std::move(r));
}

void SplashScreen::onstartGameDataFetchCompleted(HttpClient*, const HttpResponse* response) {
  if (!answered(response)) {
    scheduleOnce([this](float) { startDataGet(); }, "startDataGet", kUpdateRetryDelay);
    return;
  }
  applyGameData(ReadGameDataAnswer(response->body));
  startDataGet();
}

void SplashScreen::startDataGet() {
  const std::string deviceId = SyncDeviceId();
  if (deviceId.empty()) {
    log("sync: the host gives no device id; the update is not sent");
    endSync("no device id");
    return;
  }
  const long total = HttpClient::getInstance().totalTimeoutMs();
  const long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - syncStart_)
                                             .count());
  const long budget = RemainingSyncBudgetMs(total, elapsed);
  if (budget == 0) {
    log("sync: the game data took the whole time-out of %ld ms; the update is not sent", total);
    endSync("out of time");
    return;
  }
  post(kUpdateUserPath, BuildUpdateBody(currentUpload(deviceId)), budget, &SplashScreen::onstartDataFetchCompleted);
}

void SplashScreen::onstartDataFetchCompleted(HttpClient*, const HttpResponse* response) {
  if (!answered(response)) {
    endSync("update failed");
    return;
  }
  const UserAnswer answer = ReadUserAnswer(response->body);
  if (answer.hasUser) {
    applyUser(answer);
    getMissonData();
    if (!store::getBool("isUpdateFirstTimeData")) store::setBool("isUpdateFirstTimeData", true);
  }
  store::setBool("isUpdateOnlineData", true);  // flushed
  endSync(answer.hasUser ? "updated" : "answer without a user");
}

void SplashScreen::endSync(const char* outcome) {
  isDataSyncComplete = true;
  log("splash: sync ended (%s) at %.3f s", outcome, Director::getInstance()->getTotalTime());
  scheduleOnce([this](float) { gotoHome(); }, "gotoHomeAfterSync", kHandOverDelay);
}

void SplashScreen::updateMissonData() {
  const int last = ClampQuestMax(store::getInt("QuestMax"));
  // Not flushed here: the sync's next flush, or any later one, writes it out.
  UserDefault::getInstance().setStringForKey(kMissionKey, BuildMissionRecord(questTables(), last));
}

void SplashScreen::getMissonData() {
  if (!LoadMissionRecord(store::getString(kMissionKey), questTables()))
    log("sync: the mission record is not a JSON object with members; the quest tables stay");
}
