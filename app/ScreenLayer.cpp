/*
 * Wires touch and back-key input to the virtual hooks of a screen and animates its popups. init()
 * attaches both listeners before initContent() runs, so content code can already use them. Timed
 * locks disable a listener and schedule a named callback that enables it again. `isPoppupOpen` is
 * a global that openPopup() and closePopup() switch and that decides what the back key does.
 */
#include "app/ScreenLayer.h"

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Action.h"
#include "engine/platform/AudioEngine.h"

using namespace engine;

bool ScreenLayer::init() {
  touchListener_ = EventListenerTouchAllAtOnce::create();
  touchListener_->onTouchesBegan = [this](const std::vector<Touch>& t) { onTouchesBegan(t); };
  touchListener_->onTouchesMoved = [this](const std::vector<Touch>& t) { onTouchesMoved(t); };
  touchListener_->onTouchesEnded = [this](const std::vector<Touch>& t) { onTouchesEnded(t); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      touchListener_.get(), this);

  // The back key is armed one second after the screen opens.
  scheduleOnce([this](float) { enableKeypad(); }, "enableKeypad", 1.0f);
  keyboardListener_ = EventListenerKeyboard::create();
  keyboardListener_->setEnabled(false);
  keyboardListener_->onKeyReleased = [this](KeyCode key) { onKeyReleased(key); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      keyboardListener_.get(), this);

  return initContent();
}

void ScreenLayer::enableKeypad() {
  if (keyboardListener_) keyboardListener_->setEnabled(true);
}

void ScreenLayer::onKeyReleased(KeyCode key) {
  if (key != KeyCode::Back || !handlesBackKey()) return;
  // Disarming before acting keeps a quick second press from leaving twice.
  keyboardListener_->setEnabled(false);
  scheduleOnce([this](float) { enableKeypad(); }, "enableKeypad", 1.0f);
  if (!isPoppupOpen) {
    leaveScreen();
  } else {
    closeOpenPopup();
    isPoppupOpen = false;
  }
}

void ScreenLayer::next_View() { leaveScreen(); }

// A `dt` of exactly 0 leaves the lock in place.
void ScreenLayer::setTouche(float dt) {
  if (dt != 0.0f && touchListener_) touchListener_->setEnabled(true);
}

void ScreenLayer::setToucheOff(float t) {
  if (touchListener_) touchListener_->setEnabled(false);
  // The pending unlock is dropped so that the newest lock counts: locks of 0.5 s taken at 0 s and
  // 0.3 s end at 0.8 s, not at 0.5 s.
  unschedule("setTouche");
  scheduleOnce([this](float dt) { setTouche(dt); }, "setTouche", t);
}

void ScreenLayer::ColorLayerCreate() {
  // The member still holds a layer that RemoveSelf has detached, hence the parent check; a layer
  // still showing is removed so that two never stack.
  if (colorLayer_ && colorLayer_->getParent()) colorLayer_->removeFromParent();
  colorLayer_ = LayerColor::create(Color4B(0, 0, 0, 200));
  colorLayer_->setPosition(Vec2(0, 0));
  colorLayer_->setScale(BackgroundScale * ScreenScale());
  addChild(colorLayer_.get(), 250);
}

bool ScreenLayer::isHit(const Node* button, const Touch& touch) {
  if (!button || !button->isVisible()) return false;
  const Node* parent = button->getParent();
  Vec2 p = parent ? parent->convertToNodeSpace(touch.getLocation()) : touch.getLocation();
  return button->getBoundingBox().containsPoint(p);
}

void ScreenLayer::playTapSound() { AudioEngine::getInstance().playEffect("tap button.mp3"); }

void ScreenLayer::openPopup(Node* panel, int z) {
  ColorLayerCreate();
  panel->setScale(0.0f);
  // A panel that already has a parent is reused and keeps its present z order.
  if (!panel->getParent()) addChild(panel, z);
  panel->runAction(EaseElasticInOut::create(ScaleTo::create(0.2f, ScreenScale()), 0.3f));
  isPoppupOpen = true;
}

// The panel stays attached at scale 0, and a null panel still lets the colour layer go. The flag
// clears at once, before either delay has passed.
void ScreenLayer::closePopup(Node* panel, float delay, float layerDelay) {
  if (panel) {
    panel->runAction(Sequence::create(DelayTime::create(delay),
                                      EaseElasticInOut::create(ScaleTo::create(0.1f, 0.0f), 0.3f)));
  }
  if (colorLayer_) {
    colorLayer_->runAction(Sequence::create(DelayTime::create(layerDelay), RemoveSelf::create()));
  }
  isPoppupOpen = false;
}
