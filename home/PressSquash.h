#pragma once
// The press squash the home screen's buttons (and the screens it pushes) play
// when tapped: to 0.9 of full width, then to 0.9 of full height, then back to
// full size, 0.1 s each; full size is the screen scale unless the button is
// drawn smaller. A button's action runs as the squash's call-back, so the
// press is seen before it acts.
#include <functional>

#include "engine/core/Action.h"

namespace home {

engine::RefPtr<engine::Sequence> PressSquash(std::function<void()> done = nullptr);
engine::RefPtr<engine::Sequence> PressSquash(std::function<void()> done, float fullScale);

}  // namespace home
