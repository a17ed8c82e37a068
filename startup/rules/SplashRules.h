#pragma once
// The splash screen's clock: when its steps run, what the loading label reads
// and which sprite-sheet batch a step loads. The screen only schedules these.
#include <cstdio>
#include <string>

namespace startup {

// Seconds after the splash screen opens.
constexpr float kPackageNameDelay = 0.5f;   // the ad mediator's package step
constexpr float kSyncStartDelay = 0.2f;     // the first server request
constexpr float kFirstLoadingStep = 1.0f;   // the bar's first step ...
constexpr float kLoadingStepInterval = 0.2f;  // ... and the ones after it
// From the bar reaching 100 % or the sync ending to the hand-over.
constexpr float kHandOverDelay = 0.2f;
// Between a failed first request and the second.
constexpr float kUpdateRetryDelay = 0.2f;

// Each step fills the bar by 2 %: 50 steps, the last 10.8 s after opening.
constexpr float kLoadingStepPercent = 2.0f;
constexpr int kSheetBatches = 9;

// The label: the percentage with "%2.0f" and a percent sign, so the first step
// reads " 2%" (a blank before a single digit) and the last "100%".
inline std::string LoadingLabelText(float percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%2.0f%%", static_cast<double>(percent));
  return text;
}

// The sheet batch a step loads: batch p / 10 when the bar reaches p = 10, 20,
// ... 90 %; 0 (none) at every other fill. The fill only ever holds whole even
// numbers, so an exact comparison is safe.
inline int BatchAtPercent(float percent) {
  const int p = static_cast<int>(percent);
  if (static_cast<float>(p) != percent || p % 10 != 0 || p < 10 || p > 10 * kSheetBatches) return 0;
  return p / 10;
}

}  // namespace startup
