// store-crash: shows that the player's saved state survives a killed process,
// a cut store file and a full disk. It drives the game's own store writes (the
// launch-time load with its first-launch block and day change, the save, a
// spin's progress, a level-up, a coin credit) in child processes, breaks them,
// and checks the store from outside afterwards. See tools/store-crash/README.md.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/SavedState.h"
#include "app/Store.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::string>;

constexpr long long kDayMs = 86400000LL;
// Noon, local time, on 1 March 2026: every run's clock is a whole number of days later.
long long DayMs(int day) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 1;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&t)) * 1000LL + day * kDayMs;
}

std::string g_self;  // this program, for children run under strace
int g_failures = 0;

void Fail(const std::string& what) {
  ++g_failures;
  if (g_failures <= 20) std::fprintf(stderr, "store-crash: FAIL: %s\n", what.c_str());
}

// ---- the game's writes, driven by a counter ---------------------------------

// The writes a harness step makes, each through the call the game makes.
enum Op { kSave, kSpin, kLevelUp, kCredit, kOpCount };
const char* const kOpNames[] = {"save", "spin", "levelup", "credit"};

int QuestLast(const Values& store) {
  auto it = store.find("QuestMax");
  if (it == store.end()) return slot::kMaxQuests;
  return ClampQuestMax(std::atoi(it->second.c_str()));
}

// What step `op` with counter `k` leaves in the store, as the store's text.
Values OpWrites(Op op, long long k, int questLast) {
  Values w;
  auto n = [](long long v) { return std::to_string(v); };
  switch (op) {
    case kSave:
      w["TotalCoin"] = n(1000 + k);
      w["TotalGems"] = n(k % 500);
      w["GameLevel"] = n(1 + k % 90);
      w["GameLevelPrgTotal"] = n(12000 + k);
      w["GameLevelPrgcaclulation"] = n(k % 12000);
      w["GlobalWinTotal"] = n(static_cast<int32_t>(static_cast<uint32_t>(3000000000LL + k)));
      for (int i = 1; i <= 4; ++i) w[store::key("BoosterTotal_%d", i)] = n((k + i) % 9);
      for (int q = 0; q <= questLast; ++q) {
        w[store::key("Quest_Complate_Score%d", q)] = n(k + q);
        w[store::key("Quest_Complate_Notification%d", q)] = n((k + q) % 2);
        w[store::key("Quest_Complate_%d", q)] = n((k + q) % 3 == 0);
      }
      break;
    case kSpin: w["GameLevelPrgcaclulation"] = n(k % 12000); break;
    case kLevelUp:
      w["GameLevel"] = n(2 + k % 90);
      w["GameLevelPrgTotal"] = n(36000 + k);
      w["GameLevelPrgcaclulation"] = n(k % 1000);
      w[store::key("BetPrize_%d", int(5 + k % 10))] = n(3000 + k);
      break;
    case kCredit: w["TotalCoin"] = n(5000 + k); break;
    default: break;
  }
  return w;
}

// Sets the globals for step `op` and makes the game's call.
void ApplyOp(Op op, long long k) {
  switch (op) {
    case kSave:
      TotalCoin = int(1000 + k);
      TotalGems = int(k % 500);
      GameLevel = int(1 + k % 90);
      GameLevelPrgTotal = int(12000 + k);
      GameLevelPrgcaclulation = int(k % 12000);
      GlobalWinTotal = 3000000000LL + k;
      for (int i = 1; i <= 4; ++i) BoosterTotal[i] = int((k + i) % 9);
      for (int q = 0; q < slot::kQuestTableSize; ++q) {
        MissonComplateData[q] = int(k + q);
        MissonNotification[q] = int((k + q) % 2);
        MissonComplate[q] = (k + q) % 3 == 0;
      }
      AppDelegate::UserDefaultSave();
      break;
    case kSpin:
      GameLevelPrgcaclulation = int(k % 12000);
      StoreLevelProgress(false, -1);
      break;
    case kLevelUp: {
      const int index = int(5 + k % 10);
      GameLevel = int(2 + k % 90);
      GameLevelPrgTotal = int(36000 + k);
      GameLevelPrgcaclulation = int(k % 1000);
      BetPrize.assign(index + 1, 100);
      BetPrize[index] = int(3000 + k);
      StoreLevelProgress(true, index);
      break;
    }
    case kCredit:
      TotalCoin = int(5000 + k);
      store::setInt("TotalCoin", TotalCoin);  // the free-coins reward's own write
      break;
    default: break;
  }
}

