#pragma once
// The level bar of the home screen's top bar.
namespace home {

// Level progress in percent: gathered / needed x 100 (float division). A
// level that needs nothing (a total of 0 or less) shows 0 rather than
// dividing by zero.
constexpr float LevelPercent(int gathered, int total) {
  return total > 0 ? static_cast<float>(gathered) / static_cast<float>(total) * 100.0f : 0.0f;
}

}  // namespace home
