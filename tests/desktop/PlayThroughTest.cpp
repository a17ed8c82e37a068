// The play-through (docs/playthrough): the built runner, headless, against the
// development game server over HTTPS with the desktop host's ad simulator. A
// new player's first launch (day 1), then day 2 played by a script; the dumps
// at each step are checked against what the screens should have done, and a
// second run of the same seed, clock and scripts must give the same final
// dump and the same screenshots, byte for byte.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/ScratchDir.h"


namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

pid_t Spawn(std::vector<std::string> args, const std::string& out, std::vector<std::string> env = {}) {
  return mgtest::Spawn(std::move(args), out, {true, std::move(env)});
}

int Wait(pid_t pid) { return mgtest::WaitExit(pid); }

// How far two screenshots of the same step are apart: the mean over pixels of
// the largest channel difference, and the share of pixels off by more than 32.
struct PictureDistance {
  bool comparable = false;
  double mean = 0, farShare = 0;
};

PictureDistance Distance(const std::string& a, const std::string& b) {
  PictureDistance d;
  SDL_Surface* sa = IMG_Load(a.c_str());
  SDL_Surface* sb = IMG_Load(b.c_str());
  SDL_Surface* ca = sa ? SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_Surface* cb = sb ? SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (ca && cb && ca->w == cb->w && ca->h == cb->h) {
    d.comparable = true;
    long long sum = 0, far = 0;
    for (int y = 0; y < ca->h; ++y) {
      const auto* ra = static_cast<const uint8_t*>(ca->pixels) + y * ca->pitch;
      const auto* rb = static_cast<const uint8_t*>(cb->pixels) + y * cb->pitch;
      for (int x = 0; x < ca->w; ++x) {
        int m = 0;
        for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(ra[4 * x + k] - rb[4 * x + k]));
        sum += m;
        far += m > 32;
      }
    }
    const double n = double(ca->w) * ca->h;
    d.mean = sum / n;
    d.farShare = far / n;
  }
  for (SDL_Surface* s : {sa, sb, ca, cb})
    if (s) SDL_FreeSurface(s);
  return d;
}

// A virtual X server on a free display, stopped with the object. It must not
// reset when its last client leaves (the first run's window), or the next
// run's window may find it mid-reset.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& log) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // A server that did not come up, or whose socket is not there, is
    // stopped and another started (a display number raced for).
    for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt) {
      const int n = start(log);
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (n >= 0 && access(socket.c_str(), F_OK) == 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
        display_ = ":" + std::to_string(n);
      } else {
        stop();
      }
    }
  }
  ~VirtualDisplay() { stop(); }
  const std::string& display() const { return display_; }

 private:
  // Starts Xvfb; the display number it reports once it accepts clients, or -1.
  int start(const std::string& log) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "1280x800x24", "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    // The number and a line break; EOF when the server gave up.
    std::string text;
    char c = 0;
    while (pid_ > 0 && text.size() < 16) {
      const ssize_t got = read(fds[0], &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || c == '\n') break;
      text += c;
    }
    close(fds[0]);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(text.c_str());
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      Wait(pid_);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// One whole play-through in its own folder: a fresh server database and store.
struct PlayThrough {
  std::string dir;
  std::string display;  // set: in a real window on this X display, else headless
  int day1 = -1, day2 = -1;
  std::string log;