// The values a completed first launch leaves under the keys the steps above write.
Values FirstLaunchWrites(int questLast) {
  Values w{{"TotalCoin", "100000"},       {"TotalGems", "10"},
           {"GameLevel", "1"},            {"GameLevelPrgTotal", "12000"},
           {"GameLevelPrgcaclulation", "0"}, {"GlobalWinTotal", "0"}};
  for (int i = 1; i <= 4; ++i) w[store::key("BoosterTotal_%d", i)] = "3";
  for (int q = 0; q <= questLast; ++q) {
    w[store::key("Quest_Complate_Score%d", q)] = "0";
    w[store::key("Quest_Complate_Notification%d", q)] = "0";
    w[store::key("Quest_Complate_%d", q)] = "0";
  }
  return w;
}

// Every key the first-launch block writes (besides the quest keys).
const char* const kFirstLaunchKeys[] = {
    "unique_id", "isGameLaunchFirstTime", "isMusicOn", "isSoundOn", "isReviewCancle",
    "isOneDayComplate", "NextWatchVideoRewardAdShowTime", "NextMiniSpinShowTime",
    "ParDayNumberofFullAd", "TotalNumberofSpinAfterAd", "TotalNumberOfDayAfterShowAd",
    "OneTimeAdsRedusePopBool", "TotalCoin", "GameLevelPrgTotal", "GameLevelPrgcaclulation",
    "GlobalWinTotal", "TotalGems", "GameLevel", "SpinLastDigit_1", "SpinLastDigit_2",
    "SpinLastDigit_3", "BoosterTotal_1", "BoosterTotal_2", "BoosterTotal_3", "BoosterTotal_4",
    "QuestMax", "isSpinEnable", "isMiniSpinEnable", "isRewordEnable", "isRewordShowEnable",
    "NoticeBool"};

// ---- looking at a store from outside ------------------------------------------

struct Snapshot {
  bool readable = false;  // opened, integrity check passed, table read in full
  std::string problem;
  Values values;
};

// Reads a store as a second program would. Read-only first; a log that needs
// SQLite's crash recovery can only be read by a writer, as the game opens it.
Snapshot ReadStore(const std::string& p, bool writable = false) {
  Snapshot s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(p.c_str(), &db, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY,
                      nullptr) != SQLITE_OK) {
    s.problem = "cannot open";
    sqlite3_close(db);
    return s;
  }
  sqlite3_stmt* st = nullptr;
  std::string check;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      check += t ? reinterpret_cast<const char*>(t) : "?";
    }
  } else {
    check = sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  if (!writable && (sqlite3_extended_errcode(db) & 0xff) == SQLITE_READONLY) {
    sqlite3_close(db);
    return ReadStore(p, true);
  }
  long long tables = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    tables = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  if (check != "ok") {
    s.problem = "integrity check: " + check;
  } else if (tables == 0) {
    s.readable = true;  // created, nothing committed yet
  } else if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr) == SQLITE_OK) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(st, 0);
      const unsigned char* v = sqlite3_column_text(st, 1);
      s.values[k ? reinterpret_cast<const char*>(k) : ""] = v ? reinterpret_cast<const char*>(v) : "";
    }
    s.readable = rc == SQLITE_DONE;
    if (!s.readable) s.problem = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  } else {
    s.problem = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return s;
}

