/*
 * Builds sprite frames and works out where their pixels lie in the texture and where the trimmed
 * image sits in the node.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefArg<Texture> texture, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize) {
  RefPtr<SpriteFrame> f(new SpriteFrame());
  f->texture_.reset(texture);
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  // A size with a zero or negative side counts as not given, and the frame is taken as untrimmed.
  f->originalSize_ =
      (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
  if (texture) f->name_ = texture->getName();
  return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(RefArg<Texture> texture) {
  if (!texture) return nullptr;
  return create(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

Rect SpriteFrame::getUVRect() const {
  if (!texture_ || texture_->getPixelsWide() <= 0 || texture_->getPixelsHigh() <= 0) return {};
  const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
  // A 30 x 50 image stored turned covers 50 x 30 texels.
  const float w = rotated_ ? rect_.size.height : rect_.size.width;
  const float h = rotated_ ? rect_.size.width : rect_.size.height;
  return Rect(rect_.origin.x / tw, rect_.origin.y / th, w / tw, h / th);
}

Rect SpriteFrame::getDrawRect() const {
  // Centres the image, then adds the offset: 40 wide in 100 with offset 5 starts at 30 + 5 = 35.
  return Rect((originalSize_.width - rect_.size.width) * 0.5f + offset_.x,
              (originalSize_.height - rect_.size.height) * 0.5f + offset_.y, rect_.size.width,
              rect_.size.height);
}

}  // namespace engine
