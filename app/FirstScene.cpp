#include "app/FirstScene.h"

#include "app/Display.h"
#include "app/ScreenLayer.h"
#include "engine/core/Action.h"

namespace {

// Stands in for the splash screen until it exists: a warm backdrop with a
// slowly pulsing coin-coloured badge.
class PlaceholderScreen : public ScreenLayer {
 protected:
  bool initContent() override {
    auto backdrop = engine::LayerColor::create(engine::Color4B(90, 12, 40, 255));
    backdrop->setScale(BackgroundScale);
    addChild(backdrop.get(), 0);
    auto badge = engine::LayerColor::create(engine::Color4B(240, 180, 40, 255), 200, 200);
    badge->setName("PlaceholderBadge");
    badge->setIgnoreAnchorPointForPosition(false);
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setPosition(DesignPoint(568, 320));
    badge->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.8f, 1.1f), engine::ScaleTo::create(0.8f, 1.0f))));
    addChild(badge.get(), 1);
    return true;
  }
};

}  // namespace

engine::RefPtr<engine::Scene> CreateFirstScene() {
  return ScreenLayer::createSceneWith<PlaceholderScreen>();
}
