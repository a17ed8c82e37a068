#pragma once
// One image of a sprite sheet (or a whole image file): the texture, the
// rectangle it occupies there in pixels (origin top-left, y down; the size is
// the image as shown, so a rotated frame covers height x width texels), whether
// it is stored turned 90 degrees clockwise, the offset of its centre from the
// centre of the untrimmed original (pixels, y up) and the original size.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  // Original size defaults to the rectangle's size.
  static RefPtr<SpriteFrame> create(RefArg<Texture> texture, const Rect& rectInPixels,
                                    bool rotated = false, const Vec2& offset = Vec2(),
                                    const Size& originalSize = Size());
  // The whole texture.
  static RefPtr<SpriteFrame> createWithTexture(RefArg<Texture> texture);

  Texture* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  // The sheet's frame name or the image file the frame came from.
  const std::string& getName() const { return name_; }
  void setName(const std::string& n) { name_ = n; }

  // The region in the texture, normalised (0..1, v down): width and height
  // are swapped for a rotated frame, as it is stored.
  Rect getUVRect() const;
  // Where the trimmed image sits inside the original size (node-local, y up).
  Rect getDrawRect() const;

 private:
  SpriteFrame() = default;
  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

}  // namespace engine