  void run() {
    const std::string src = std::string(MG_SOURCE_DIR) + "/docs/playthrough";
    const std::string bin = MG_BINARY_DIR;
    fs::create_directories(dir + "/shots");
    const std::string port = dir + "/port";
    const pid_t server = Spawn({bin + "/tools/devserver/marigold-devserver", "--https", "--port", "0",
                                "--port-file", port, "--cert-out", dir + "/cert.pem", "--db",
                                dir + "/devserver.sqlite", "--game-data", src + "/gamedata.json", "--quiet"},
                               dir + "/server.log");
    ASSERT_GT(server, 0);
    for (int i = 0; i < 400 && ReadFile(port).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string p = ReadFile(port);
    if (!p.empty()) {
      std::ofstream(dir + "/game.settings") << "server.base_url = https://127.0.0.1:" << std::stoi(p)
                                            << "\nhttp.ca_file = " << dir << "/cert.pem\n";
      auto script = [&](const std::string& name) {
        std::string text = ReadFile(src + "/" + name);
        text = std::regex_replace(text, std::regex("OUT/"), dir + "/shots/");
        std::ofstream(dir + "/" + name) << text;
        return dir + "/" + name;
      };
      auto runner = [&](const std::string& name, const char* clock) {
        std::vector<std::string> args = {bin + "/marigold", "--seed", "6", "--clock-start", clock, "--store",
                                         dir + "/store.sqlite", "--settings", dir + "/game.settings",
                                         "--script", script(name)};
        std::vector<std::string> env;
        if (display.empty()) {
          args.push_back("--headless");
        } else {
          // Fixed steps without waiting for the display, the design size.
          args.insert(args.end(), {"--fast", "--window", "1136x640"});
          env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11"};
        }
        return Wait(Spawn(args, dir + "/runner.log", env));
      };
      day1 = runner("day1.script", "1797937200000");
      day2 = runner("day2.script", "1798023600000");
    }
    kill(server, SIGTERM);
    Wait(server);
    log = ReadFile(dir + "/runner.log");
    ASSERT_FALSE(p.empty()) << "the game server did not start: " << ReadFile(dir + "/server.log");
  }
};

class PlayThroughTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new mgtest::ScratchDir("playthrough");
    first_ = new PlayThrough{scratch_->path() + "/a"};
    first_->run();
  }
  static void TearDownTestSuite() {
    delete first_;
    delete scratch_;
  }
  static rapidjson::Document Dump(const std::string& dir, const std::string& name) {
    rapidjson::Document d;
    d.Parse(ReadFile(dir + "/shots/" + name + ".json").c_str());
    EXPECT_FALSE(d.HasParseError()) << name;
    if (d.HasParseError()) d.Parse("{}");
    return d;
  }
  static std::string Scenes(const rapidjson::Document& d) {
    std::string s;
    if (d.HasMember("scenes"))
      for (const auto& v : d["scenes"].GetArray()) s += (s.empty() ? "" : "/") + std::string(v.GetString());
    return s;
  }
  static long long Global(const rapidjson::Document& d, const char* key) {
    return d.HasMember("globals") && d["globals"].HasMember(key) ? std::stoll(d["globals"][key].GetString()) : -1;
  }
  static std::string Flag(const rapidjson::Document& d, const char* key) {
    return d.HasMember("globals") && d["globals"].HasMember(key) ? d["globals"][key].GetString() : "?";
  }
  static long long Stored(const rapidjson::Document& d, const char* key) {
    return d.HasMember("store") && d["store"].HasMember(key) && d["store"][key].IsInt64() ? d["store"][key].GetInt64()
                                                                                          : -1;
  }

  static mgtest::ScratchDir* scratch_;
  static PlayThrough* first_;
};

mgtest::ScratchDir* PlayThroughTest::scratch_ = nullptr;
PlayThrough* PlayThroughTest::first_ = nullptr;