std::string Get(const Values& v, const std::string& key) {
  auto it = v.find(key);
  return it == v.end() ? "absent" : it->second;
}

// The store's keys compared with what a model expects under the model's keys.
std::string Mismatch(const Values& store, const Values& expected) {
  for (const auto& [key, value] : expected)
    if (Get(store, key) != value)
      return key + " is " + Get(store, key) + ", expected " + value;
  return std::string();
}

int CountMarkers(const Values& v) {
  int markers = 0;
  for (const auto& kv : v)
    if (kv.first.rfind("Last_Date_", 0) == 0) ++markers;
  return markers;
}

// Groups written together must never be half there. `dayResets`: the day
// change is the only writer of the day's resets, so any marker implies them.
void CheckInvariants(const Values& v, const std::string& where, bool dayResets) {
  if (Get(v, "isGameLaunchFirstTime") == "1") {
    for (const char* key : kFirstLaunchKeys)
      if (!v.count(key)) Fail(where + ": first launch marked done but " + key + " is missing");
  }
  const int markers = CountMarkers(v);
  if (markers != std::atoi(Get(v, "isOneDayComplate").c_str()))
    Fail(where + ": " + std::to_string(markers) + " day markers but isOneDayComplate is " +
         Get(v, "isOneDayComplate"));
  if (dayResets && markers > 0 && Get(v, "SpinGetGems") != "2")
    Fail(where + ": a day marker without its SpinGetGems reset (" + Get(v, "SpinGetGems") + ")");
}

int CountBroken(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".broken-") != std::string::npos) ++n;
  return n;
}

// ---- child side ---------------------------------------------------------------

// A new game process on `store` with the wall clock at `clockMs`.
void StartGame(const std::string& store, long long clockMs) {
  ResetGameState();
  engine::Clock::setManual(clockMs);
  engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::NullAudioBackend>());
  engine::UserDefault::setStorePath(store);
}

// Children keep quiet: what matters comes back through their pipe.
void Quiet() {
  const int devnull = open("/dev/null", O_WRONLY);
  if (devnull >= 0) dup2(devnull, 2);
}

// Forks a quiet child with a pipe back to the parent. Returns 0 in the child,
// with `fd` the write end; in the parent the child's id, with `fd` the read end.
pid_t ForkChild(int& fd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Quiet();
    fd = fds[1];
    return 0;
  }
  close(fds[1]);
  fd = fds[0];
  return pid;
}

void Say(int fd, const std::string& line) {
  const std::string l = line + "\n";
  if (write(fd, l.data(), l.size()) < 0) _exit(5);
}

// `store-crash child load STORE CLOCK_MS`: one launch; prints the globals.
int ChildLoad(const std::string& store, long long clockMs) {
  StartGame(store, clockMs);
  AppDelegate::UserDefaultLoad();
  for (const auto& [name, value] : DescribeGameState()) std::printf("%s=%s\n", name.c_str(), value.c_str());
  return 0;
}

Values ParseState(const std::string& text) {
  Values v;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return v;
}

// Reads a child's pipe to its end, then waits for the child.
std::string Collect(int fd, pid_t pid, int& status) {
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fd);
  waitpid(pid, &status, 0);
  return out;
}

// Runs argv; its stdout is returned, the exit status stored.
std::string RunProgram(const std::vector<std::string>& args, int& status) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  return Collect(fds[0], pid, status);
}

// ---- kill at every write ------------------------------------------------------

