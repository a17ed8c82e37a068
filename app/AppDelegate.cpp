#include "app/AppDelegate.h"

#include <memory>

#include "ads/AdNetwork.h"

#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/GameScenes.h"
#include "app/GameState.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Viewport.h"
#include "startup/SplashScreen.h"

namespace {
// The folder of the player's data under the user's data folder.
constexpr char kDataFolderName[] = "marigold-reels";
}  // namespace

AppDelegate::AppDelegate() { engine::UserDefault::setDataFolderName(kDataFolderName); }

// The game is going away: the audio stops, and a transfer still running is
// aborted (its callback dropped) while the TLS library is still set up.
AppDelegate::~AppDelegate() {
  engine::AudioEngine::getInstance().end();
  engine::HttpClient::getInstance().shutdown();
}

void AppDelegate::initGLContextAttrs() {
  engine::SurfaceAttributes attrs;  // 8/8/8/8 colour, 24 depth, 8 stencil, no multisampling
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::Application::setSurfaceAttributes(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto* director = engine::Director::getInstance();
  engine::Viewport* view = engine::Viewport::getInstance();
  if (!view) {
    engine::Viewport::install(
        std::make_unique<engine::Viewport>(designResolutionSize.width, designResolutionSize.height));
    view = engine::Viewport::getInstance();
  }
  const DisplayFit fit = ComputeDisplayFit(view->windowWidth(), view->windowHeight());
  PublishDisplayFit(fit);
  director->setAnimationInterval(1.0 / 60.0);

  view->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height,
                                fit.policy == FitPolicy::FixedWidth
                                    ? engine::ResolutionPolicy::FixedWidth
                                    : engine::ResolutionPolicy::FixedHeight);
  view->setContentScaleFactor(1.0f);
  director->setDesignSize(engine::Size(view->visibleWidth(), view->visibleHeight()));
  director->setVisibleSize(engine::Size(view->visibleWidth(), view->visibleHeight()));
  director->setVisibleOrigin(engine::Vec2(0, 0));

  // The bridge first: it takes the host's volume and share callbacks from the
  // first frame on.
  CommanBridge::getInstance();
  // The ad mediator's callbacks and the bridge's forwarders to it; the
  // mediator itself is created by the first of them.
  AdNetwork::connect();
  UserDefaultLoad();

  RegisterGameScenes();
  director->runWithScene(SplashScreen::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  auto& audio = engine::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.0f);
  audio.setEffectsVolume(0.001f);
  UserDefaultSave();
}

void AppDelegate::applicationWillQuit() { UserDefaultSave(); }

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  auto& audio = engine::AudioEngine::getInstance();
  if (isMusicOn) audio.setBackgroundMusicVolume(bg_sound_volume);
  if (isSoundOn) audio.setEffectsVolume(effect_sound_volume);
}
