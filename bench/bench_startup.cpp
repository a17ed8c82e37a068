// The game's start-up, launched as the runner launches it: the splash
// screen's frames while its nine sheet batches load, the resident memory with
// every sheet loaded, and the time from process start to the home screen's
// first frame with a fast development server on loopback.
//
//   BM_StartupToHomeScreen  runs first, once, as a player sees it: frames held
//                         to 60 Hz as a window with vsync holds them, each
//                         drawn offscreen at 1136 x 640, against the server
//                         over HTTPS. The worst frame that loaded a batch and
//                         the worst other frame; the process's peak resident
//                         memory once every sheet is loaded; ms from the
//                         process's start (as the kernel recorded it) to the
//                         end of the home screen's first drawn frame.
//                         Sheet textures stay packed until a frame of theirs is
//                         drawn: their packed megabytes and the texels held
//                         unpacked once every sheet is loaded.
//   BM_SplashFastForward/D  the splash screen from a cold cache as fast as the
//                         CPU allows (the runner's headless mode), drawn (D = 1)
//                         or not: its time, bound by decoding the sheets, and
//                         the worst batch frame, which here waits for the decoder.
//   BM_EverySheetFrameDrawn  every sheet loaded, then every frame of every sheet
//                         drawn in turn, each sheet as an animation of 0.1 s a
//                         frame at 60 Hz (six draw passes a frame, a sprite
//                         centred at full size, as the popups play them): the
//                         worst pass (unpacking included), the most texels held
//                         unpacked at once, resident memory at the end and the
//                         process's peak by then.
// Counters are milliseconds and megabytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Display.h"
#include "app/GameSettings.h"
#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/core/Director.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Viewport.h"
#include "host/api/HostServices.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopHostSettings.h"
#include "startup/SplashScreen.h"

extern char** environ;

using namespace engine;
using Steady = std::chrono::steady_clock;

namespace {

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds since this process started, from the kernel's start time.
double MsSinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) rest >> field;  // field 22: start time in clock ticks after boot
  const double startMs = std::atof(field.c_str()) * 1000.0 / sysconf(_SC_CLK_TCK);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - startMs;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

constexpr double kMb = 1048576.0;

// Resident memory now (the second field of /proc/self/statm, in pages).
double RssNowMb() {
  std::ifstream f("/proc/self/statm");
  double size = 0, resident = 0;
  f >> size >> resident;
  return resident * double(sysconf(_SC_PAGESIZE)) / kMb;
}

// Packed megabytes of the sheet textures in the texture cache.
double SheetsPackedMb() {
  double bytes = 0;
  for (const auto& sheet : resources::spriteSheets())
    if (const Texture* t = TextureCache::getInstance().getTextureForKey(sheet.texture)) bytes += t->packedBytes();
  return bytes / kMb;
}

std::string ScratchFolder() {
  char tmpl[] = "/tmp/bench-startup-XXXXXX";
  const char* p = mkdtemp(tmpl);
  return p ? p : "/tmp";
}

