#pragma once
// The splash screen, the first scene of every process. While its bar fills in
// steps of 2 % it loads the game's sprite sheets in nine batches, rebuilds the
// mission record, runs the server sync (game data, then the user update) and
// hands over to the home screen once the bar is full and the sync has ended,
// successfully or not. It has no touch or key handling.
//
// Its clock (seconds after it opens; startup/rules/SplashRules.h):
//   0.2   the sync starts (startGameDataGet)
//   0.5   the ad mediator's package step (setPackageName)
//   1.0   the bar's first step, then one every 0.2 s; a batch at 10 %, 20 %,
//         ... 90 % (1.8 s, 2.8 s, ... 9.8 s); 100 % at 10.8 s
//   0.2 s after the bar is full, and 0.2 s after the sync ends: gotoHome, which
//         hands over on whichever of the two finds both done
//
// Split by concern: SplashScreen.cpp (scene, layout, start), SplashLoading.cpp
// (the bar, the batches, the hand-over), SplashSync.cpp (the two requests and
// the mission record).
#include <chrono>
#include <memory>
#include <string>

#include "app/ScreenLayer.h"
#include "engine/core/Node.h"

namespace engine {
class HttpClient;
struct HttpResponse;
class Label;
class ProgressTimer;
}  // namespace engine

namespace startup {
class SheetBatchLoader;
}

class SplashScreen : public ScreenLayer {
 public:
  static engine::RefPtr<engine::Scene> createScene();
  SplashScreen();
  ~SplashScreen() override;

  // The ad mediator's package step, 0.5 s after opening.
  void setPackageName();
  // One step of the loading bar.
  void ProgressLoading();
  // Loads sheet batch 1 to 9 into the shared sprite-frame cache; batch 1 also
  // stores the cache in `spritecache`. Any other number loads nothing. The
  // textures were decoded ahead on a worker (startup/SheetBatchLoader.h).
  void SetSpriteFrameCache(int batch);
  // The hand-over to the home screen; does nothing until both the bar is full
  // and the sync has ended, and nothing after it has happened once.
  void gotoHome();

  // The mission record: built from the quest tables into "MissonData", and
  // the tables loaded back from it (startup/MissionRecord.h).
  void updateMissonData();
  void getMissonData();

  // The server sync: the game data, then the user update.
  void startGameDataGet();
  void onstartGameDataFetchCompleted(engine::HttpClient* client, const engine::HttpResponse* response);
  void startDataGet();
  void onstartDataFetchCompleted(engine::HttpClient* client, const engine::HttpResponse* response);

  float loadingPercent = 0;  // 0 to 100 in steps of 2
  bool isLoadingComplete = false;
  bool isDataSyncComplete = false;
  engine::RefPtr<engine::ProgressTimer> loadingBar;
  engine::RefPtr<engine::Label> loadingLabel;

 protected:
  bool initContent() override;
  bool handlesBackKey() const override { return false; }

 private:
  void addLayout();
  void addBannerBackdrop();
  // The bet table's launch step: the play screen's, run here once it exists.
  void prepareBetTable();
  // Ends the sync, whatever its outcome: the flag, then gotoHome 0.2 s later.
  void endSync(const char* outcome);
  // The server address without a trailing '/'; "" when none is set.
  static std::string serverBase();
  using Completion = void (SplashScreen::*)(engine::HttpClient*, const engine::HttpResponse*);
  // Sends a POST request to the server's `path`; `completion` gets the answer.
  void post(const char* path, std::string body, long timeoutMs, Completion completion);

  // Calls that belong to the ad mediator, made at the hand-over.
  // initSDKBox: has the platform bridge initialise the ad mediator (it exists
  // already from setPackageName, so nothing is redone).
  void callInitSDKBox();
  // loadSDKBox: has the platform bridge load the ads, which shows the banner.
  void callLoadSDKBox();

  std::unique_ptr<startup::SheetBatchLoader> sheets_;
  bool handedOver_ = false;
  std::chrono::steady_clock::time_point syncStart_;
};