// Kills a launch at its 1st, 2nd, ... write to the store files (SIGKILL injected
// by strace at the n-th pwrite64), until a launch finishes; after each kill the
// store must pass the integrity check and the next launch must show a state
// that is whole: the first-launch defaults, or the day change with all its resets.
int KillAtEveryWrite(const std::string& work) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) {
    Fail("strace is not installed (scripts/packages.txt lists it)");
    return 1;
  }
  struct Scenario {
    const char* name;
    bool fromTemplate;  // start from a store after one completed launch
  };
  const std::string tmpl = work + "/template";
  fs::create_directories(tmpl);
  int status = 0;
  RunProgram({g_self, "child", "load", tmpl + "/store.sqlite", std::to_string(DayMs(0))}, status);
  const Snapshot base = ReadStore(tmpl + "/store.sqlite");
  {
    // A day of play: the day's resets are visible when the next day comes.
    sqlite3* db = nullptr;
    sqlite3_open((tmpl + "/store.sqlite").c_str(), &db);
    sqlite3_exec(db,
                 "UPDATE kv SET value = 6 WHERE key = 'SpinGetGems';"
                 "UPDATE kv SET value = 0 WHERE key IN ('isSpinEnable', 'OneTimeAdsRedusePopBool');"
                 "UPDATE kv SET value = 3 WHERE key = 'MaximumFullAdsCount';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string oldId = Get(base.values, "unique_id");
  const Scenario scenarios[] = {{"first launch", false}, {"day change", true}};
  for (const Scenario& sc : scenarios) {
    int n = 1;
    for (;; ++n) {
      const std::string dir = work + "/at-write-" + std::to_string(n);
      fs::remove_all(dir);
      fs::create_directories(dir);
      const std::string store = dir + "/store.sqlite";
      if (sc.fromTemplate) fs::copy_file(tmpl + "/store.sqlite", store);
      const long long clock = DayMs(sc.fromTemplate ? 1 : 0);
      // LeakSanitizer cannot stop a traced process; leaks are checked in the runs below.
      const char* asan = std::getenv("ASAN_OPTIONS");
      RunProgram({"env", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64", "-e",
                  "inject=pwrite64:signal=SIGKILL:when=" + std::to_string(n), g_self, "child",
                  "load", store, std::to_string(clock)},
                 status);
      const bool killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                          (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
      const std::string where = std::string(sc.name) + ", killed at write " + std::to_string(n);
      if (!killed) {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(where + ": the launch failed");
        fs::remove_all(dir);
        break;
      }
      const Snapshot s = ReadStore(store);
      if (fs::exists(store) && !s.readable && !s.values.empty()) Fail(where + ": " + s.problem);
      if (s.readable) {
        CheckInvariants(s.values, where, !sc.fromTemplate);
        // The second day's marker comes with all of that day's resets.
        if (sc.fromTemplate && CountMarkers(s.values) == 2) {
          const std::string diff = Mismatch(s.values, {{"SpinGetGems", "2"}, {"isSpinEnable", "1"},
                                                      {"MaximumFullAdsCount", "0"},
                                                      {"OneTimeAdsRedusePopBool", "1"}});
          if (!diff.empty()) Fail(where + ": the day marker without its resets: " + diff);
        }
      }
      const Values st = ParseState(
          RunProgram({g_self, "child", "load", store, std::to_string(clock)}, status));
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(where + ": the next launch failed");
      if (CountBroken(dir) != 0) Fail(where + ": the next launch moved the store aside");
      const Values expectAfter =
          sc.fromTemplate
              ? Values{{"TotalCoin", "100000"}, {"isOneDayComplate", "2"}, {"SpinGetGems", "2"},
                       {"OneTimeAdsRedusePopBool", "true"}, {"isSpinEnable", "true"},
                       {"MaximumFullAdsCount", "0"}, {"USERID", oldId}}
              : Values{{"TotalCoin", "100000"}, {"TotalGems", "10"}, {"GameLevel", "1"},
                       {"GameLevelPrgTotal", "12000"}, {"BoosterTotal", "[3,3,3,3]"},
                       {"SpinLastDigit", "[7,7,7]"}, {"isMusicOn", "true"}, {"isSoundOn", "true"},
                       {"NoticeBool", "true"}, {"NextMiniSpinShowTime", "60"},
                       {"NextWatchVideoRewardAdShowTime", "5"}, {"ParDayNumberofFullAd", "25"},
                       {"TotalNumberofSpinAfterAd", "10"}, {"TotalNumberOfDayAfterShowAd", "1"},
                       {"isOneDayComplate", "1"}, {"SpinGetGems", "2"},
                       {"OneTimeAdsRedusePopBool", "true"}, {"MaxQuestLoop", Get(base.values, "QuestMax")}};
      const std::string diff = Mismatch(st, expectAfter);
      if (!diff.empty()) Fail(where + ", next launch: " + diff);
      if (Get(st, "USERID").size() != 8) Fail(where + ": user id " + Get(st, "USERID"));
      fs::remove_all(dir);
    }
    std::printf("store-crash: writes: %s killed at each of its %d writes; %d failures so far\n",
                sc.name, n - 1, g_failures);
  }
  return g_failures ? 1 : 0;
}

// ---- random kills ---------------------------------------------------------------

struct ChildReport {
  bool loadStarted = false, loadDone = false;
  struct Step {
    Op op;
    long long k;
    bool done;
  };
  std::vector<Step> steps;
};

ChildReport ParseReport(const std::string& text) {
  ChildReport r;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "L") r.loadStarted = true;
    else if (word == "l") r.loadDone = true;
    else if (word == "B") {
      int op;
      long long k;
      in >> op >> k;
      r.steps.push_back({Op(op), k, false});
    } else if (word == "E" && !r.steps.empty()) {
      r.steps.back().done = true;
    }
  }
  return r;
}

