// The audio and notice switches of the application object.
#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/platform/AudioEngine.h"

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
