#include "app/FirstScene.h"

#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/ScreenLayer.h"
#include "engine/core/Action.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"

namespace {

using namespace engine;

// Stands in for the splash screen until it exists: the splash artwork with its
// turning light ring, the coin popping in, the looping loading animation and
// the player's coin balance, so a launch shows that the state was loaded.
class WelcomeScreen : public ScreenLayer {
 protected:
  bool initContent() override {
    auto backdrop = Sprite::create("SP_Bg.png");
    backdrop->setPosition(DesignPoint(568, 320));
    backdrop->setScale(BackgroundScale);
    addChild(backdrop.get(), 0);

    auto ring = Sprite::create("SP_LightRoundAnimation.png");
    ring->setPosition(DesignPoint(566, 357));
    ring->runAction(RepeatForever::create(RotateBy::create(8.0f, 360.0f)));
    addChild(ring.get(), 0);

    auto coin = Sprite::create("SP_Coin.png");
    coin->setPosition(DesignPoint(564, 503));
    coin->setScale(0.0f);
    coin->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, ScreenScale())));
    addChild(coin.get(), 0);

    auto title = Sprite::create("SP_Title_Animation_1.png");
    title->setPosition(DesignPoint(567, 368));
    addChild(title.get(), 0);

    auto loading = Sprite::create("Loading_1.png");
    loading->setPosition(DesignPoint(570, 60));
    loading->runAction(RepeatForever::create(Animate::create(createFileAnimation("Loading_%d.png", 1, 4, 0.3f))));
    addChild(loading.get(), 0);

    char text[64];
    std::snprintf(text, sizeof text, "%d", TotalCoin);
    auto coins = Label::createWithTTF(text, "Gloria.ttf", 35);
    coins->setName("CoinLabel");
    coins->setPosition(DesignPoint(567, 130));
    addChild(coins.get(), 10);
    return true;
  }
};

}  // namespace

engine::RefPtr<engine::Scene> CreateFirstScene() {
  return ScreenLayer::createSceneWith<WelcomeScreen>();
}
