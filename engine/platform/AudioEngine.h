#pragma once
// Background music and sound effects. Sound names are resolved through
// FileUtils; a missing file is logged once and the call does nothing. Playback
// goes through a backend: SDL2_mixer normally, or a null backend that only
// records calls (tests, or a device without sound: used automatically when the
// audio device cannot be opened). Files are recognised by their content, not
// their extension. Volumes are 0..1 and are kept even while nothing plays.
//
// The device is opened only when there is something to hear: the first music
// or effect played (or a backend set). Until then volumes and stops are only
// remembered and preloads are queued; the backend gets them, in order, when it
// comes. A run that plays nothing never opens the device, and so never waits
// for it to close (SDL drains two buffer lengths, about 46 ms, on closing).
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // `name` is the game's sound name, `path` the resolved file.
  virtual bool preloadMusic(const std::string& name, const std::string& path) = 0;
  virtual bool playMusic(const std::string& name, const std::string& path, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float v) = 0;
  virtual bool preloadEffect(const std::string& name, const std::string& path) = 0;
  // Returns false when the effect could not be started. A looping effect
  // plays until the effects are stopped.
  virtual bool playEffect(const std::string& name, const std::string& path, float volume,
                          bool loop) = 0;
  virtual void setEffectsVolume(float v) = 0;
  virtual void stopAllEffects() = 0;
  virtual void shutdown() = 0;
};

// Records every call; plays nothing.
class NullAudioBackend : public AudioBackend {
 public:
  struct Call {
    std::string op;    // "preloadMusic", "playMusic", "stopMusic", "musicVolume",
                       // "preloadEffect", "playEffect", "effectsVolume", "stopAllEffects", "shutdown"
    std::string name;  // sound name, "" when none
    float volume = 0;  // the volume set, or the effects volume at playEffect
    bool loop = false;
  };
  const char* name() const override { return "null"; }
  bool preloadMusic(const std::string& name, const std::string& path) override;
  bool playMusic(const std::string& name, const std::string& path, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override { return playing_; }
  void setMusicVolume(float v) override;
  bool preloadEffect(const std::string& name, const std::string& path) override;
  bool playEffect(const std::string& name, const std::string& path, float volume, bool loop) override;
  void setEffectsVolume(float v) override;
  void stopAllEffects() override;
  void shutdown() override;

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool playing_ = false;
};

// SDL2_mixer. open() fails (false, logged) when no audio device can be opened.
class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  bool open();
  const char* name() const override { return "sdl"; }
  bool preloadMusic(const std::string& name, const std::string& path) override;
  bool playMusic(const std::string& name, const std::string& path, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float v) override;
  bool preloadEffect(const std::string& name, const std::string& path) override;
  bool playEffect(const std::string& name, const std::string& path, float volume, bool loop) override;
  void setEffectsVolume(float v) override;
  void stopAllEffects() override;
  void shutdown() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class AudioEngine {
 public:
  static AudioEngine& getInstance();
  // Replaces the backend (the old one is shut down); it gets the volumes and
  // the queued preloads. nullptr: choose again when something plays (SDL,
  // else null).
  void setBackend(std::unique_ptr<AudioBackend> backend);
  // The backend in use, created (and the device opened) on demand.
  AudioBackend& backend();
  // The backend in use, or nullptr while none has been needed.
  AudioBackend* activeBackend() { return backend_.get(); }

  void preloadBackgroundMusic(const std::string& name);
  void playBackgroundMusic(const std::string& name, bool loop = false);
  void stopBackgroundMusic();
  bool isBackgroundMusicPlaying();
  void setBackgroundMusicVolume(float v);
  float getBackgroundMusicVolume() const { return musicVolume_; }

  void preloadEffect(const std::string& name);
  // An id > 0 for a started effect, 0 when it could not be played. A looping
  // effect repeats until stopAllEffects.
  unsigned int playEffect(const std::string& name, bool loop = false);
  void setEffectsVolume(float v);
  float getEffectsVolume() const { return effectsVolume_; }
  void stopAllEffects();

  // Stops everything, closes the device and drops queued preloads; a later
  // play opens it again.
  void end();

 private:
  AudioEngine() = default;
  std::string resolve(const std::string& name);
  void adopt(std::unique_ptr<AudioBackend> backend);

  struct Preload {
    bool music;
    std::string name, path;
  };
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Preload> queuedPreloads_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned int nextEffectId_ = 1;
};

}  // namespace engine
