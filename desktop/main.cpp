// The desktop runner: plays the game in a window, or headless for automation.
// See Options.h for the command line and Script.h for automation scripts.
#include <SDL.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameScenes.h"
#include "app/GameSettings.h"
#include "app/SceneRegistry.h"
#include "app/SpriteSheets.h"
#include "desktop/Options.h"
#include "desktop/Script.h"
#include "desktop/StateDump.h"
#include "engine/app/DesktopWindow.h"
#include "engine/render/Viewport.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopHostSettings.h"

using namespace engine;
using Steady = std::chrono::steady_clock;

namespace {

const Steady::time_point g_processStart = Steady::now();

constexpr int kDefaultWidth = 1136;
constexpr int kDefaultHeight = 640;
constexpr double kDefaultHeadlessSeconds = 30.0;
constexpr double kMaxFrameSeconds = 0.1;
constexpr unsigned long long kFastDrawEvery = 30;  // two frames a game second

// A stop signal (SIGINT, SIGTERM) ends the run before the next frame, through
// the same quit path as closing the window, so the state is saved. SDL is told
// to leave these signals alone: it would turn them into a quit event that a
// headless run never reads. A second signal ends the process at once.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int sig) { g_stopSignal = sig; }

void installStopSignals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

// Fixed-step runs wait after each frame until the requests sent so far are
// answered (a transfer ends by its time-outs at the latest).
void waitForNetwork() {
  HttpClient& http = HttpClient::getInstance();
  if (!http.waitUntilIdle(http.totalTimeoutMs() + 1000)) {
    logOnce("runner:network-wait", "marigold: a request outlived its time-out; this run may not replay exactly");
  }
}

double msSinceStart() {
  return std::chrono::duration<double, std::milli>(Steady::now() - g_processStart).count();
}

// Plays script commands as their time comes, feeding points through the same
// pixel path as the mouse.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<desktop::ScriptCommand> cmds, PointerInput& pointer,
               DesktopWindow* window, int w, int h)
      : cmds_(std::move(cmds)), pointer_(pointer), window_(window), w_(w), h_(h) {}

  bool hasQuit() const { return quit_; }
  bool hadFailure() const { return failed_; }
  bool hasQuitCommand() const {
    return std::any_of(cmds_.begin(), cmds_.end(), [](const desktop::ScriptCommand& c) {
      return c.kind == desktop::ScriptCommand::Kind::Quit;
    });
  }

  // Runs what is due at game time `now` (before the frame that starts then).
  void runDue(double now) {
    continueDrag(now);
    while (next_ < cmds_.size() && cmds_[next_].at <= now + 1e-9 && !quit_) run(cmds_[next_++], now);
  }

 private:
  void toPixel(float x, float y, float* px, float* py) const {
    if (Viewport* v = Viewport::getInstance()) {
      v->designToPixel(x, y, px, py);
    } else {
      *px = x;
      *py = float(h_) - y;
    }
  }

  void continueDrag(double now) {
    if (!dragging_) return;
    const double t = drag_.duration > 0 ? (now - drag_.at) / drag_.duration : 1.0;
    const float k = float(std::min(1.0, std::max(0.0, t)));
    float px, py;
    toPixel(drag_.x1 + (drag_.x2 - drag_.x1) * k, drag_.y1 + (drag_.y2 - drag_.y1) * k, &px, &py);
    pointer_.move(px, py);
    if (t >= 1.0) {
      pointer_.release(px, py);
      dragging_ = false;
    }
  }

  void run(const desktop::ScriptCommand& c, double now) {
    using K = desktop::ScriptCommand::Kind;
    float px, py;
    switch (c.kind) {
      case K::Tap:
        toPixel(c.x1, c.y1, &px, &py);
        pointer_.press(px, py);
        pointer_.release(px, py);
        break;
      case K::Drag:
        if (dragging_) {  // a new drag ends the one still running
          drag_.at = now - drag_.duration;
          continueDrag(now);
        }
        drag_ = c;
        dragging_ = true;
        toPixel(c.x1, c.y1, &px, &py);
        pointer_.press(px, py);
        if (c.duration <= 0) continueDrag(now);
        break;
      case K::Key:
        Director::getInstance()->dispatchKey(c.key, true);
        Director::getInstance()->dispatchKey(c.key, false);
        break;
      case K::Background:
        if (window_) {
          window_->enterBackground();
        } else if (Application* app = Application::getInstance()) {
          app->applicationDidEnterBackground();
        }
        break;
      case K::Foreground:
        if (window_) {
          window_->enterForeground();
        } else if (Application* app = Application::getInstance()) {
          app->applicationWillEnterForeground();
        }
        break;
      case K::Screenshot: {
        if (saveScreenshot(c.file)) {
          std::printf("marigold: screenshot %s at %.3f s\n", c.file.c_str(), now);
        } else {
          failed_ = true;
        }
        break;
      }
      case K::Dump:
        if (desktop::writeStateDump(c.file, now, Director::getInstance()->getTotalFrames())) {
          std::printf("marigold: dump %s at %.3f s\n", c.file.c_str(), now);
        } else {
          failed_ = true;
        }
        break;
      case K::Quit:
        quit_ = true;
        break;
    }
  }

  // In a window: the window's renderer draws the frame and it is read back,
  // so the picture is what the player sees. Headless: the offscreen renderer.
  bool saveScreenshot(const std::string& file) {
    Director* d = Director::getInstance();
    if (window_) {
      SdlRenderContext* ctx = window_->context();
      const bool present = ctx->presentOnEnd();
      ctx->setPresentOnEnd(false);
      ctx->beginFrame();
      if (Scene* s = d->getRunningScene()) s->visit(*ctx, Affine::identity(), 255);
      if (Node* o = d->overlayNode()) o->visit(*ctx, Affine::identity(), 255);
      ctx->endFrame();
      ctx->setPresentOnEnd(present);
      std::vector<uint8_t> rgba;
      return ctx->readPixels(rgba) &&
             saveRgbaPng(file, rgba.data(), ctx->outputWidth(), ctx->outputHeight());
    }
    if (!shot_) shot_.reset(new OffscreenRenderer(w_, h_));
    shot_->render(d->getRunningScene(), d->overlayNode());
    return shot_->savePNG(file);
  }

  std::vector<desktop::ScriptCommand> cmds_;
  size_t next_ = 0;
  PointerInput& pointer_;
  DesktopWindow* window_;
  int w_, h_;
  bool quit_ = false;
  bool failed_ = false;
  bool dragging_ = false;
  desktop::ScriptCommand drag_;
  std::unique_ptr<OffscreenRenderer> shot_;
};

}  // namespace

