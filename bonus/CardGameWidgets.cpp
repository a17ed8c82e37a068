/*
 * Wraps engine labels, sprites and actions into ready-made pieces for the two card screens.
 * GreenButton builds on LoopingFrameSprite, which runs PausedFrameLoop on itself, so the named
 * frames must be in the sprite-frame cache before these are called. Nothing is kept between calls.
 */
#include "bonus/CardGameWidgets.h"

#include <cstdio>

#include "app/Display.h"

using namespace engine;

namespace bonus {

std::string IntText(int value) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 bytes are enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

RefPtr<Label> GameLabel(const std::string& text, float size, const Color4B& color, bool outlined) {
  auto label = Label::createWithTTF(text, "Gloria.ttf", size);
  label->setTextColor(color);
  if (outlined) label->enableOutline(Color4B(134, 0, 0, 255), 2);
  return label;
}

RefPtr<RepeatForever> PausedFrameLoop(const char* pattern, int from, int to) {
  return RepeatForever::create(
      Sequence::create(DelayTime::create(1.0f), Animate::create(createFrameAnimation(pattern, from, to, 0.1f))));
}

RefPtr<Sprite> LoopingFrameSprite(const char* pattern, int last) {
  char first[128];
  // The pattern is used as a printf format, so it must hold exactly one %d.
  std::snprintf(first, sizeof first, pattern, 1);
  auto sprite = Sprite::createWithSpriteFrameName(first);
  sprite->setScale(ScreenScale());
  sprite->runAction(PausedFrameLoop(pattern, 1, last));
  return sprite;
}

RefPtr<Sprite> GreenButton(const char* captionImage, const Vec2& captionAt) {
  auto button = LoopingFrameSprite("GreenButtonAnimation_%d.png", 22);
  auto caption = Sprite::create(captionImage);
  caption->setPosition(captionAt);
  button->addChild(caption.get());
  return button;
}

RefPtr<Sequence> PressSquash(float step, std::function<void()> done) {
  const float s = ScreenScale();
  // The scales are absolute, so the node ends at ScreenScale whatever scale it had before. A step
  // of 0.1 takes 0.3 s before `done` runs.
  std::vector<RefPtr<FiniteTimeAction>> steps{ScaleTo::create(step, 0.9f * s, s),
                                              ScaleTo::create(step, s, 0.9f * s), ScaleTo::create(step, s)};
  if (done) steps.push_back(CallFunc::create(std::move(done)));
  return Sequence::createWithVector(std::move(steps));
}

RefPtr<Layer> PopupLayer() {
  auto layer = Layer::create();
  layer->setPosition(Vec2(GameLayerPositionX, GameLayerPositionY));
  return layer;
}

void AddAdPlaceholder(Node* screen) {
  auto ad = Sprite::create("Ad_Size.png");
  // Anchored at its top edge on design y 0, so the picture extends downwards from there.
  ad->setAnchorPoint(Vec2(0.5f, 1.0f));
  ad->setPosition(DesignPoint(568, 0));
  screen->addChild(ad.get(), 10000);
}

void SpreadOverScreen(Node* node) {
  // The design-point mapping of (1, 1) is the spread per axis.
  const Vec2 spread = DesignPoint(1, 1);
  const float s = ScreenScale();
  node->setScale(s * spread.x, s * spread.y);
}

}  // namespace bonus