TEST_F(PlayThroughTest, EveryStepDoesWhatItsScreenShould) {
  const std::string& dir = first_->dir;
  ASSERT_EQ(first_->day1, 0) << first_->log;
  ASSERT_EQ(first_->day2, 0) << first_->log;

  // Day 1: a new player's balance, after the server sync.
  const auto day1 = Dump(dir, "day1-home");
  EXPECT_EQ(Scenes(day1), "MainScreen");
  EXPECT_EQ(Global(day1, "TotalCoin"), 100000);
  EXPECT_EQ(Global(day1, "TotalGems"), 10);
  EXPECT_EQ(Global(day1, "GameLevel"), 1);
  EXPECT_EQ(Flag(day1, "USERID").size(), 12u) << "the server gave the device a user id";

  // Day 2. The wheel: the day's spin is spent in the store when the prize shows;
  // the claim is credited and stored at once.
  const auto prize = Dump(dir, "wheel-prize");
  EXPECT_EQ(Scenes(prize), "MainScreen/DailyBonus");
  EXPECT_EQ(Flag(prize, "isSpinEnable"), "false");
  const auto wheel = Dump(dir, "home-after-wheel");
  EXPECT_EQ(Scenes(wheel), "MainScreen");
  const long long afterWheel = Global(wheel, "TotalCoin");
  EXPECT_GT(afterWheel, 100000);
  EXPECT_EQ(Stored(wheel, "TotalCoin"), afterWheel);

  // The mini spin pays and starts its countdown; two gems speed it up.
  const auto mini = Dump(dir, "minispin-won");
  EXPECT_GT(Global(mini, "TotalCoin"), afterWheel);
  EXPECT_EQ(Flag(mini, "isMiniSpinEnable"), "false");
  EXPECT_GT(Global(mini, "nextMiniSpinSeconds"), 0);
  const auto speed = Dump(dir, "after-speedup");
  EXPECT_EQ(Global(speed, "TotalGems"), 10 - Global(mini, "SpinGetGems"));
  EXPECT_EQ(Flag(speed, "isMiniSpinEnable"), "true");
  EXPECT_EQ(Global(speed, "TotalCoin"), Global(mini, "TotalCoin"));

  // The reward video watched to its end: 1K coins, and the offer rests.
  const auto video = Dump(dir, "after-video");
  EXPECT_EQ(Global(video, "TotalCoin"), Global(speed, "TotalCoin") + 1000);
  EXPECT_EQ(Flag(video, "isRewordEnable"), "false");
  EXPECT_EQ(Stored(video, "TotalCoin"), Global(video, "TotalCoin"));

  // The play screen: the level-up, free spins, the lucky card game.
  const auto play = Dump(dir, "play");
  EXPECT_EQ(Scenes(play), "PlayArea");
  EXPECT_EQ(Global(play, "TotalCoin"), Global(video, "TotalCoin"));
  EXPECT_EQ(Global(Dump(dir, "level-up"), "GameLevel"), 2);
  EXPECT_EQ(Scenes(Dump(dir, "lucky-card")), "PlayArea/BounsGameScreen");

  // The round history holds every spin: each line's payment adds up, and the
  // free-spin award, the three lucky card games and the booster's three spins
  // are in it.
  std::vector<rapidjson::Document> rounds;
  std::istringstream lines(ReadFile(dir + "/rounds.jsonl"));
  for (std::string l; std::getline(lines, l);) {
    rounds.emplace_back();
    rounds.back().Parse(l.c_str());
    ASSERT_FALSE(rounds.back().HasParseError()) << l;
  }
  ASSERT_GE(rounds.size(), 60u);
  int freeAwards = 0, bonusGames = 0, boosted = 0;
  for (const auto& r : rounds) {
    freeAwards += r["free_spins_awarded"].GetInt() > 0;
    bonusGames += !r["bonus"].IsNull();
    boosted += r["booster"].GetInt() > 1;
    const long long bonus = r["bonus"].IsNull() ? 0 : r["bonus"]["result"].GetInt64();
    EXPECT_EQ(r["coins_after"].GetInt64(), r["coins_before"].GetInt64() + r["win"].GetInt64() + bonus);
    EXPECT_EQ(r["bet"].GetInt(), 1500) << "max bet";
  }
  EXPECT_GE(freeAwards, 1);
  EXPECT_EQ(bonusGames, 3);
  EXPECT_EQ(boosted, 3);
  EXPECT_EQ(rounds.front()["coins_before"].GetInt64(), Global(play, "TotalCoin") - 1500);
  const auto rest = Dump(dir, "play-at-rest");
  EXPECT_EQ(Global(rest, "TotalCoin"), rounds[18]["coins_after"].GetInt64()) << "after the 19th spin";

  // The double-up game: a win doubles the stake, a loss takes it, five gems
  // give the stake back, and leaving pays what the game holds.
  const auto before = Dump(dir, "before-double");
  const long long stake = Global(before, "DoubleWInPrize");
  EXPECT_GT(stake, 0);
  EXPECT_EQ(Scenes(Dump(dir, "double-won")), "PlayArea/DoubleScreen");
  EXPECT_EQ(Global(Dump(dir, "double-won"), "DoubleWInPrize"), 2 * stake);
  EXPECT_EQ(Global(Dump(dir, "double-lost"), "DoubleWInPrize"), 0);
  const auto restored = Dump(dir, "double-restored");
  EXPECT_EQ(Global(restored, "DoubleWInPrize"), stake);
  EXPECT_EQ(Global(restored, "TotalGems"), Global(before, "TotalGems") - 5);
  const auto after = Dump(dir, "after-double");
  EXPECT_EQ(Scenes(after), "PlayArea");
  EXPECT_EQ(Global(after, "TotalCoin"), Global(before, "TotalCoin"));

  // The booster engaged, then both ad-break choices: going on shows an
  // interstitial; the reward video starts the hour without ad breaks.
  EXPECT_EQ(Global(Dump(dir, "booster"), "UseBoosterInt"), 2);
  const auto adBreak = Dump(dir, "ad-break");
  EXPECT_EQ(Scenes(adBreak), "PlayArea/Loading_Screen");
  EXPECT_EQ(Global(adBreak, "AdsShowSpinCounter"), 0);
  EXPECT_EQ(Global(adBreak, "UseBoosterInt"), 0) << "the booster's spins are used up";
  const auto goOn = Dump(dir, "ad-break-go-on");
  EXPECT_EQ(Scenes(goOn), "PlayArea");
  EXPECT_EQ(Global(goOn, "MaximumFullAdsCount"), Global(adBreak, "MaximumFullAdsCount") + 1);
  EXPECT_EQ(Scenes(Dump(dir, "ad-break-2")), "PlayArea/Loading_Screen");
  const auto rewarded = Dump(dir, "after-reward-video");
  EXPECT_EQ(Scenes(rewarded), "PlayArea");
  EXPECT_EQ(Flag(rewarded, "isRewordShowEnable"), "false");
  EXPECT_EQ(Global(rewarded, "GameLevel"), 3);

  // Settings: music off, stored at once.
  const auto music = Dump(dir, "settings-music-off");
  EXPECT_EQ(Scenes(music), "PlayArea/SettingPanel");
  EXPECT_EQ(Flag(music, "isMusicOn"), "false");
  EXPECT_TRUE(music["store"].HasMember("isMusicOn") && !music["store"]["isMusicOn"].GetBool());

  // Home: the balance kept, a mission claimed, and the exit dialog's Yes
  // saves the game (the play screen's coins reach the store then).
  const auto home = Dump(dir, "home-after-play");
  EXPECT_EQ(Scenes(home), "MainScreen");
  EXPECT_EQ(Global(home, "TotalCoin"), Global(rewarded, "TotalCoin"));
  EXPECT_EQ(Stored(home, "GameLevel"), 3);
  const auto claimed = Dump(dir, "mission-claimed");
  EXPECT_GT(Global(claimed, "TotalCoin"), Global(home, "TotalCoin"));
  EXPECT_EQ(Flag(claimed, "MissonComplate").substr(0, 3), "[1,");
  const auto final = Dump(dir, "final");
  EXPECT_EQ(Scenes(final), "MainScreen");
  EXPECT_EQ(Global(final, "TotalCoin"), Global(claimed, "TotalCoin"));
  EXPECT_EQ(Stored(final, "TotalCoin"), Global(final, "TotalCoin"));
  EXPECT_NE(first_->log.find("exit confirmed"), std::string::npos);

  // Every screenshot was written, and no resource was missing (the studio's
  // fonts are not in the repository: a label says once that it uses the
  // fallback face instead).
  int shots = 0;
  for (const auto& e : fs::directory_iterator(dir + "/shots")) shots += e.path().extension() == ".png";
  EXPECT_EQ(shots, 43);
  std::istringstream log(first_->log);
  for (std::string l; std::getline(log, l);) {
    if (l.rfind("label: font ", 0) == 0) continue;
    EXPECT_EQ(l.find("not found"), std::string::npos) << l;
    EXPECT_EQ(l.find("missing"), std::string::npos) << l;
  }
}

