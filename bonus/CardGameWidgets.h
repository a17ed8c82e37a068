#pragma once
// The pieces both card games build their screens from: amount labels, the
// looping panel and button animations, the green popup button and the press
// squash every button of these screens plays.
#include <functional>
#include <string>

#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

namespace bonus {

// A number as the labels show it ("%d").
std::string IntText(int value);

// A "Gloria.ttf" label in `color`, with the dark red outline of the amount
// panels when `outlined`.
engine::RefPtr<engine::Label> GameLabel(const std::string& text, float size, const engine::Color4B& color,
                                        bool outlined);

// Repeats without end: a pause of 1.0 s, then the frames `from`..`to` of
// `pattern` from the sprite-frame cache at 0.1 s each.
engine::RefPtr<engine::RepeatForever> PausedFrameLoop(const char* pattern, int from, int to);

// A sprite of the cached frame `pattern` formatted with 1, playing the
// frames 1..`last` as a paused loop.
engine::RefPtr<engine::Sprite> LoopingFrameSprite(const char* pattern, int last);

// The green popup button: the cached frame "GreenButtonAnimation_1.png"
// playing its 22 frames as a paused loop, with the caption image as a child
// at `captionAt` (in the button's units).
engine::RefPtr<engine::Sprite> GreenButton(const char* captionImage, const engine::Vec2& captionAt);

// The press squash: to 0.9 of full width, then to 0.9 of full height, then
// back to full size, `step` seconds each; then `done`, when given. Buttons run
// their action as its call-back, so the press is seen before it acts.
engine::RefPtr<engine::Sequence> PressSquash(float step, std::function<void()> done = nullptr);

// A popup's layer: at the offset of the design box inside the visible area.
engine::RefPtr<engine::Layer> PopupLayer();

// The banner's placeholder "Ad_Size.png", hanging from the bottom centre,
// over everything.
void AddAdPlaceholder(engine::Node* screen);

// Scales a backdrop or panel drawn for the 1136 x 640 design box to the
// visible area per axis, as the design-point mapping spreads positions.
void SpreadOverScreen(engine::Node* node);

}  // namespace bonus
