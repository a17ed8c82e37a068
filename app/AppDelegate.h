#pragma once
// The application object: launch, background and foreground, the audio and
// notice switches, and the load and save of the player's state.
#include <functional>

#include "engine/app/Application.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::Application {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void initGLContextAttrs() override;
  // The application is about to end (window closed, quit, a stop signal):
  // saves as entering the background does, so nothing played is lost.
  void applicationWillQuit();

  static void setMusicStatus(bool on);
  static void setSoundStatus(bool on);
  static void setNoticeStatus(float value);

  static void UserDefaultLoad();
  static void UserDefaultSave();
};
