#pragma once
// The game run by a host app that loads it as a library: start, frames, input
// and the lifecycle, as the entry points of GameLib (JniEntry.cpp) call them.
// Headless: the host draws nothing the game renders (there is no GL renderer
// of ours yet); every rule, screen, timer and host call runs as on a device.
//
// Threads: start() makes its calling thread the game thread; every other call
// comes on that thread (the host's render thread). stop() ends the game so
// that start() can begin a new one in the same process.
#include <map>
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "host/api/HostServices.h"

class AppDelegate;

namespace host {

struct GameStart {
  int widthPx = 1136, heightPx = 640;  // the surface in pixels
  std::string resourceDir;             // searched first for the game's files ("" = built-in place)
  std::string dataDir;                 // the app's private folder: the store lives there
  std::string settingsFile;            // "key = value" settings ("" = defaults)
};

class GameSession {
 public:
  static GameSession& instance();

  // Loads the settings, installs `host`, fits the surface and launches the
  // game. False (logged) when the game did not finish launching; a second
  // start while running is ignored (logged) and returns true.
  bool start(const GameStart& s, std::unique_ptr<HostServices> host);
  bool running() const { return app_ != nullptr; }
  // `frames` frames of 1/60 s each.
  void step(int frames);
  // One frame of `seconds` (a device's frame time).
  void frame(float seconds);
  // A touch in surface pixels, origin top-left (Android MotionEvent actions:
  // 0 down, 1 up, 2 move, 3 cancel).
  void touch(int action, int id, float px, float py);
  // Android key codes: 4 back, 82 menu. True when the game takes the key.
  bool key(int keyCode, bool pressed);
  void pause();
  void resume();
  // Saves, ends the game and removes the host.
  void stop();

 private:
  GameSession();
  ~GameSession();
  std::unique_ptr<AppDelegate> app_;
  struct Finger {
    engine::Vec2 start, last;
  };
  std::map<int, Finger> fingers_;
};

}  // namespace host
