#pragma once
// The pattern every interactive screen follows: a layer on a scene of its own,
// an all-at-once touch listener, a back-key listener that re-arms one second
// after each use, short touch locks after taps (a tap during a lock is lost),
// and the dimmed colour layer behind popups. A screen derives from it and
// writes only its own content.
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

class ScreenLayer : public engine::Layer {
 public:
  // Creates a scene, creates the screen layer and runs init(); a screen whose
  // init() fails is discarded (the scene is returned without it).
  template <class T, class... A>
  static engine::RefPtr<engine::Scene> createSceneWith(A&&... args) {
    auto scene = engine::Scene::create();
    engine::RefPtr<T> layer(new T(std::forward<A>(args)...));
    if (layer->init()) scene->addChild(layer.get());
    return scene;
  }

  // Listeners first, then the screen's own content (initContent).
  bool init();

  void enableKeypad();
  void onKeyReleased(engine::KeyCode key);
  // Leaves the screen as the back key does without a popup.
  void next_View();
  void setTouche(float dt);
  void setToucheOff(float t);
  void ColorLayerCreate();

  engine::EventListenerTouchAllAtOnce* touchListener() const { return touchListener_.get(); }
  engine::EventListenerKeyboard* keyboardListener() const { return keyboardListener_.get(); }
  engine::LayerColor* colorLayer() const { return colorLayer_.get(); }

  // True when the touch hits `button`: the point in the button's parent's
  // space lies in its bounding box. Invisible buttons are never hit.
  static bool isHit(const engine::Node* button, const engine::Touch& touch);

 protected:
  virtual bool initContent() { return true; }
  virtual void onTouchesBegan(const std::vector<engine::Touch>&) {}
  virtual void onTouchesMoved(const std::vector<engine::Touch>&) {}
  virtual void onTouchesEnded(const std::vector<engine::Touch>&) {}
  // What the back key does with no popup open (and next_View).
  virtual void leaveScreen() {}
  // Closes the open popup on the back key (isPoppupOpen is cleared afterwards).
  virtual void closeOpenPopup() {}
  // Screens without a back key (the daily wheel) return false.
  virtual bool handlesBackKey() const { return true; }

  // Plays the tap sound.
  static void playTapSound();

  // Brings a popup panel in: the colour layer, then the panel from scale 0 to
  // full size in 0.2 s with an elastic ease (period 0.3); sets isPoppupOpen.
  void openPopup(engine::Node* panel, int z = 251);
  // Scales a popup panel out after `delay` (0.1 s, elastic) and removes the
  // colour layer after `layerDelay`; clears isPoppupOpen.
  void closePopup(engine::Node* panel, float delay, float layerDelay);

  engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener_;
  engine::RefPtr<engine::EventListenerKeyboard> keyboardListener_;
  engine::RefPtr<engine::LayerColor> colorLayer_;
};