// The development server on a free loopback port, stopped when it goes.
class LocalServer {
 public:
  explicit LocalServer(const std::string& dir) {
    const std::string program = std::string(MG_BINARY_DIR) + "/tools/devserver/marigold-devserver";
    std::vector<std::string> args = {program, "--quiet", "--port", "0", "--port-file", dir + "/port", "--db",
                                     dir + "/dev.sqlite", "--https", "--cert-out", dir + "/cert.pem"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    for (int i = 0; i < 400 && pid_ > 0 && port_ == 0; ++i) {
      std::ifstream f(dir + "/port");
      f >> port_;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    cert_ = dir + "/cert.pem";
  }
  ~LocalServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  const std::string& cert() const { return cert_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string cert_;
};

// A launch as the runner makes it, on a fresh store, from cold caches.
class Launch {
 public:
  explicit Launch(const std::string& settings) {
    Director::getInstance()->reset();
    ResetGameState();
    ResetDisplayGlobals();
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    const std::string dir = ScratchFolder();
    UserDefault::setStorePath(dir + "/store.sqlite");
    DeclareGameSettings();
    DesktopHostSettings::declare();
    Settings::getInstance().reset();
    Settings::getInstance().loadString(settings, "bench");
    Settings::getInstance().applyToPlatform();
    Viewport::install(std::make_unique<Viewport>(1136, 640));
    app_.reset(new AppDelegate);
    // The runner's host, with its device id beside the store.
    host::DesktopHostOptions hostOptions;
    hostOptions.deviceIdFile = dir + "/device-id";
    host::DesktopHost::install(std::move(hostOptions));
    app_->applicationDidFinishLaunching();
  }
  ~Launch() {
    Director::getInstance()->setRenderContext(nullptr);
    app_.reset();
    host::installHost(nullptr);
    Director::getInstance()->reset();
    UserDefault::reset();
  }
  static SplashScreen* splash() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (const auto& c : s->getChildren())
      if (auto* sp = dynamic_cast<SplashScreen*>(c.get())) return sp;
    return nullptr;
  }

 private:
  std::unique_ptr<AppDelegate> app_;
};

// Whether the frame just run loaded a sheet batch: the bar passed 10, 20, ... 90 %.
bool LoadedABatch(float before, float after) { return int(before) / 10 != int(after) / 10 && after <= 90; }

void BM_StartupToHomeScreen(benchmark::State& state) {
  for (auto _ : state) {
    const std::string dir = ScratchFolder();
    LocalServer server(dir);
    if (server.port() == 0) {
      state.SkipWithError("the development server did not start");
      return;
    }
    Launch launch("server.base_url = https://127.0.0.1:" + std::to_string(server.port()) +
                  "\nhttp.ca_file = " + server.cert() + "\n");
    OffscreenRenderer screen(1136, 640);
    Director::getInstance()->setRenderContext(screen.context());
    auto next = Steady::now();
    double homeMs = -1, syncMs = -1, worstBatch = 0, worstOther = 0, rssMb = 0, rssNowMb = 0, packedMb = 0,
           unpackedMb = 0;
    float percent = 0;
    for (int frame = 0; frame < 60 * 30 && homeMs < 0; ++frame) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      const auto t0 = Steady::now();
      Director::getInstance()->mainLoop(1.0f / 60);
      const double ms = Ms(Steady::now() - t0);
      SplashScreen* s = Launch::splash();
      if (!s) {
        homeMs = MsSinceProcessStart();
        break;
      }
      double& worst = LoadedABatch(percent, s->loadingPercent) ? worstBatch : worstOther;
      worst = std::max(worst, ms);
      percent = s->loadingPercent;
      if (s->isDataSyncComplete && syncMs < 0) syncMs = Director::getInstance()->getTotalTime() * 1e3;
      if (percent >= 90 && rssMb == 0) {  // every sheet is loaded
        rssMb = PeakRssMb();
        rssNowMb = RssNowMb();
        packedMb = SheetsPackedMb();
        unpackedMb = Texture::unpackedBytes() / kMb;
      }
    }
    state.counters["home_first_frame_ms"] = homeMs;
    state.counters["worst_batch_frame_ms"] = worstBatch;
    state.counters["worst_other_frame_ms"] = worstOther;
    state.counters["sync_end_game_ms"] = syncMs;
    state.counters["peak_rss_mb"] = rssMb;
    state.counters["rss_at_90_mb"] = rssNowMb;
    state.counters["sheets_packed_mb"] = packedMb;
    state.counters["unpacked_mb"] = unpackedMb;
  }
}
BENCHMARK(BM_StartupToHomeScreen)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_SplashFastForward(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  double worstBatch = 0;
  for (auto _ : state) {
    Launch launch("");  // no server: the sync ends at once
    std::unique_ptr<OffscreenRenderer> screen;
    if (draw) {
      screen.reset(new OffscreenRenderer(1136, 640));
      Director::getInstance()->setRenderContext(screen->context());
    }
    float percent = 0;
    while (SplashScreen* s = Launch::splash()) {
      const auto t0 = Steady::now();
      Director::getInstance()->mainLoop(1.0f / 60);
      const double ms = Ms(Steady::now() - t0);
      if (!Launch::splash()) break;
      if (LoadedABatch(percent, s->loadingPercent)) worstBatch = std::max(worstBatch, ms);
      percent = s->loadingPercent;
    }
  }
  state.counters["worst_batch_frame_ms"] = worstBatch;
}
BENCHMARK(BM_SplashFastForward)->Arg(0)->Arg(1)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EverySheetFrameDrawn(benchmark::State& state) {
  double worstPass = 0, mostUnpacked = 0;
  size_t frames = 0;
  for (auto _ : state) {
    TextureCache::getInstance().removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    Viewport::install(std::make_unique<Viewport>(1136, 640));
    for (const auto& sheet : resources::spriteSheets())
      SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.name);
    OffscreenRenderer screen(1136, 640);
    for (const auto& sheet : resources::spriteSheets())
      for (const auto& f : sheet.frames) {
        RefPtr<Node> root = Node::create();
        RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName(f.name);
        sprite->setPosition(Vec2(568, 320));
        root->addChild(sprite.get());
        for (int pass = 0; pass < 6; ++pass) {
          const auto t0 = Steady::now();
          screen.render(root.get());
          worstPass = std::max(worstPass, Ms(Steady::now() - t0));
          mostUnpacked = std::max(mostUnpacked, Texture::unpackedBytes() / kMb);
        }
        ++frames;
      }
  }
  state.counters["frames"] = double(frames);
  state.counters["worst_pass_ms"] = worstPass;
  state.counters["most_unpacked_mb"] = mostUnpacked;
  state.counters["rss_end_mb"] = RssNowMb();
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_EverySheetFrameDrawn)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
