/*
 * Builds the loading picture from sprites placed in design coordinates, all parented to the
 * caller's layer. The bar and its back sit at depth 10, above the rest at depth 0. Only the nodes
 * that a caller animates or fills later are handed back.
 */
#include "ads/LoadingArtwork.h"

#include "app/Display.h"
#include "engine/core/Action.h"

using namespace engine;

namespace {

RefPtr<Sprite> addSprite(Node* parent, const char* file, float x, float y, int z) {
  auto s = Sprite::create(file);
  s->setPosition(DesignPoint(x, y));
  parent->addChild(s.get(), z);
  return s;
}

// A sprite that starts at scale 0 and grows to full size after `delay`.
RefPtr<Sprite> addPopIn(Node* parent, const char* file, float x, float y, float delay, float duration) {
  auto s = addSprite(parent, file, x, y, 0);
  s->setScale(0.0f);
  // Scale 0 keeps the sprite invisible through the delay, and the growth then ends at
  // ScreenScale() rather than at 1.
  s->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(duration, ScreenScale())));
  return s;
}

}  // namespace

LoadingArtwork AddLoadingArtwork(Node* layer, float barSeconds) {
  LoadingArtwork art;
  // The backdrop covers the whole visible area.
  addSprite(layer, "SP_Bg.png", 568, 320, 0)->setScale(BackgroundScale);
  addPopIn(layer, "SP_Coin.png", 564, 503, 0.5f, 0.5f);
  addPopIn(layer, "SP_Star.png", 560, 435, 0.8f, 0.1f);
  // 0.8 s delay plus 0.1 s growth gives the 0.9 s of kLightRingPopInEnd; change them together,
  // because callers time their own animation by that constant.
  art.lightRing = addPopIn(layer, "SP_LightRoundAnimation.png", 566, 357, 0.8f, 0.1f);
  art.title = addSprite(layer, "SP_Title_Animation_1.png", 567, 368, 0);
  addSprite(layer, "Loading_1.png", 570, 60, 0)
      ->runAction(RepeatForever::create(Animate::create(createFileAnimation("Loading_%d.png", 1, 4, 0.3f))));
  addSprite(layer, "Progress_bar_back.png", 573, 130, 10);

  art.bar = ProgressTimer::create(Sprite::create("Progress_bar_Front.png"));
  art.bar->setType(ProgressTimer::Type::Bar);
  art.bar->setMidpoint(Vec2(0, 0.5f));  // fills from the left edge
  // Only the width follows the percentage; the height stays full.
  art.bar->setBarChangeRate(Vec2(1, 0));
  art.bar->setPercentage(0);
  art.bar->setPosition(DesignPoint(573, 130));
  layer->addChild(art.bar.get(), 10);
  if (barSeconds > 0) art.bar->runAction(ProgressFromTo::create(barSeconds, 0, 100));
  return art;
}

void AddBannerBackdrop(Node* layer, float x) {
  auto banner = Sprite::create("Ad_Size.png");
  banner->setAnchorPoint(Vec2(0.5f, 1.0f));
  banner->setPosition(DesignPoint(x, 0));
  // Depth 10000 keeps it in front of the artwork's 0 and 10.
  layer->addChild(banner.get(), 10000);
}
