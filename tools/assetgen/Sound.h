#pragma once
// Synthesised placeholder sounds, written as 16-bit mono RIFF/WAVE data.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

// Samples in [-1, 1] of the sound called `name` (a file name of the catalogue);
// a short blip for names without a recipe.
std::vector<float> synthesise(const std::string& name, bool music);
// RIFF/WAVE bytes of the samples.
std::vector<uint8_t> wavBytes(const std::vector<float>& samples);

}  // namespace assetgen
