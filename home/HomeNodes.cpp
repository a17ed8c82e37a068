/*
 * Builds the sprites, labels and looping actions used across several screens. The Add functions
 * create a node, place it, attach it to the parent and hand it back, so a caller can go on to
 * scale, tag or animate it. The action builders only assemble an action, and nothing moves until
 * the caller runs it on a node.
 */
#include "home/HomeNodes.h"

#include <cstdio>

using namespace engine;

namespace home {

void FitWidth(Label* label, float maxWidth) {
  const float w = label->getContentSize().width;
  // Sets the scale outright, replacing any earlier one: 300 wide in a box of 200 gives 0.67, 150
  // wide gives 1. A `maxWidth` of 0 or less also gives 1.
  label->setScale(w > maxWidth && maxWidth > 0 ? maxWidth / w : 1.0f);
}

RefPtr<Sprite> AddSprite(Node* parent, const char* file, const Vec2& at, int z) {
  auto s = Sprite::create(file);
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}

RefPtr<Label> AddLabel(Node* parent, const std::string& text, float size, const Color4B& colour, const Vec2& at,
                       float width) {
  auto l = Label::createWithTTF(text, "Gloria.ttf", size);
  l->setTextColor(colour);
  if (width > 0) {
    // One line from the box's left edge, vertically centred, shrunk to the box when wider.
    l->setAnchorPoint(Vec2(0, 0.5f));
    // A box 200 wide centred at x = 400 starts the text at x = 300.
    l->setPosition(Vec2(at.x - width / 2, at.y));
    FitWidth(l.get(), width);
  } else {
    l->setPosition(at);
  }
  parent->addChild(l);
  return l;
}

RefPtr<Label> AddNumber(Node* parent, int value, float size, const Color4B& colour, const Vec2& at) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return AddLabel(parent, text, size, colour, at);
}

Vec2 CentreOf(const Node* n) { return Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2); }

RefPtr<FiniteTimeAction> PressSquash(float low, float full, std::function<void()> then) {
  std::vector<RefPtr<FiniteTimeAction>> steps{ScaleTo::create(0.1f, low, full), ScaleTo::create(0.1f, full, low),
                                              ScaleTo::create(0.1f, full)};
  // An empty `then` adds no step, so the squash simply ends at `full`.
  if (then) steps.push_back(CallFunc::create(std::move(then)));
  return Sequence::createWithVector(std::move(steps));
}

RefPtr<Action> LoopAfterOneSecond(const char* pattern, int last, float delay) {
  // The wait is inside the repeated sequence, so it comes before every pass: 22 frames at 0.1 s
  // give a cycle of 3.2 s.
  return RepeatForever::create(
      Sequence::create(DelayTime::create(1.0f), Animate::create(createFrameAnimation(pattern, 1, last, delay))));
}

RefPtr<Action> RepeatFrames(const char* pattern, int last, float delay) {
  return RepeatForever::create(Animate::create(createFrameAnimation(pattern, 1, last, delay)));
}

RefPtr<Action> TurnForever(float seconds) { return RepeatForever::create(RotateTo::create(seconds, 720.0f)); }

}  // namespace home
