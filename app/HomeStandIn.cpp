/*
 * A minimal home screen with a title, the player's balance and a PLAY label that leads to the
 * machine. initContent builds the labels and keeps the PLAY one, which the touch handler then
 * tests for a hit.
 */
#include "app/HomeStandIn.h"

#include <cstdio>

#include "ads/LoadingScreen.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/ScreenLayer.h"
#include "engine/ui/Label.h"

namespace {

using namespace engine;

class HomeStandIn : public ScreenLayer {
 protected:
  bool initContent() override {
    addChild(LayerColor::create(Color4B(24, 10, 48, 255)).get(), 0);
    addLine("Marigold Reels", 52, 400, "TitleLabel");
    char text[96];
    // Three ints of at most 11 characters each plus the fixed text stay well under 96 bytes.
    std::snprintf(text, sizeof text, "Coins %d   Gems %d   Level %d", TotalCoin, TotalGems, GameLevel);
    addLine(text, 35, 300, "CoinLabel");
    play_ = addLine("PLAY", 60, 170, "PlayButton");
    return true;
  }

  // The way to the machine, as the home screen will have it: through the
  // transition screen to the play screen, which leaves back to here.
  void onTouchesBegan(const std::vector<Touch>& touches) override {
    // The empty test must come first, because back() on an empty vector is undefined. leaving_
    // makes further taps do nothing, so only one transition is started, and it is not reset
    // because this screen is being replaced.
    if (touches.empty() || leaving_ || !isHit(play_, touches.back())) return;
    leaving_ = true;
    playTapSound();
    Director::getInstance()->replaceScene(LoadingScreen::createScene(5));
  }

 private:
  RefPtr<Label> addLine(const char* text, float size, float y, const char* name) {
    auto label = Label::createWithTTF(text, "Gloria.ttf", size);
    label->setName(name);
    label->setPosition(DesignPoint(568, y));
    addChild(label.get(), 10);
    return label;
  }

  // Shares ownership of the label with the node tree, so the hit test has a live object.
  RefPtr<Label> play_;
  bool leaving_ = false;
};

}  // namespace

engine::RefPtr<engine::Scene> CreateHomeStandIn() { return ScreenLayer::createSceneWith<HomeStandIn>(); }
