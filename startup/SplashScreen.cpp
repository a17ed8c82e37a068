#include "startup/SplashScreen.h"

#include "app/Display.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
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

namespace {

RefPtr<Sprite> addSprite(Node* parent, const char* file, float x, float y, int z) {
  auto s = Sprite::create(file);
  s->setPosition(DesignPoint(x, y));
  parent->addChild(s.get(), z);
  return s;
}

// A sprite that starts at scale 0 and grows to full size after `delay`.
void addPopIn(Node* parent, const char* file, float x, float y, float delay, float duration) {
  auto s = addSprite(parent, file, x, y, 0);
  s->setScale(0.0f);
  s->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(duration, ScreenScale())));
}

}  // namespace

void SplashScreen::addLayout() {
  // The backdrop covers the whole visible area, as every screen's does.
  addSprite(this, "SP_Bg.png", 568, 320, 0)->setScale(BackgroundScale);
  addPopIn(this, "SP_Coin.png", 564, 503, 0.5f, 0.5f);
  addPopIn(this, "SP_Star.png", 560, 435, 0.8f, 0.1f);
  addPopIn(this, "SP_LightRoundAnimation.png", 566, 357, 0.8f, 0.1f);
  addSprite(this, "SP_Title_Animation_1.png", 567, 368, 0);
  addSprite(this, "Loading_1.png", 570, 60, 0)
      ->runAction(RepeatForever::create(Animate::create(createFileAnimation("Loading_%d.png", 1, 4, 0.3f))));
  addSprite(this, "Progress_bar_back.png", 573, 130, 10);

  loadingBar = ProgressTimer::create(Sprite::create("Progress_bar_Front.png"));
  loadingBar->setType(ProgressTimer::Type::Bar);
  loadingBar->setMidpoint(Vec2(0, 0.5f));  // fills from the left edge
  loadingBar->setBarChangeRate(Vec2(1, 0));
  loadingBar->setPercentage(0);
  loadingBar->setPosition(DesignPoint(573, 130));
  addChild(loadingBar.get(), 10);

  loadingLabel = Label::createWithTTF("0%", resources::labelFontFile(), 35);
  loadingLabel->setTextColor(Color4B(255, 255, 255, 255));
  loadingLabel->setPosition(DesignPoint(567, 128));
  addChild(loadingLabel.get(), 10);
}

void SplashScreen::addBannerBackdrop() {
  // Hangs from the bottom edge of the design area: out of sight until the
  // banner's view scale lifts the game.
  auto banner = Sprite::create("Ad_Size.png");
  banner->setAnchorPoint(Vec2(0.5f, 1.0f));
  banner->setPosition(DesignPoint(320, 0));
  addChild(banner.get(), 10000);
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
