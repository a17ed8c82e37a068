/*
 * Runs one game at a time for a host app. start() prepares settings, store, host and viewport and
 * then launches the AppDelegate; frames, touches and keys go on to the Director, and stop() takes
 * everything down again. app_ doubles as the running flag: while it is null, input, frames and
 * lifecycle calls do nothing.
 */
#include "host/jni/GameSession.h"

#include "app/AppDelegate.h"
#include "app/GameSettings.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Viewport.h"

namespace host {
namespace {

constexpr int kAndroidKeyBack = 4;
constexpr int kAndroidKeyMenu = 82;
constexpr float kFrameSeconds = 1.0f / 60.0f;

}  // namespace

GameSession& GameSession::instance() {
  // Never deleted, so no destructor of the session runs while the process exits.
  static GameSession* s = new GameSession();  // lives as long as the library
  return *s;
}

// Defined here and not in the header, where AppDelegate is only forward declared: the unique_ptr
// needs the complete type to delete it.
GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::start(const GameStart& s, std::unique_ptr<HostServices> host) {
  // The `host` passed to an ignored start is destroyed on return; the one already installed stays.
  if (app_) {
    engine::log("game: start asked while running; ignored");
    return true;
  }
  engine::adoptGameThread();
  // The keys are declared first, then the file may override their defaults, and only then are the
  // values applied.
  DeclareGameSettings();
  engine::Settings& settings = engine::Settings::getInstance();
  if (!s.settingsFile.empty() && !settings.loadFile(s.settingsFile))
    engine::log("game: settings file could not be read; using defaults");
  settings.applyToPlatform();
  if (!s.resourceDir.empty()) engine::FileUtils::getInstance().addSearchPath(s.resourceDir, true);
  // A store path from the settings wins over dataDir.
  if (settings.storePath().empty() && !s.dataDir.empty())
    engine::UserDefault::setStorePath(s.dataDir + "/store.sqlite");

  // Host and viewport are in place before the launch below, so the game can use both while it
  // starts.
  installHost(std::move(host));
  // Each side falls back by itself: 800 x 0 becomes 800 x 640.
  const int w = s.widthPx > 0 ? s.widthPx : 1136, h = s.heightPx > 0 ? s.heightPx : 640;
  engine::Viewport::install(std::make_unique<engine::Viewport>(float(w), float(h)));
  app_ = std::make_unique<AppDelegate>();
  app_->initGLContextAttrs();
  if (!app_->applicationDidFinishLaunching()) {
    engine::log("game: the game did not finish launching");
    // app_ is already set here, so stop() does its full cleanup and a later start() can try again.
    stop();
    return false;
  }
  return true;
}

// A count of zero or less runs no frame; 60 frames advance the game by one second.
void GameSession::step(int frames) {
  if (!app_) return;
  for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(kFrameSeconds);
}

void GameSession::frame(float seconds) {
  if (app_) engine::Director::getInstance()->mainLoop(seconds);
}

void GameSession::touch(int action, int id, float px, float py) {
  engine::Viewport* view = engine::Viewport::getInstance();
  if (!app_ || !view) return;
  float x = 0, y = 0;
  view->pixelToDesign(px, py, &x, &y);
  const engine::Vec2 at(x, y);
  engine::Director* d = engine::Director::getInstance();
  switch (action) {
    case 0:  // down
      fingers_[id] = {at, at};
      d->dispatchTouches(engine::TouchPhase::Began, {engine::Touch(id, at)});
      break;
    case 2: {  // move
      auto f = fingers_.find(id);
      // A finger that went down while no game was running has no entry, so its moves and its
      // release are dropped.
      if (f == fingers_.end()) return;
      // `last` is updated only after the dispatch, so the touch carries the previous position.
      // Down at x = 10, then moves to 14 and 20: the second move reports 20 with last 14 and start
      // 10.
      d->dispatchTouches(engine::TouchPhase::Moved, {engine::Touch(id, at, f->second.last, f->second.start)});
      f->second.last = at;
      break;
    }
    case 1:    // up
    case 3: {  // cancel
      auto f = fingers_.find(id);
      if (f == fingers_.end()) return;
      // Copied out before the erase, which invalidates `f`.
      const engine::Touch t(id, at, f->second.last, f->second.start);
      fingers_.erase(f);
      d->dispatchTouches(action == 1 ? engine::TouchPhase::Ended : engine::TouchPhase::Cancelled, {t});
      break;
    }
    default:
      break;
  }
}

// True means the key is one the game handles, whatever the dispatch did with it. Other keys give
// false, as do all keys while no game runs.
bool GameSession::key(int keyCode, bool pressed) {
  engine::KeyCode k = engine::KeyCode::Unknown;
  if (keyCode == kAndroidKeyBack) k = engine::KeyCode::Back;
  if (keyCode == kAndroidKeyMenu) k = engine::KeyCode::Menu;
  if (!app_ || k == engine::KeyCode::Unknown) return false;
  engine::Director::getInstance()->dispatchKey(k, pressed);
  return true;
}

void GameSession::pause() {
  if (app_) app_->applicationDidEnterBackground();
}

void GameSession::resume() {
  if (app_) app_->applicationWillEnterForeground();
}

void GameSession::stop() {
  if (!app_) return;
  engine::UserDefault::getInstance().flush();
  // Everything counted is let go here, on the game thread: the host ends the
  // process from a thread of its own, where the caches' destructors would
  // otherwise release their textures.
  engine::HttpClient::getInstance().shutdown();
  engine::Director::getInstance()->reset();
  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
  engine::TextureCache::getInstance().removeAllTextures();
  fingers_.clear();
  app_.reset();
  // The host goes after the director's reset and the app's destruction, so code run by those still
  // finds it installed.
  installHost(nullptr);
  engine::UserDefault::reset();
}

}  // namespace host