int main(int argc, char** argv) {
  desktop::Options opt;
  std::string error;
  if (!desktop::parseOptions(argc, argv, opt, error) || !desktop::checkOptionPaths(opt, error)) {
    std::fprintf(stderr, "marigold: %s\n%s", error.c_str(), desktop::usage());
    return 2;
  }
  if (opt.help) {
    std::printf("%s", desktop::usage());
    return 0;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  installStopSignals();

  std::vector<desktop::ScriptCommand> script;
  if (!opt.script.empty() && !desktop::loadScript(opt.script, script, error)) {
    std::fprintf(stderr, "marigold: script %s: %s\n", opt.script.c_str(), error.c_str());
    return 2;
  }

  // Platform set-up: settings first, then the options that override them.
  DeclareGameSettings();
  DesktopHostSettings::declare();
  Settings& settings = Settings::getInstance();
  if (!opt.settings.empty() && !settings.loadFile(opt.settings, &error)) {
    std::fprintf(stderr, "marigold: settings file %s: %s\n", opt.settings.c_str(), error.c_str());
    return 2;
  }
  settings.applyToPlatform();
  if (opt.hasSeed) Random::seed(opt.seed);
  if (!opt.resources.empty()) FileUtils::getInstance().addSearchPath(opt.resources, true);
  if (!opt.store.empty()) UserDefault::setStorePath(opt.store);
  if (opt.hasClockStart) Clock::setStart(opt.clockStartMs);

  const int width = opt.windowWidth > 0 ? opt.windowWidth : kDefaultWidth;
  const int height = opt.windowHeight > 0 ? opt.windowHeight : kDefaultHeight;

  std::unique_ptr<DesktopWindow> window;
  bool headless = opt.headless;
  if (!headless) {
    if (!displayAvailable()) {
      std::printf("marigold: no display found (DISPLAY / WAYLAND_DISPLAY unset); running headless\n");
      headless = true;
    } else {
      window = DesktopWindow::create(width, height, "Marigold Reels");
      if (!window) {
        std::printf("marigold: no window could be opened; running headless\n");
        headless = true;
      }
    }
  }
  // Fixed steps: every frame advances the game by exactly 1/60 s. The wall
  // clock of a --clock-start run then follows game time, and the network's
  // answers land on the frame after their request (the loop waits for them),
  // so the same seed, clock and script give the same run every time.
  const bool fixed = headless || opt.fixedStep || opt.fast;
  const bool gameClock = fixed && opt.hasClockStart;
  if (window && opt.fast) window->setVsync(false);
  if (gameClock) Clock::setManual(opt.clockStartMs);
  const int pixelW = window ? window->pixelWidth() : width;
  const int pixelH = window ? window->pixelHeight() : height;
  Viewport::install(std::make_unique<Viewport>(float(pixelW), float(pixelH)));

  PointerInput headlessPointer;
  PointerInput& pointer = window ? window->pointer() : headlessPointer;
  ScriptPlayer player(std::move(script), pointer, window.get(), pixelW, pixelH);

  double limit = opt.seconds;
  if (headless && limit < 0 && !player.hasQuitCommand()) {
    limit = kDefaultHeadlessSeconds;
    std::printf("marigold: headless without --seconds or a script that quits: stopping after %.0f s "
                "of game time\n", limit);
  }

  AppDelegate app;
  // The desktop host: its device id lives next to the store.
  bool quitByHost = false;
  {
    std::string store = !opt.store.empty() ? opt.store : settings.storePath();
    if (store.empty()) store = UserDefault::defaultStorePath();
    host::DesktopHostOptions hostOptions;
    hostOptions.deviceIdFile = (std::filesystem::path(store).parent_path() / "device-id").string();
    hostOptions.quit = [&quitByHost] { quitByHost = true; };
    host::DesktopHost::install(std::move(hostOptions));
  }
  app.initGLContextAttrs();
  Director* director = Director::getInstance();
  if (window) director->setRenderContext(window->context());
  if (!app.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "marigold: the game did not finish launching\n");
    return 1;
  }

  // --scene: the named screen in place of the first scene, or on top of the
  // screen the game pushes it over (it pops back to that one), with every
  // sprite sheet loaded as the splash screen loads them.
  if (!opt.scene.empty()) {
    const std::string name = ScreenName(opt.scene);
    if (!IsSceneRegistered(name)) {
      std::string known;
      for (const std::string& n : RegisteredSceneNames()) known += " " + n;
      std::fprintf(stderr, "marigold: no screen named '%s'; known:%s\n", opt.scene.c_str(), known.c_str());
      return 2;
    }
    LoadAllSpriteSheets();
    const std::string below = ScreenBelow(name);
    if (below.empty()) {
      director->replaceScene(CreateSceneNamed(name));
    } else {
      director->replaceScene(CreateSceneNamed(below));
      director->pushScene(CreateSceneNamed(name));
    }
  }

  // Headless start-up measurement: the first frame is drawn offscreen.
  std::unique_ptr<OffscreenRenderer> measureTarget;
  if (headless && opt.measureStartup) {
    measureTarget.reset(new OffscreenRenderer(pixelW, pixelH));
    director->setRenderContext(measureTarget->context());
  }

  const double interval = director->getAnimationInterval();
  double elapsed = 0;
  unsigned long long framesRun = 0;
  bool firstFrame = true;
  auto last = Steady::now();
  for (;;) {
    if (g_stopSignal) break;
    if (window && !window->pumpEvents()) break;
    player.runDue(elapsed);
    if (player.hasQuit() || quitByHost) break;
    if (limit >= 0 && elapsed + 1e-9 >= limit) break;

    double dt = interval;
    if (!fixed) {
      const auto now = Steady::now();
      dt = std::min(kMaxFrameSeconds, std::chrono::duration<double>(now - last).count());
      last = now;
      if (firstFrame) dt = interval;
    }
    const auto frameStart = Steady::now();
    // Fast in a window: one frame in kFastDrawEvery is drawn (the others
    // only advance the game), so a long scripted run stays quick to watch.
    if (window && opt.fast)
      director->setRenderContext(framesRun % kFastDrawEvery == 0 ? window->context() : nullptr);
    director->mainLoop(float(dt));
    ++framesRun;
    // Fixed steps count whole frames, so script times do not drift.
    elapsed = fixed ? double(framesRun) * interval : elapsed + dt;
    if (fixed) waitForNetwork();
    if (gameClock) Clock::setManual(opt.clockStartMs + std::llround(elapsed * 1000.0));
    if (firstFrame) {
      firstFrame = false;
      if (opt.measureStartup)
        std::printf("marigold: first frame drawn %.1f ms after start\n", msSinceStart());
      if (measureTarget) {
        director->setRenderContext(nullptr);
        measureTarget.reset();
      }
    }
    if (window && !opt.fast && (!window->vsync() || !director->isAnimating())) {
      // Pace to the animation interval when vsync does not (or nothing is drawn).
      const double spent = std::chrono::duration<double>(Steady::now() - frameStart).count();
      if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
    }
  }

  std::printf("marigold: ran %llu frames, %.3f s of game time%s\n",
              static_cast<unsigned long long>(director->getTotalFrames()), elapsed,
              headless ? " (headless)" : "");
  // However the run ends (window closed, quit line, time limit, stop signal),
  // the player's state is saved as on entering the background.
  app.applicationWillQuit();
  UserDefault::getInstance().flush();
  director->setRenderContext(nullptr);
  host::installHost(nullptr);
  director->reset();
  window.reset();
  if (g_stopSignal) {
    std::printf("marigold: stopped by signal %d; state saved\n", int(g_stopSignal));
    return 128 + int(g_stopSignal);
  }
  if (player.hadFailure()) {
    std::fprintf(stderr, "marigold: a screenshot or dump could not be written\n");
    return 3;
  }
  return 0;
}
