#pragma once
// A bar progress indicator: shows the part of an image that the percentage
// (0-100) uncovers.
//
//   auto bar = ProgressTimer::create(Sprite::create("Progress_UpSprite.png"));
//   bar->setType(ProgressTimer::Type::Bar);
//   bar->setMidpoint({0, 0.5f});      // grows from the left edge ...
//   bar->setBarChangeRate({1, 0});    // ... along x only
//   bar->setPercentage(45);
//   bar->runAction(ProgressTo::create(1.0f, 100));   // the progress actions drive it
//
// Along an axis whose change rate is 1 the visible extent is the percentage of
// the image; along an axis with rate 0 the image is whole. The midpoint says
// where the visible part starts: 0 the left/bottom edge, 1 the right/top edge,
// 0.5 growing from the centre. Content size is the image's (original) size; a
// trimmed sheet frame is cropped where it sits inside it. The anchor is the
// centre. The node colour and opacity tint the image.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
 public:
  enum class Type { Bar };

  // The image the sprite shows (its frame; the sprite is kept for getSprite).
  static RefPtr<ProgressTimer> create(RefArg<Sprite> sprite);
  static RefPtr<ProgressTimer> create(RefArg<SpriteFrame> frame);
  // The whole texture.
  static RefPtr<ProgressTimer> create(RefArg<Texture> texture);
  // An image file through the texture cache (an empty bar, logged, when missing).
  static RefPtr<ProgressTimer> createWithFile(const std::string& file);

  const char* getTypeName() const override { return "ProgressTimer"; }
  void describe(std::vector<std::pair<std::string, std::string>>& out) const override;

  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  void setMidpoint(const Vec2& m);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& r);
  const Vec2& getBarChangeRate() const { return rate_; }

  // Clamped to 0-100.
  void setPercentage(float pct) override;
  float getPercentage() const override { return percentage_; }

  void setSpriteFrame(RefArg<SpriteFrame> frame);
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  Sprite* getSprite() const { return sprite_.get(); }
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

  // The visible part in node space (what draw puts on screen) and its texture
  // coordinates (normalised, v down).
  Rect getVisibleRect() const;
  Rect getVisibleUV() const;

  void draw(RenderContext& ctx, const Affine& world) override;

 private:
  ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

  Type type_ = Type::Bar;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percentage_ = 0;
  RefPtr<SpriteFrame> frame_;
  RefPtr<Sprite> sprite_;
};

}  // namespace engine