// Runs the game's writes in a child and SIGKILLs it at a random moment, `count`
// times. Every run is a new launch on a new day, then saves, spins, level-ups
// and credits until the kill. After each kill the store must pass SQLite's
// integrity check and hold exactly what the finished steps wrote, plus all or
// nothing of the step that was running.
int RandomKills(const std::string& work, int count, unsigned seed, int maxDelayUs) {
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string store = work + "/store.sqlite";
  std::mt19937 rng(seed);
  Values model;
  int pendingHits = 0, midLoad = 0, steps = 0;
  int installs = 0;
  for (int run = 0; run < count; ++run) {
    // Now and then a new installation, so that kills land in first launches too.
    if (run % 8 == 0) {
      for (const char* sfx : {"", "-wal", "-shm"}) fs::remove(store + sfx);
      model.clear();
      ++installs;
    }
    const Snapshot before = ReadStore(store);
    const bool firstLaunch = Get(before.values, "isGameLaunchFirstTime") != "1";
    const unsigned childSeed = rng();
    // Launches are short: a new installation is killed early, often inside its first launch.
    const int delayUs =
        std::uniform_int_distribution<int>(0, run % 8 == 0 ? maxDelayUs / 4 : maxDelayUs)(rng);
    int fd = -1;
    const pid_t pid = ForkChild(fd);
    if (pid < 0) return 1;
    if (pid == 0) {
      StartGame(store, DayMs(run));
      Say(fd, "L");
      AppDelegate::UserDefaultLoad();
      Say(fd, "l");
      std::mt19937 r(childSeed);
      for (long long k = run * 100000LL;; ++k) {
        const Op op = Op(std::uniform_int_distribution<int>(0, kOpCount - 1)(r));
        Say(fd, "B " + std::to_string(int(op)) + " " + std::to_string(k));
        ApplyOp(op, k);
        Say(fd, "E");
      }
    }
    usleep(delayUs);
    kill(pid, SIGKILL);
    int status = 0;
    const std::string text = Collect(fd, pid, status);
    if (!WIFSIGNALED(status)) {
      Fail("run " + std::to_string(run) + ": the child ended by itself");
      continue;
    }

    const ChildReport rep = ParseReport(text);
    const std::string where = "kill " + std::to_string(run);
    const Snapshot after = ReadStore(store);
    if (fs::exists(store) && !after.readable && rep.loadStarted) {
      Fail(where + ": " + after.problem);
      continue;
    }
    if (CountBroken(work) != 0) Fail(where + ": the store was moved aside");
    const int questLast = QuestLast(after.values);
    // The model before the step that was cut, and that step's writes.
    Values pending;
    bool cut = false;
    if (rep.loadStarted && firstLaunch) {
      if (rep.loadDone) {
        for (const auto& kv : FirstLaunchWrites(questLast)) model[kv.first] = kv.second;
      } else {
        pending = FirstLaunchWrites(questLast);
        cut = true;
        ++midLoad;
      }
    }
    for (const auto& step : rep.steps) {
      const Values w = OpWrites(step.op, step.k, questLast);
      if (step.done) {
        for (const auto& kv : w) model[kv.first] = kv.second;
        ++steps;
      } else {
        pending = w;
        cut = true;
      }
    }
    const std::string asBefore = Mismatch(after.values, model);
    if (!asBefore.empty()) {
      Values withPending = model;
      for (const auto& kv : pending) withPending[kv.first] = kv.second;
      const std::string asAfter = cut ? Mismatch(after.values, withPending) : asBefore;
      if (!asAfter.empty()) {
        Fail(where + ": neither the old nor the new values: " + asBefore + "; " + asAfter);
        model = after.values;  // go on from what is there
      } else {
        model = withPending;
        ++pendingHits;
      }
    }
    CheckInvariants(after.values, where, true);
  }
  std::printf(
      "store-crash: kills: %d random kills (up to %d us after the start; %d new installations), "
      "%d finished steps, %d kills inside a first launch, %d cut steps found committed; %d "
      "failures\n",
      count, maxDelayUs, installs, steps, midLoad, pendingHits, g_failures);
  return g_failures ? 1 : 0;
}

