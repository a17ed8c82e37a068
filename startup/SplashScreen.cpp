#include "startup/SplashScreen.h"

#include "ads/LoadingArtwork.h"
#include "app/Display.h"
#include "bridge/CommanBridge.h"
#include "engine/platform/AudioEngine.h"
#include "engine/ui/Label.h"
#include "app/resources/ResourceCatalog.h"
#include "slot/BetTable.h"
#include "startup/SheetBatchLoader.h"
#include "startup/rules/SplashRules.h"

using namespace engine;
using namespace startup;

RefPtr<Scene> SplashScreen::createScene() { return createSceneWith<SplashScreen>(); }

SplashScreen::SplashScreen() = default;
SplashScreen::~SplashScreen() = default;

bool SplashScreen::initContent() {
  addLayout();
  // The nine batches' textures start decoding now, in their order.
  std::vector<std::vector<std::string>> batches;
  for (int b = 1; b <= kSheetBatches; ++b) batches.push_back(resources::sheetBatch(b));
  sheets_.reset(new SheetBatchLoader(batches));
  AudioEngine::getInstance().preloadBackgroundMusic(resources::backgroundMusicFile());
  scheduleOnce([this](float) { setPackageName(); }, "setPackageName", kPackageNameDelay);
  schedule([this](float) { ProgressLoading(); }, "ProgressLoading", kLoadingStepInterval, kRepeatForever,
           kFirstLoadingStep);
  prepareBetTable();
  updateMissonData();
  scheduleOnce([this](float) { startGameDataGet(); }, "startGameDataGet", kSyncStartDelay);
  addBannerBackdrop();
  return true;
}

void SplashScreen::addLayout() {
  loadingBar = AddLoadingArtwork(this, 0).bar;  // filled by ProgressLoading

  loadingLabel = Label::createWithTTF("0%", resources::labelFontFile(), 35);
  loadingLabel->setTextColor(Color4B(255, 255, 255, 255));
  loadingLabel->setPosition(DesignPoint(567, 128));
  addChild(loadingLabel.get(), 10);
}

void SplashScreen::addBannerBackdrop() {
  // Hangs from the bottom edge of the design area: out of sight until the
  // banner's view scale lifts the game.
  AddBannerBackdrop(this, 320);
}

void SplashScreen::prepareBetTable() {
  // The first launch writes the first bets under "BetPrize_%d"; every start
  // reads the table into BetPrize.
  PrepareBetTable();
}

void SplashScreen::setPackageName() {
  // Creates the ad mediator (if it does not exist yet) and calls the host's checkAPP.
  CommanBridge::setPackageName();
}

void SplashScreen::callInitSDKBox() { CommanBridge::initSDKBox(); }

// Loads the ads, which shows the banner.
void SplashScreen::callLoadSDKBox() { CommanBridge::loadSDKBox(); }
