#include "app/HomeStandIn.h"

#include <cstdio>

#include "app/Display.h"
#include "app/GameState.h"
#include "app/SceneRegistry.h"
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
    std::snprintf(text, sizeof text, "Coins %d   Gems %d   Level %d", TotalCoin, TotalGems, GameLevel);
    addLine(text, 35, 300, "CoinLabel");
    return true;
  }

 private:
  void addLine(const char* text, float size, float y, const char* name) {
    auto label = Label::createWithTTF(text, "Gloria.ttf", size);
    label->setName(name);
    label->setPosition(DesignPoint(568, y));
    addChild(label.get(), 10);
  }
};

}  // namespace

engine::RefPtr<engine::Scene> CreateHomeStandIn() {
  if (IsSceneRegistered("PlayArea")) return CreateSceneNamed("PlayArea");
  return ScreenLayer::createSceneWith<HomeStandIn>();
}