// ---- truncation -----------------------------------------------------------------

// A small real store with its log and shared-memory files, as a crash leaves
// them: one launch and a save checkpointed into the file, then more steps in
// the log only.
void MakeCrashedStore(const std::string& dir) {
  fs::create_directories(dir);
  const std::string store = dir + "/store.sqlite";
  pid_t pid = fork();
  if (pid == 0) {
    Quiet();
    StartGame(store, DayMs(0));
    AppDelegate::UserDefaultLoad();
    ApplyOp(kSave, 7);
    engine::UserDefault::reset();  // checkpoints the log into the file
    StartGame(store, DayMs(0));
    AppDelegate::UserDefaultLoad();
    for (long long k = 8; k < 20; ++k) ApplyOp(Op(k % kOpCount), k);
    _exit(0);  // no close: the log and the shared memory stay
  }
  int status = 0;
  waitpid(pid, &status, 0);
}

// Cuts the store, its log or its shared-memory file at `offsets` offsets spread
// over their sizes (0: every offset), and starts the game on each cut copy.
// The game must start every time; a file SQLite can still read keeps its values;
// only a file that fails SQLite's checks is moved aside (its values carried
// over when the whole table reads).
int Truncation(const std::string& work, int offsets) {
  fs::remove_all(work);
  const std::string fixture = work + "/fixture";
  MakeCrashedStore(fixture);
  const char* const suffixes[] = {"", "-wal", "-shm"};
  std::vector<std::pair<int, long long>> cuts;  // (file, offset)
  long long total = 0;
  std::vector<long long> sizes;
  for (const char* sfx : suffixes) {
    const std::string f = fixture + "/store.sqlite" + sfx;
    sizes.push_back(fs::exists(f) ? static_cast<long long>(fs::file_size(f)) : 0);
    total += sizes.back();
  }
  if (sizes[1] == 0) Fail("the fixture has no log file");
  const long long wanted = offsets <= 0 || offsets > total ? total : offsets;
  for (long long i = 0; i < wanted; ++i) {
    long long at = i * total / wanted;
    int file = 0;
    while (at >= sizes[file]) at -= sizes[file++];
    cuts.push_back({file, at});
  }
  int movedAside = 0, kept = 0, carried = 0, fresh = 0;
  const std::string dir = work + "/cut";
  for (const auto& [file, at] : cuts) {
    const std::string where = std::string("store.sqlite") + suffixes[file] + " cut at " + std::to_string(at);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* sfx : suffixes) {
      const std::string f = fixture + "/store.sqlite" + sfx;
      if (fs::exists(f)) fs::copy_file(f, dir + "/store.sqlite" + sfx);
    }
    fs::resize_file(dir + "/store.sqlite" + suffixes[file], static_cast<uintmax_t>(at));
    // What SQLite itself makes of the cut files, on a copy of them.
    const std::string ref = work + "/ref";
    fs::remove_all(ref);
    fs::copy(dir, ref);
    Snapshot r;
    std::error_code ec;
    if (fs::file_size(ref + "/store.sqlite", ec) == 0 && fs::exists(ref + "/store.sqlite-wal") &&
        fs::file_size(ref + "/store.sqlite-wal") > 32) {
      r.problem = "a log without its main file";  // SQLite cannot read it
    } else {
      // A writable open, as the game's: it replays the log and rebuilds the shared memory.
      r = ReadStore(ref + "/store.sqlite", true);
    }
    int fd = -1;
    const pid_t pid = ForkChild(fd);
    if (pid < 0) return 1;
    if (pid == 0) {
      std::string logs;
      engine::setLogHook([&](const std::string& l) { logs += l + " | "; });
      StartGame(dir + "/store.sqlite", DayMs(0));
      AppDelegate::UserDefaultLoad();
      Say(fd, std::to_string(TotalCoin) + " " + logs);
      _exit(0);
    }
    int status = 0;
    const std::string text = Collect(fd, pid, status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Fail(where + ": the game did not start");
      continue;
    }
    const std::string coins = text.substr(0, text.find(' '));
    const bool moved = CountBroken(dir) > 0;
    const bool flag = Get(r.values, "isGameLaunchFirstTime") == "1";
    // A readable store keeps its coins; an unreadable one is moved aside and
    // starts fresh (100000 from the first launch).
    const std::string expectCoins = r.readable && flag ? Get(r.values, "TotalCoin") : "100000";
    if (moved == r.readable) Fail(where + (moved ? ": a readable store was moved aside" : ": an unreadable store was kept in place"));
    if (coins != expectCoins && !(moved && coins == Get(r.values, "TotalCoin")))
      Fail(where + ": coins " + coins + ", expected " + expectCoins + " (" + r.problem + ") log: " + text);
    if (moved) {
      ++movedAside;
      if (text.find("with its") != std::string::npos) ++carried;
      else ++fresh;
    } else {
      ++kept;
    }
  }
  fs::remove_all(dir);
  std::printf("store-crash: truncation: %zu cuts over %lld bytes (store %lld, log %lld, shared memory %lld): "
              "%d kept in place, %d moved aside (%d with their values carried over, %d fresh); %d failures\n",
              cuts.size(), total, sizes[0], sizes[1], sizes[2], kept, movedAside, carried, fresh, g_failures);
  return g_failures ? 1 : 0;
}

