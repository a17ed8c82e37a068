#pragma once
// A bar progress indicator: shows the part of an image that the percentage
// (0-100) uncovers.
//
//   auto bar = ProgressTimer::create(texture);          // or a sub-rectangle
//   bar->setType(ProgressTimer::Type::Bar);
//   bar->setMidpoint({0, 0.5f});      // grows from the left edge ...
//   bar->setBarChangeRate({1, 0});    // ... along x only
//   bar->setPercentage(45);
//   bar->runAction(ProgressTo::create(1.0f, 100));   // the progress actions drive it
//
// Along an axis whose change rate is 1 the visible extent is the percentage of
// the image; along an axis with rate 0 the image is whole. The midpoint says
// where the visible part starts: 0 the left/bottom edge, 1 the right/top edge,
// 0.5 growing from the centre. Content size is the image size; the anchor is
// the centre. The node colour and opacity tint the image.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
 public:
  enum class Type { Bar };

  // The whole texture.
  static RefPtr<ProgressTimer> create(Texture* texture);
  // `rectPixels`: the image inside the texture in pixels (top-left origin, as
  // the sheet stores it); `rotated`: stored turned 90 degrees clockwise.
  static RefPtr<ProgressTimer> create(Texture* texture, const Rect& rectPixels, bool rotated = false);
  // An image file found through FileUtils (null with a log line when missing).
  static RefPtr<ProgressTimer> createWithFile(const std::string& file);

  const char* getTypeName() const override { return "ProgressTimer"; }

  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  void setMidpoint(const Vec2& m);
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& r);
  const Vec2& getBarChangeRate() const { return rate_; }

  // Clamped to 0-100.
  void setPercentage(float pct) override;
  float getPercentage() const override { return percentage_; }

  void setImage(Texture* texture, const Rect& rectPixels, bool rotated = false);
  Texture* getTexture() const { return texture_.get(); }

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
  RefPtr<Texture> texture_;
  Rect rectPixels_;
  bool rotated_ = false;
};

}  // namespace engine
