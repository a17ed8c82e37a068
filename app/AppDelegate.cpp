#include "app/AppDelegate.h"

#include "app/Display.h"
#include "app/DisplayFit.h"
#include "app/FirstScene.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/app/GLView.h"
#include "engine/core/Director.h"
#include "engine/platform/AudioEngine.h"

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() { engine::AudioEngine::getInstance().end(); }

void AppDelegate::initGLContextAttrs() {
  engine::GLContextAttrs attrs;  // 8/8/8/8 colour, 24 depth, 8 stencil, no multisampling
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  attrs.multisamplingCount = 0;
  engine::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto* director = engine::Director::getInstance();
  engine::GLView* view = engine::GLView::getInstance();
  if (!view) {
    view = new engine::GLView(designResolutionSize.width, designResolutionSize.height);
    engine::GLView::install(view);
  }
  const DisplayFit fit = ComputeDisplayFit(view->frameWidth(), view->frameHeight());
  CurscreenSize = engine::Size(fit.curW, fit.curH);
  screenSize = engine::Size(fit.screenW, fit.screenH);
  designResolutionScale = fit.designResolutionScale;
  deviceResolutionScale = fit.deviceResolutionScale;
  ViewResolutionSize = engine::Size(fit.viewW, fit.viewH);
  director->setAnimationInterval(1.0 / 60.0);

  view->setDesignResolutionSize(designResolutionSize.width, designResolutionSize.height,
                                fit.policy == FitPolicy::FixedWidth
                                    ? engine::ResolutionPolicy::FixedWidth
                                    : engine::ResolutionPolicy::FixedHeight);
  GameLayerPositionX = fit.gameLayerX;
  GameLayerPositionY = fit.gameLayerY;
  BackgroundScale = fit.backgroundScale;
  LongdeviceScaleXDiff = fit.longDeviceX;
  LongdeviceScaleYDiff = fit.longDeviceY;
  view->setContentScaleFactor(1.0f);
  director->setDesignSize(engine::Size(view->designWidth(), view->designHeight()));
  director->setVisibleSize(engine::Size(view->visibleWidth(), view->visibleHeight()));
  director->setVisibleOrigin(engine::Vec2(0, 0));

  UserDefaultLoad();

  director->runWithScene(CreateFirstScene());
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

void AppDelegate::setMusicStatus(bool on) {
  isMusicOn = on;
  store::setBool("isMusicOn", isMusicOn);
  engine::AudioEngine::getInstance().setBackgroundMusicVolume(isMusicOn ? bg_sound_volume : 0.0f);
}

void AppDelegate::setSoundStatus(bool on) {
  isSoundOn = on;
  store::setBool("isSoundOn", isSoundOn);
  // The effects channel is never fully silenced: 0.001 stands for "off".
  engine::AudioEngine::getInstance().setEffectsVolume(isSoundOn ? effect_sound_volume : 0.001f);
}

void AppDelegate::setNoticeStatus(float value) {
  NoticeBool = value != 0.0f;
  store::setBool("NoticeBool", NoticeBool);
}