// ---- disk full ------------------------------------------------------------------

// The store's files may not grow past a limit (the kernel refuses the write as
// on a full disk). Saves keep coming: the ones that do not fit fail with a log
// line and leave the previous save whole; once there is room again saves work.
int DiskFull(const std::string& work) {
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string store = work + "/store.sqlite";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    Quiet();
    int failedLogs = 0;
    engine::setLogHook([&](const std::string& l) {
      if (l.find("could not be saved") != std::string::npos) ++failedLogs;
    });
    StartGame(store, DayMs(0));
    AppDelegate::UserDefaultLoad();
    ApplyOp(kSave, 1);
    signal(SIGXFSZ, SIG_IGN);
    const auto wal = fs::file_size(store + "-wal");
    struct rlimit lim {};
    getrlimit(RLIMIT_FSIZE, &lim);
    const rlim_t oldLimit = lim.rlim_cur;
    lim.rlim_cur = wal + 16384;
    setrlimit(RLIMIT_FSIZE, &lim);
    int ok = 0, failed = 0, bad = 0;
    long long lastGood = 1;
    for (long long k = 2; k < 40; ++k) {
      const int before = failedLogs;
      ApplyOp(kSave, k);
      const Snapshot s = ReadStore(store);
      const Values expect = OpWrites(kSave, failedLogs > before ? lastGood : k, QuestLast(s.values));
      if (!s.readable || !Mismatch(s.values, expect).empty()) ++bad;
      if (failedLogs > before) ++failed;
      else { ++ok; lastGood = k; }
    }
    lim.rlim_cur = oldLimit;
    setrlimit(RLIMIT_FSIZE, &lim);
    ApplyOp(kSave, 100);
    const Snapshot s = ReadStore(store);
    const bool recovered = s.readable && Mismatch(s.values, OpWrites(kSave, 100, QuestLast(s.values))).empty();
    std::printf("store-crash: disk full: %d saves fitted, %d refused with a log line, %d left a wrong store; "
                "after room was made the next save %s\n",
                ok, failed, bad, recovered ? "was stored" : "was NOT stored");
    std::fflush(nullptr);
    _exit(bad == 0 && failed > 0 && recovered ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("disk full: see the line above");
  return g_failures ? 1 : 0;
}

const char kUsage[] =
    "usage: store-crash MODE --work DIR [options]\n"
    "  writes                 kill the first launch and the day change at each of their writes (strace)\n"
    "  kills [--count N] [--seed S] [--max-delay-us U]\n"
    "                         N random SIGKILLs during the game's store writes (default 1000)\n"
    "  truncate [--offsets N] cut the store files at N offsets spread over them (default 500, 0 = every offset)\n"
    "  full                   saves on a disk that fills up\n"
    "  all [--count N] [--offsets N]   every mode above\n";

}  // namespace

