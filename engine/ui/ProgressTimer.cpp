/*
 * Draws the part of a sprite frame that a percentage uncovers, by cropping one textured rectangle.
 * The setters clamp their input, so getVisibleRect() can work out the crop in node space without
 * further checks. getVisibleUV() maps that same rectangle to texture coordinates, and draw()
 * passes both on. Nothing is cached, so a changed percentage, midpoint or frame shows at the next
 * draw.
 */
#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
// Any non-finite input becomes 0, including positive infinity.
float clamp01(float v) { return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f; }
}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(RefArg<Sprite> sprite) {
  RefPtr<ProgressTimer> p(new ProgressTimer());
  p->sprite_.reset(sprite);
  // The frame is taken once, here; drawing uses frame_ and does not consult the sprite again.
  if (sprite) p->setSpriteFrame(sprite->getSpriteFrame());
  if (!p->frame_) log("ProgressTimer: no image; the bar draws nothing");
  return p;
}

RefPtr<ProgressTimer> ProgressTimer::create(RefArg<SpriteFrame> frame) {
  RefPtr<ProgressTimer> p(new ProgressTimer());
  p->setSpriteFrame(frame);
  if (!frame) log("ProgressTimer: no image; the bar draws nothing");
  return p;
}

RefPtr<ProgressTimer> ProgressTimer::create(RefArg<Texture> texture) {
  RefPtr<SpriteFrame> f = SpriteFrame::createWithTexture(texture);
  return create(f.get());
}

RefPtr<ProgressTimer> ProgressTimer::createWithFile(const std::string& file) {
  return create(TextureCache::getInstance().addImage(file));
}

void ProgressTimer::setSpriteFrame(RefArg<SpriteFrame> frame) {
  frame_.reset(frame);
  // The untrimmed size keeps the layout independent of how the sheet was trimmed; a null frame
  // gives a zero size.
  setContentSize(frame ? frame->getOriginalSize() : Size());
}

void ProgressTimer::describe(std::vector<std::pair<std::string, std::string>>& out) const {
  if (frame_ && !frame_->getName().empty()) out.emplace_back("image", frame_->getName());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", percentage_);
  out.emplace_back("percentage", buf);
}

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }

void ProgressTimer::setPercentage(float pct) {
  percentage_ = std::isfinite(pct) ? std::min(100.0f, std::max(0.0f, pct)) : 0.0f;
}

Rect ProgressTimer::getVisibleRect() const {
  const Size& cs = getContentSize();
  const float alpha = percentage_ / 100.0f;
  // Visible fraction per axis: 1 where the rate is 0, alpha where it is 1.
  const float fx = 1.0f - rate_.x + rate_.x * alpha;
  const float fy = 1.0f - rate_.y + rate_.y * alpha;
  // The midpoint shares out the hidden part. With width 200, rate 1 and 45%, 110 units are hidden:
  // midpoint 0 shows 0 to 90, midpoint 1 shows 110 to 200.
  const float x0 = midpoint_.x * (1.0f - fx) * cs.width;
  const float y0 = midpoint_.y * (1.0f - fy) * cs.height;
  const float x1 = x0 + fx * cs.width, y1 = y0 + fy * cs.height;
  // Only where the (possibly trimmed) image lies.
  const Rect d = frame_ ? frame_->getDrawRect() : Rect(0, 0, cs.width, cs.height);
  const float ix0 = std::max(x0, d.getMinX()), ix1 = std::min(x1, d.getMaxX());
  const float iy0 = std::max(y0, d.getMinY()), iy1 = std::min(y1, d.getMaxY());
  // Without overlap the size is exactly zero, never negative, which draw() takes as nothing to
  // show.
  if (ix1 <= ix0 || iy1 <= iy0) return Rect(ix0, iy0, 0, 0);
  return Rect(ix0, iy0, ix1 - ix0, iy1 - iy0);
}

Rect ProgressTimer::getVisibleUV() const {
  if (!frame_ || !frame_->getTexture()) return Rect();
  const Rect d = frame_->getDrawRect();
  if (d.size.width <= 0 || d.size.height <= 0) return Rect();
  const Rect vis = getVisibleRect();
  // Normalised within the image, u right, v down.
  const float u0 = (vis.getMinX() - d.getMinX()) / d.size.width;
  const float u1 = (vis.getMaxX() - d.getMinX()) / d.size.width;
  // Node y points up and v points down, so the top edge of the visible part gives the smaller v.
  const float v0 = 1.0f - (vis.getMaxY() - d.getMinY()) / d.size.height;
  const float v1 = 1.0f - (vis.getMinY() - d.getMinY()) / d.size.height;
  float su0 = u0, su1 = u1, sv0 = v0, sv1 = v1;
  if (frame_->isRotated()) {
    // Stored turned clockwise: image (u, v) sits at stored (1 - v, u).
    su0 = 1.0f - v1;
    // Since 1 - v reverses the order, v0 yields the larger bound. The left half of an image, u 0
    // to 0.5 and v 0 to 1, becomes stored u 0 to 1 and v 0 to 0.5.
    su1 = 1.0f - v0;
    sv0 = u0;
    sv1 = u1;
  }
  const Rect r = frame_->getUVRect();
  return Rect(r.origin.x + su0 * r.size.width, r.origin.y + sv0 * r.size.height, (su1 - su0) * r.size.width,
              (sv1 - sv0) * r.size.height);
}

void ProgressTimer::draw(RenderContext& ctx, const Affine& world) {
  if (!frame_ || !frame_->getTexture()) return;
  const Rect vis = getVisibleRect();
  if (vis.size.width <= 0 || vis.size.height <= 0) return;
  const Color3B& c = getColor();
  ctx.drawTexture(world, vis, frame_->getTexture(), getVisibleUV(), Color4B(c.r, c.g, c.b, getVisitOpacity()),
                  frame_->isRotated());
}

}  // namespace engine
