/*
 * Plays music and sound effects through a replaceable backend: one drives SDL2_mixer, the other
 * makes no sound and records the calls it gets. AudioEngine turns a name into a path, keeps the
 * volumes and opens a backend only when something is first played. Until then preloads are queued,
 * and adopt() hands them and the volumes to the new backend. If no audio device can be opened the
 * recording backend takes over, so callers need no special case for a silent machine.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Rounds to the nearest mixer step after clamping: with a maximum of 128, 0.7 becomes 89.6 and
// then 90.
int toMix(float v) { return static_cast<int>(clamp01(v) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

// --- null backend ---------------------------------------------------------------
bool NullAudioBackend::preloadMusic(const std::string& name, const std::string&) {
  calls_.push_back({"preloadMusic", name, 0, false});
  return true;
}
// Music counts as playing from here until stopMusic or shutdown, even when it is not looped, since
// no time passes in this backend.
bool NullAudioBackend::playMusic(const std::string& name, const std::string&, bool loop) {
  calls_.push_back({"playMusic", name, 0, loop});
  playing_ = true;
  return true;
}
void NullAudioBackend::stopMusic() {
  calls_.push_back({"stopMusic", "", 0, false});
  playing_ = false;
}
void NullAudioBackend::setMusicVolume(float v) { calls_.push_back({"musicVolume", "", v, false}); }
bool NullAudioBackend::preloadEffect(const std::string& name, const std::string&) {
  calls_.push_back({"preloadEffect", name, 0, false});
  return true;
}
bool NullAudioBackend::playEffect(const std::string& name, const std::string&, float volume,
                                  bool loop) {
  calls_.push_back({"playEffect", name, volume, loop});
  return true;
}
void NullAudioBackend::setEffectsVolume(float v) { calls_.push_back({"effectsVolume", "", v, false}); }
void NullAudioBackend::stopAllEffects() { calls_.push_back({"stopAllEffects", "", 0, false}); }
void NullAudioBackend::shutdown() {
  calls_.push_back({"shutdown", "", 0, false});
  playing_ = false;
}

// --- SDL2_mixer backend ---------------------------------------------------------
struct SdlAudioBackend::Impl {
  bool open = false;
  std::map<std::string, Mix_Music*> music;  // by path
  std::map<std::string, Mix_Chunk*> chunks;  // by path
  Mix_Music* current = nullptr;
  float effectsVolume = 1.0f;

  Mix_Music* loadMusic(const std::string& name, const std::string& path) {
    auto it = music.find(path);
    if (it != music.end()) return it->second;
    // Loading from a stream makes the mixer detect the format from the content.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    // The 1 makes the mixer close the stream, also when loading fails. A null rw ends in the same
    // error branch, where Mix_GetError reports SDL's error for the failed open.
    Mix_Music* m = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    // A failure is not cached: a later call tries the file again, while logOnce keeps the message
    // from repeating.
    if (!m) {
      logOnce("audio:bad:" + path, "audio: cannot load music %s: %s", name.c_str(), Mix_GetError());
      return nullptr;
    }
    music[path] = m;
    return m;
  }

  Mix_Chunk* loadChunk(const std::string& name, const std::string& path) {
    auto it = chunks.find(path);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
      logOnce("audio:bad:" + path, "audio: cannot load sound %s: %s", name.c_str(), Mix_GetError());
      return nullptr;
    }
    chunks[path] = c;
    return c;
  }
};

SdlAudioBackend::SdlAudioBackend() : impl_(new Impl) {}
// Harmless after an explicit shutdown(), which returns at once when the device is not open.
SdlAudioBackend::~SdlAudioBackend() { shutdown(); }

namespace {
bool pathExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// False when the machine plainly has no way to play sound (no sound card and no
// sound server), so the driver's own probing noise is not printed. A driver the
// user names with SDL_AUDIODRIVER is always tried.
bool soundOutputLikely() {
  if (std::getenv("SDL_AUDIODRIVER")) return true;
  if (pathExists("/dev/snd")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && (pathExists(std::string(runtime) + "/pulse/native") ||
                  pathExists(std::string(runtime) + "/pipewire-0")))
    return true;
  return std::getenv("PULSE_SERVER") != nullptr;
}
}  // namespace

// May be called again after a failure, as each failing path leaves the audio subsystem as it found
// it. Until it succeeds, the play and preload methods return false and the others leave the mixer
// alone.
bool SdlAudioBackend::open() {
  if (impl_->open) return true;
  if (!soundOutputLikely()) {
    log("audio: no sound card or sound server on this machine; sound is off");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio device (%s); sound is off", SDL_GetError());
    return false;
  }
  // A buffer of 1024 frames at 44100 Hz adds about 23 ms of latency; a smaller one reacts faster
  // but risks dropouts.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
    // Balances the SDL_InitSubSystem above, since shutdown() does nothing while open is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  // Up to 16 effects sound at once; music has its own channel and takes none of these.
  Mix_AllocateChannels(16);
  impl_->open = true;
  return true;
}

bool SdlAudioBackend::preloadMusic(const std::string& name, const std::string& path) {
  return impl_->open && impl_->loadMusic(name, path) != nullptr;
}

bool SdlAudioBackend::playMusic(const std::string& name, const std::string& path, bool loop) {
  if (!impl_->open) return false;
  Mix_Music* m = impl_->loadMusic(name, path);
  if (!m) return false;
  // For music, 1 means play once. Mix_PlayChannel counts extra repeats instead, so playEffect
  // passes 0 for the same thing.
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
    log("audio: cannot play music %s: %s", name.c_str(), Mix_GetError());
    return false;
  }
  impl_->current = m;
  return true;
}

void SdlAudioBackend::stopMusic() {
  if (impl_->open) Mix_HaltMusic();
  impl_->current = nullptr;
}

bool SdlAudioBackend::isMusicPlaying() const { return impl_->open && Mix_PlayingMusic() != 0; }

void SdlAudioBackend::setMusicVolume(float v) {
  if (impl_->open) Mix_VolumeMusic(toMix(v));
}

bool SdlAudioBackend::preloadEffect(const std::string& name, const std::string& path) {
  return impl_->open && impl_->loadChunk(name, path) != nullptr;
}

bool SdlAudioBackend::playEffect(const std::string& name, const std::string& path, float volume,
                                 bool loop) {
  if (!impl_->open) return false;
  Mix_Chunk* c = impl_->loadChunk(name, path);
  if (!c) return false;
  const int loops = loop ? -1 : 0;
  int ch = Mix_PlayChannel(-1, c, loops);
  if (ch < 0) {
    // Every channel busy: the newest effect wins over the one playing longest.
    const int oldest = Mix_GroupOldest(-1);
    // No channel is playing, so the failure had another cause and there is nothing to displace.
    if (oldest < 0) return false;
    Mix_HaltChannel(oldest);
    ch = Mix_PlayChannel(oldest, c, loops);
    if (ch < 0) return false;
  }
  // Set on every play because a channel keeps the volume of its previous sound, and which channel
  // is used is known only now.
  Mix_Volume(ch, toMix(volume));
  return true;
}

void SdlAudioBackend::setEffectsVolume(float v) {
  impl_->effectsVolume = v;
  // Channel -1 addresses all channels, so effects already sounding change too.
  if (impl_->open) Mix_Volume(-1, toMix(v));
}

void SdlAudioBackend::stopAllEffects() {
  if (impl_->open) Mix_HaltChannel(-1);
}

void SdlAudioBackend::shutdown() {
  if (!impl_->open) return;
  // The order matters: playback stops before the data it reads is freed, and the data is freed
  // while the mixer is still open. Clearing the maps lets a later open() load afresh instead of
  // returning freed pointers.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& m : impl_->music) Mix_FreeMusic(m.second);
  for (auto& c : impl_->chunks) Mix_FreeChunk(c.second);
  impl_->music.clear();
  impl_->chunks.clear();
  impl_->current = nullptr;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  impl_->open = false;
}

// --- engine -----------------------------------------------------------------------
AudioEngine& AudioEngine::getInstance() {
  static AudioEngine instance;
  return instance;
}

// Shuts the old backend down before the new one is adopted, so two never hold the device together.
// Passing null leaves none, and the next play opens the default one.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) backend_->shutdown();
  backend_.reset();
  if (backend) adopt(std::move(backend));
}

void AudioEngine::adopt(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  // Volumes go first, so nothing can play at the backend's own default level. They live in the
  // engine and so carry over from one backend to the next.
  backend_->setMusicVolume(musicVolume_);
  backend_->setEffectsVolume(effectsVolume_);
  for (const Preload& p : queuedPreloads_) {
    if (p.music) {
      backend_->preloadMusic(p.name, p.path);
    } else {
      backend_->preloadEffect(p.name, p.path);
    }
  }
  queuedPreloads_.clear();
}

// Creates the backend on first need. Only the play methods come through here; the others test
// backend_ directly, so setting a volume or stopping sound does not open the device.
AudioBackend& AudioEngine::backend() {
  if (!backend_) {
    auto sdl = std::make_unique<SdlAudioBackend>();
    if (sdl->open()) {
      adopt(std::move(sdl));
    } else {
      log("audio: using the silent backend");
      adopt(std::make_unique<NullAudioBackend>());
    }
  }
  return *backend_;
}

std::string AudioEngine::resolve(const std::string& name) {
  // FileUtils logs a missing or refused name once.
  return FileUtils::getInstance().fullPathForFilename(name);
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
  std::string path = resolve(name);
  if (path.empty()) return;
  if (backend_) {
    backend_->preloadMusic(name, path);
  } else {
    // The path is resolved now, so a bad name is reported at the preload call and not when the
    // queue is replayed.
    queuedPreloads_.push_back({true, name, path});
  }
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
  std::string path = resolve(name);
  if (!path.empty()) backend().playMusic(name, path, loop);
}

void AudioEngine::stopBackgroundMusic() {
  if (backend_) backend_->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() { return backend_ && backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float v) {
  musicVolume_ = clamp01(v);
  if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& name) {
  std::string path = resolve(name);
  if (path.empty()) return;
  if (backend_) {
    backend_->preloadEffect(name, path);
  } else {
    queuedPreloads_.push_back({false, name, path});
  }
}

// Returns 0 when the name does not resolve or the backend cannot play it. The id is a running
// number that the backend does not see, so it does not identify a mixer channel.
unsigned int AudioEngine::playEffect(const std::string& name, bool loop) {
  std::string path = resolve(name);
  if (path.empty()) return 0;
  if (!backend().playEffect(name, path, effectsVolume_, loop)) return 0;
  unsigned int id = nextEffectId_++;
  // Skips 0 when the counter wraps, as 0 means failure.
  if (nextEffectId_ == 0) nextEffectId_ = 1;
  return id;
}

void AudioEngine::setEffectsVolume(float v) {
  effectsVolume_ = clamp01(v);
  if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::stopAllEffects() {
  if (backend_) backend_->stopAllEffects();
}

// Volumes and the id counter are kept, and a later play opens a new backend with those volumes.
void AudioEngine::end() {
  if (backend_) backend_->shutdown();
  backend_.reset();
  queuedPreloads_.clear();
}

}  // namespace engine