int main(int argc, char** argv) {
  g_self = fs::canonical("/proc/self/exe").string();
  if (argc >= 5 && std::string(argv[1]) == "child" && std::string(argv[2]) == "load")
    return ChildLoad(argv[3], std::atoll(argv[4]));
  if (argc < 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const std::string mode = argv[1];
  std::string work;
  int count = 1000, offsets = 500, maxDelayUs = 20000;
  unsigned seed = 1;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) {
      std::fprintf(stderr, "store-crash: %s needs a value\n%s", a.c_str(), kUsage);
      return 2;
    }
    if (a == "--work") work = v;
    else if (a == "--count") count = std::atoi(v);
    else if (a == "--offsets") offsets = std::atoi(v);
    else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
    else if (a == "--max-delay-us") maxDelayUs = std::atoi(v);
    else {
      std::fprintf(stderr, "store-crash: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
    ++i;
  }
  if (work.empty() || count < 0 || maxDelayUs < 0) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::setLogHook([](const std::string&) {});  // children report what matters
  fs::create_directories(work);
  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  if (mode == "writes" || mode == "all") rc |= KillAtEveryWrite(work + "/writes");
  if (mode == "kills" || mode == "all") rc |= RandomKills(work + "/kills", count, seed, maxDelayUs);
  if (mode == "truncate" || mode == "all") rc |= Truncation(work + "/truncate", offsets);
  if (mode == "full" || mode == "all") rc |= DiskFull(work + "/full");
  if (mode != "writes" && mode != "kills" && mode != "truncate" && mode != "full" && mode != "all") {
    std::fprintf(stderr, "store-crash: unknown mode %s\n%s", mode.c_str(), kUsage);
    return 2;
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("store-crash: %s done in %.1f s: %d failures\n", mode.c_str(), s, g_failures);
  return rc ? 1 : 0;
}
