/*
 * Builds short mono sounds as float samples by adding up simple oscillator notes, then packs them
 * as WAV bytes. synthesise() chooses the looping tune or a recipe by file name; a recipe mixes
 * into one Buf through note(), directly or by way of the chord, arpeggio, fanfare and coin
 * helpers. Nothing limits the sums while mixing, so wavBytes() scales the finished sound down when
 * its peak is too high. The random numbers start from fixed or pitch-derived seeds, so a name
 * yields the same samples on each run.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.2831853f;

struct Buf {
  std::vector<float> s;
  explicit Buf(float seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.f) {}
  void grow(size_t n) {
    if (s.size() < n) s.resize(n, 0.f);
  }
};

enum Wave { Sine, Square, Triangle, Saw, Noise };

// Phase counts cycles and only its fraction matters, so 3.25 reads the same point as 0.25. Noise
// ignores the phase and advances rng, which the caller must keep from sample to sample.
float osc(Wave w, float phase, uint32_t& rng) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Sine: return std::sin(p * kTwoPi);
    case Square: return p < 0.5f ? 0.6f : -0.6f;
    case Triangle: return 4.f * std::fabs(p - 0.5f) - 1.f;
    case Saw: return 2.f * p - 1.f;
    case Noise:
      rng = rng * 1664525u + 1013904223u;
      // Dropping 9 bits leaves 0 to 8388607, which the division and subtraction map to -1 up to
      // just below 1.
      return ((rng >> 9) / 4194304.f) - 1.f;
  }
  return 0.f;
}

// A note from `start` for `dur` seconds, frequency gliding f0 -> f1,
// attack/decay envelope with an exponential tail.
void note(Buf& b, float start, float dur, float f0, float f1, Wave w, float vol, float attack = 0.005f,
          float release = 0.6f) {
  size_t i0 = static_cast<size_t>(start * kSampleRate);
  size_t n = static_cast<size_t>(dur * kSampleRate);
  b.grow(i0 + n);
  float phase = 0.f;
  // Noise notes with the same f0 get identical noise.
  uint32_t rng = 0x1234567u + static_cast<uint32_t>(f0 * 10);
  for (size_t k = 0; k < n; ++k) {
    float t = float(k) / kSampleRate;
    float frac = float(k) / float(n);
    // The glide is geometric: 400 to 1600 passes 800 half-way. Both frequencies must be above
    // zero.
    float f = f0 * std::pow(f1 / f0, frac);
    // Summing the phase keeps the wave continuous while f changes.
    phase += f / kSampleRate;
    // release is a share of dur and sets the time constant, not the length: dur 0.4 with release
    // 0.5 falls to 37 % every 0.2 s.
    float env = t < attack ? t / attack : std::exp(-(t - attack) / std::max(0.01f, dur * release));
    // The exponential has not reached zero when the note stops, so the last tenth fades linearly
    // to avoid a click; at frac 0.95 the factor is 0.5.
    float tail = frac > 0.9f ? (1.f - frac) / 0.1f : 1.f;
    b.s[i0 + k] += osc(w, phase, rng) * env * tail * vol;
  }
}

// Soft chord tone: sine plus a quiet octave.
void pad(Buf& b, float start, float dur, float f, float vol) {
  note(b, start, dur, f, f, Sine, vol, 0.08f, 2.0f);
  note(b, start, dur, f * 2, f * 2, Triangle, vol * 0.25f, 0.08f, 1.0f);
}

float midi(int m) { return 440.f * std::pow(2.f, (m - 69) / 12.f); }

// Each note lasts 2.5 steps and rings on under the next two: step 0.07 gives notes of 0.175 s.
void arpeggioUp(Buf& b, float start, const int* notes, int count, float step, float vol, Wave w = Square) {
  for (int i = 0; i < count; ++i) note(b, start + i * step, step * 2.5f, midi(notes[i]), midi(notes[i]), w, vol, 0.004f, 0.35f);
}

// Runs start 0.55 s apart, then a major chord is held with a high root on top. With bars = 2 the
// chord sounds from 1.1 to 2.3 s.
void fanfare(Buf& b, float vol, int root, int bars) {
  const int up[] = {root, root + 4, root + 7, root + 12, root + 16, root + 19, root + 24};
  for (int r = 0; r < bars; ++r) arpeggioUp(b, r * 0.55f, up, 7, 0.07f, vol);
  pad(b, bars * 0.55f, 1.2f, midi(root), vol * 1.2f);
  pad(b, bars * 0.55f, 1.2f, midi(root + 4), vol);
  pad(b, bars * 0.55f, 1.2f, midi(root + 7), vol);
  note(b, bars * 0.55f, 1.2f, midi(root + 24), midi(root + 24), Square, vol * 0.5f, 0.01f, 0.5f);
}

// Drops a coin every 0.06 s at 1800 to 3399 Hz, each with a quieter ping at 1.5 times its pitch
// 0.02 s later.
void coinsShower(Buf& b, float seconds, float vol) {
  uint32_t r = 99;
  for (float t = 0; t < seconds; t += 0.06f) {
    r = r * 1664525u + 1013904223u;
    float f = 1800.f + (r >> 20) % 1600;
    note(b, t, 0.12f, f, f * 1.02f, Sine, vol, 0.001f, 0.3f);
    note(b, t + 0.02f, 0.1f, f * 1.5f, f * 1.5f, Sine, vol * 0.5f, 0.001f, 0.3f);
  }
}

std::vector<float> music() {
  // 16 s loop: I - vi - IV - V in C, 120 bpm, 8 bars of 2 s.
  const float bar = 2.0f;
  Buf b(8 * bar);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int k = 0; k < 8; ++k) {
    const int* ch = chords[k % 4];
    float t0 = k * bar;
    for (int v = 0; v < 3; ++v) pad(b, t0, bar, midi(ch[v]), 0.05f);
    note(b, t0, bar * 0.5f, midi(ch[0] - 24), midi(ch[0] - 24), Sine, 0.16f, 0.01f, 0.6f);
    note(b, t0 + bar * 0.5f, bar * 0.5f, midi(ch[0] - 24 + 7), midi(ch[0] - 24 + 7), Sine, 0.12f, 0.01f, 0.6f);
    // Arpeggio in eighths, up and down.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e) {
      int idx = pattern[e];
      // A chord has three notes, so index 3 means its root an octave up. With the shift below, the
      // first bar plays 72, 76, 79, 84, 79, 76, 72, 76.
      int m = idx == 3 ? ch[0] + 12 : ch[idx];
      m += 12;
      note(b, t0 + e * 0.25f, 0.3f, midi(m), midi(m), Triangle, 0.07f, 0.004f, 0.4f);
    }
    // Light shaker on the off-beats.
    for (int e = 0; e < 4; ++e) note(b, t0 + e * 0.5f + 0.25f, 0.05f, 8000, 8000, Noise, 0.02f, 0.001f, 0.3f);
  }
  // Make the loop seamless: the tails that run past the end fold back onto the start.
  size_t len = static_cast<size_t>(8 * bar * kSampleRate);
  // The last eighth starts at 15.75 s and lasts 0.3 s, so about 0.05 s is folded back before
  // resize cuts it off.
  for (size_t i = len; i < b.s.size(); ++i) b.s[i - len] += b.s[i];
  b.s.resize(len);
  return b.s;
}

}  // namespace

// For music the name is ignored. Otherwise names match exactly, including case and spaces, and the
// notes lengthen the initial 0.05 s as needed.
std::vector<float> synthesise(const std::string& name, bool isMusic) {
  if (isMusic) return music();
  Buf b(0.05f);
  if (name == "tap button.mp3") {
    note(b, 0, 0.08f, 900, 600, Sine, 0.6f, 0.002f, 0.3f);
    note(b, 0, 0.03f, 3000, 3000, Noise, 0.1f, 0.001f, 0.2f);
  } else if (name == "Button_Click.mp3") {
    note(b, 0, 0.06f, 1400, 1000, Square, 0.35f, 0.001f, 0.25f);
  } else if (name == "color tap.mp3") {
    note(b, 0, 0.09f, 2300, 2400, Sine, 0.45f, 0.001f, 0.3f);
    note(b, 0.01f, 0.08f, 3500, 3500, Sine, 0.2f, 0.001f, 0.3f);
  } else if (name == "big_win_coins.mp3") {
    coinsShower(b, 1.2f, 0.18f);
  } else if (name == "big_win.mp3") {
    fanfare(b, 0.12f, 60, 2);
    coinsShower(b, 2.0f, 0.06f);
  } else if (name == "mega_win.mp3") {
    fanfare(b, 0.12f, 62, 3);
    coinsShower(b, 2.6f, 0.06f);
  } else if (name == "super_win.mp3") {
    fanfare(b, 0.12f, 65, 4);
    coinsShower(b, 3.2f, 0.07f);
  } else if (name == "StartWeel.mp3") {
    // Reel whirr with ticks; loops while the reels spin.
    for (float t = 0; t < 1.0f; t += 0.05f) note(b, t, 0.04f, 500, 300, Square, 0.12f, 0.001f, 0.2f);
    note(b, 0, 1.0f, 120, 120, Saw, 0.05f, 0.001f, 10.f);
    // Holds the loop at exactly 22050 samples, however rounding of t places the last tick.
    b.s.resize(static_cast<size_t>(1.0f * kSampleRate));
  } else if (name == "StopWeel.mp3") {
    note(b, 0, 0.15f, 220, 110, Square, 0.35f, 0.001f, 0.25f);
    note(b, 0, 0.05f, 2000, 2000, Noise, 0.2f, 0.001f, 0.2f);
  } else if (name == "FreeSpinSound.mp3") {
    const int notes[] = {72, 76, 79, 84, 88, 91, 96};
    arpeggioUp(b, 0, notes, 7, 0.09f, 0.15f, Triangle);
    arpeggioUp(b, 0.7f, notes, 7, 0.09f, 0.12f, Sine);
  } else if (name == "BounusSound.mp3") {
    fanfare(b, 0.13f, 55, 2);
  } else if (name == "level_up.mp3") {
    const int notes[] = {60, 64, 67, 72, 67, 72, 76, 79, 84};
    arpeggioUp(b, 0, notes, 9, 0.1f, 0.15f, Square);
    pad(b, 0.9f, 1.0f, midi(72), 0.15f);
  } else if (name == "levelButtonClick.mp3") {
    note(b, 0, 0.12f, 660, 990, Triangle, 0.45f, 0.002f, 0.4f);
  } else if (name == "bottlesound.mp3") {
    note(b, 0, 0.05f, 1800, 1200, Sine, 0.5f, 0.001f, 0.2f);
  } else if (name == "wheel_win.mp3") {
    fanfare(b, 0.12f, 67, 2);
    coinsShower(b, 1.5f, 0.05f);
  } else if (name == "particle_1.mp3") {
    note(b, 0, 0.4f, 400, 1600, Sine, 0.35f, 0.01f, 0.5f);
    note(b, 0.05f, 0.35f, 3000, 6000, Noise, 0.05f, 0.01f, 0.4f);
  } else if (name == "Prtical_1.mp3") {
    note(b, 0, 0.25f, 1200, 1800, Sine, 0.35f, 0.002f, 0.4f);
    note(b, 0.06f, 0.25f, 1800, 2400, Sine, 0.25f, 0.002f, 0.4f);
  } else if (name == "Wrong_SFX_3.mp3") {
    note(b, 0, 0.2f, 300, 260, Square, 0.3f, 0.005f, 0.6f);
    note(b, 0.22f, 0.35f, 240, 180, Square, 0.3f, 0.005f, 0.6f);
  } else {
    note(b, 0, 0.1f, 880, 880, Sine, 0.4f);
  }
  return b.s;
}

std::vector<uint8_t> wavBytes(const std::vector<float>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes of the 44-byte header: one second has 44100
  // data bytes and gives 44136.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(kSampleRate);
  put32(kSampleRate * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  float peak = 0.f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Only loud sounds are scaled: a peak of 1.9 gives gain 0.5, while a peak of 0.4 stays as it is,
  // so quiet recipes remain quiet.
  float gain = peak > 0.95f ? 0.95f / peak : 1.f;
  for (float s : samples) {
    int v = static_cast<int>(std::lround(std::clamp(s * gain, -1.f, 1.f) * 32767.f));
    put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

}  // namespace assetgen