TEST_F(PlayThroughTest, TheSameSeedClockAndScriptReplayBitForBit) {
  ASSERT_EQ(first_->day2, 0) << first_->log;
  PlayThrough second{scratch_->path() + "/b"};
  second.run();
  ASSERT_EQ(second.day2, 0) << second.log;
  // The user id is the server's (a new one per server database) and the dumps
  // name their own folder; everything else must match.
  auto normal = [](const PlayThrough& p, const std::string& file) {
    std::string s = ReadFile(p.dir + "/shots/" + file);
    s = std::regex_replace(s, std::regex(p.dir), "DIR");
    s = std::regex_replace(s, std::regex("(\"USERID\": |\"unique_id\": )\"[A-Za-z0-9]*\""), "$1\"ID\"");
    return s;
  };
  EXPECT_EQ(normal(*first_, "final.json"), normal(second, "final.json"));
  int shots = 0;
  for (const auto& e : fs::directory_iterator(first_->dir + "/shots")) {
    if (e.path().extension() != ".png") continue;
    ++shots;
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(ReadFile(e.path().string()) == ReadFile(second.dir + "/shots/" + name)) << name;
  }
  EXPECT_EQ(shots, 43);
}

// The same play-through in a real window under a virtual X server: the same
// game (the final dump is the headless run's) and, at every screenshot, the
// window renderer's frame (read back from it) within a small distance of the
// offscreen renderer's. The two differ in how they filter a scaled image
// (the banner squeezes the screens to 0.92 of their height), not in what
// they draw: a sprite moved, missing or in another colour is far outside.
TEST_F(PlayThroughTest, ARealWindowShowsWhatTheOffscreenRendererShows) {
  ASSERT_EQ(first_->day2, 0) << first_->log;
  VirtualDisplay x(scratch_->path() + "/xvfb.log");
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb (Debian package xvfb, scripts/packages.txt)";
  PlayThrough window{scratch_->path() + "/window", x.display()};
  window.run();
  ASSERT_EQ(window.day1, 0) << window.log;
  ASSERT_EQ(window.day2, 0) << window.log;
  ASSERT_NE(window.log.find("renderer"), std::string::npos)
      << "display " << x.display() << "; X server: " << ReadFile(scratch_->path() + "/xvfb.log") << "\n"
      << window.log;
  EXPECT_EQ(window.log.find("headless"), std::string::npos) << "ran without a window: " << window.log;
  auto normal = [](const PlayThrough& p, const std::string& file) {
    std::string s = ReadFile(p.dir + "/shots/" + file);
    s = std::regex_replace(s, std::regex(p.dir), "DIR");
    return std::regex_replace(s, std::regex("(\"USERID\": |\"unique_id\": )\"[A-Za-z0-9]*\""), "$1\"ID\"");
  };
  EXPECT_EQ(normal(*first_, "final.json"), normal(window, "final.json"));
  int shots = 0;
  double worstMean = 0, worstFar = 0;
  std::string table;
  for (const auto& e : fs::directory_iterator(first_->dir + "/shots")) {
    if (e.path().extension() != ".png") continue;
    ++shots;
    const std::string name = e.path().filename().string();
    const PictureDistance d = Distance(e.path().string(), window.dir + "/shots/" + name);
    ASSERT_TRUE(d.comparable) << name;
    char line[160];
    std::snprintf(line, sizeof line, "%s mean %.2f, over 32: %.2f %%\n", name.c_str(), d.mean, 100 * d.farShare);
    table += line;
    EXPECT_LE(d.mean, 4.0) << name;
    EXPECT_LE(d.farShare, 0.04) << name;
    worstMean = std::max(worstMean, d.mean);
    worstFar = std::max(worstFar, d.farShare);
  }
  EXPECT_EQ(shots, 43);
  RecordProperty("worst_mean", std::to_string(worstMean));
  RecordProperty("worst_far_share", std::to_string(worstFar));
  if (HasFailure() || std::getenv("MG_PLAYTHROUGH_TABLE")) std::printf("%s", table.c_str());
}

}  // namespace
