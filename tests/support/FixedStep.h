#pragma once
// Driving screens in tests with the fixed-step director: whole 1/60 s frames,
// taps on a node's place, the back key, and pushing a screen's scene.
#include "engine/core/Director.h"

namespace mgtest {

inline void Frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

// Whole 1/60 s frames covering `seconds`.
inline void Advance(double seconds) {
  for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) Frame();
}

inline void Tap(const engine::Vec2& p) { engine::Director::getInstance()->tap(p); }

// A tap on the node's position (its anchor point on screen).
inline void TapNode(const engine::Node* n) { Tap(n->getParent()->convertToWorldSpace(n->getPosition())); }

inline void BackKey() {
  engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, true);
  engine::Director::getInstance()->dispatchKey(engine::KeyCode::Back, false);
}

// Pushes the scene and runs the frame that shows it; returns its screen layer.
template <class Screen>
Screen* PushScreen(engine::RefPtr<engine::Scene> scene) {
  Screen* screen = static_cast<Screen*>(scene->getChildren().at(0).get());
  engine::Director::getInstance()->pushScene(scene);
  Frame();
  return screen;
}

}  // namespace mgtest
