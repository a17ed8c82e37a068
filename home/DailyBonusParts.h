#pragma once
// Pieces the daily bonus wheel's two files share.
#include <string>

#include "engine/core/Action.h"
#include "engine/ui/Label.h"

namespace home {

// The spin button's tag once the wheel may not be spun.
constexpr int kSpentTag = 10;

// A bold "Gloria.ttf" label of `size` in `color`.
engine::RefPtr<engine::Label> BoldLabel(const std::string& text, float size, const engine::Color4B& color);

// Without end: a pause of 1 s, then the cached frames 1..`last` of `pattern`
// at 0.1 s each.
engine::RefPtr<engine::RepeatForever> PausedFrameLoop(const char* pattern, int last);

}  // namespace home
