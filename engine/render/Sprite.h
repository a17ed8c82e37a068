#pragma once
// A node that shows one image: a whole image file or a frame of a sprite
// sheet. Its content size is the frame's original (untrimmed) size; a trimmed
// frame is drawn at its offset inside it. Colour tints and opacity fades the
// image; flipX/flipY mirror it inside its content box.
//
// A sprite whose image or frame is missing is still a node (empty, size 0,
// logged once by the caches) so screens built around it carry on.
//
// Frame animations (Animate) show their frames through the AnimationFrameTarget
// hook; frames are SpriteFrame objects (see createFrameAnimation).
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite : public Node, public AnimationFrameTarget {
 public:
  static RefPtr<Sprite> create();
  static RefPtr<Sprite> create(const std::string& file);
  static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);
  static RefPtr<Sprite> createWithSpriteFrame(RefArg<SpriteFrame> frame);
  static RefPtr<Sprite> createWithTexture(RefArg<Texture> texture);
  Sprite();

  const char* getTypeName() const override { return "Sprite"; }
  void describe(std::vector<std::pair<std::string, std::string>>& out) const override;

  // The whole image file; a missing file leaves the sprite empty.
  void setTexture(const std::string& file);
  void setTexture(RefArg<Texture> texture);
  Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

  // Shows `frame` and takes its original size. Null empties the sprite.
  void setSpriteFrame(RefArg<SpriteFrame> frame);
  // A frame from the cache; a missing name keeps the current frame (logged once).
  void setSpriteFrame(const std::string& frameName);
  void setDisplayFrame(const std::string& frameName) { setSpriteFrame(frameName); }
  SpriteFrame* getSpriteFrame() const { return frame_.get(); }
  // True when the sprite shows `frame` (same object, or same name and texture).
  bool isFrameDisplayed(SpriteFrame* frame) const;

  // AnimationFrameTarget: frames are SpriteFrame objects.
  void setDisplayFrame(Ref* frame) override;
  Ref* getDisplayFrame() const override { return frame_.get(); }

  // The image file or frame name the sprite shows ("" when empty).
  const std::string& getResourceName() const { return resourceName_; }

  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }

  void setBlendMode(BlendMode b) { blend_ = b; }
  BlendMode getBlendMode() const { return blend_; }

  void draw(RenderContext& ctx, const Affine& world) override;

 private:
  RefPtr<SpriteFrame> frame_;
  std::string resourceName_;
  bool fromFile_ = false;
  bool flipX_ = false, flipY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

// A frame animation from a name pattern with one integer, e.g.
// createFrameAnimation("GreenButtonAnimation_%d.png", 1, 8, 0.1f): the frames
// `from`..`to` (either direction) from the sprite-frame cache, `delay` seconds
// each. Missing frames are skipped (logged once each by the cache).
RefPtr<Animation> createFrameAnimation(const char* pattern, int from, int to, float delay,
                                       unsigned loops = 1);
// The same from image files (each decoded through the texture cache).
RefPtr<Animation> createFileAnimation(const char* pattern, int from, int to, float delay,
                                      unsigned loops = 1);

}  // namespace engine
