#pragma once
// Small builders the home screen's files share: sprites and labels added to a
// parent in one line, the press squash of buttons and the looping animations.
#include <functional>

#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

namespace home {

inline const engine::Color4B kWhite(255, 255, 255, 255);
inline const engine::Color4B kRed(255, 0, 0, 255);
inline const engine::Color4B kYellow(255, 255, 0, 255);

// A sprite of an image file at `at` in `parent`.
engine::RefPtr<engine::Sprite> AddSprite(engine::Node* parent, const char* file, const engine::Vec2& at, int z = 0);
// A "Gloria.ttf" label at `at`; with `width` > 0 it is one line, left-aligned
// and vertically centred in a box of that width centred at `at` (shrunk to
// the box when the text is wider).
engine::RefPtr<engine::Label> AddLabel(engine::Node* parent, const std::string& text, float size,
                                       const engine::Color4B& colour, const engine::Vec2& at, float width = 0);
// A label showing `value` in "%d".
engine::RefPtr<engine::Label> AddNumber(engine::Node* parent, int value, float size, const engine::Color4B& colour,
                                        const engine::Vec2& at);
// Scales a one-line label down so that it is at most `maxWidth` wide (a
// fallback font may be wider than the studio's).
void FitWidth(engine::Label* label, float maxWidth);
// The centre of a node's content, in its own space.
engine::Vec2 CentreOf(const engine::Node* n);

// The press squash of a button: (low, full), (full, low), full, 0.1 s each,
// then `then` (may be empty). The standard button squashes from 0.9 to 1.
engine::RefPtr<engine::FiniteTimeAction> PressSquash(float low, float full, std::function<void()> then);
// Frames 1 to `last` of the sprite-frame cache, `delay` s each (the home
// screen's 0.05 s unless given), played once after a 1 s wait, forever.
engine::RefPtr<engine::Action> LoopAfterOneSecond(const char* pattern, int last, float delay = 0.05f);
// The same frames repeated without a pause.
engine::RefPtr<engine::Action> RepeatFrames(const char* pattern, int last, float delay = 0.05f);
// Turning forever: rotate-to 720 degrees in `seconds`, repeated.
engine::RefPtr<engine::Action> TurnForever(float seconds);

}  // namespace home
