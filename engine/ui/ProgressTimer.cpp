#include "engine/ui/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
float clamp01(float v) { return std::isfinite(v) ? std::min(1.0f, std::max(0.0f, v)) : 0.0f; }
}  // namespace

RefPtr<ProgressTimer> ProgressTimer::create(Texture* texture) {
  RefPtr<ProgressTimer> p(new ProgressTimer());
  if (texture)
    p->setImage(texture, Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
  else
    log("ProgressTimer: no image; the bar draws nothing");
  return p;
}

RefPtr<ProgressTimer> ProgressTimer::create(Texture* texture, const Rect& rectPixels, bool rotated) {
  RefPtr<ProgressTimer> p(new ProgressTimer());
  p->setImage(texture, rectPixels, rotated);
  return p;
}

RefPtr<ProgressTimer> ProgressTimer::createWithFile(const std::string& file) {
  std::string path = FileUtils::getInstance().fullPathForFilename(file);
  if (path.empty()) return nullptr;
  RefPtr<Texture> t = Texture::createFromFile(path);
  if (!t) return nullptr;
  return create(t.get());
}

void ProgressTimer::setImage(Texture* texture, const Rect& rectPixels, bool rotated) {
  texture_ = texture;
  rectPixels_ = rectPixels;
  rotated_ = rotated;
  // A rotated image is stored with its sides swapped.
  setContentSize(rotated ? Size(rectPixels.size.height, rectPixels.size.width) : rectPixels.size);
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
  const float x0 = midpoint_.x * (1.0f - fx);
  const float y0 = midpoint_.y * (1.0f - fy);
  return Rect(x0 * cs.width, y0 * cs.height, fx * cs.width, fy * cs.height);
}

Rect ProgressTimer::getVisibleUV() const {
  const Size& cs = getContentSize();
  if (!texture_ || cs.width <= 0 || cs.height <= 0) return Rect();
  const Rect vis = getVisibleRect();
  // Normalised within the image, u right, v down.
  const float u0 = vis.getMinX() / cs.width, u1 = vis.getMaxX() / cs.width;
  const float v0 = 1.0f - vis.getMaxY() / cs.height, v1 = 1.0f - vis.getMinY() / cs.height;
  float su0 = u0, su1 = u1, sv0 = v0, sv1 = v1;
  if (rotated_) {
    // Stored turned clockwise: image (u, v) sits at stored (1 - v, u).
    su0 = 1.0f - v1;
    su1 = 1.0f - v0;
    sv0 = u0;
    sv1 = u1;
  }
  const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
  if (tw <= 0 || th <= 0) return Rect();
  const Rect& r = rectPixels_;
  return Rect((r.origin.x + su0 * r.size.width) / tw, (r.origin.y + sv0 * r.size.height) / th,
              (su1 - su0) * r.size.width / tw, (sv1 - sv0) * r.size.height / th);
}

void ProgressTimer::draw(RenderContext& ctx, const Affine& world) {
  if (!texture_) return;
  const Rect vis = getVisibleRect();
  if (vis.size.width <= 0 || vis.size.height <= 0) return;
  const Color3B& c = getColor();
  ctx.drawTexture(world, vis, texture_.get(), getVisibleUV(), Color4B(c.r, c.g, c.b, getVisitOpacity()),
                  rotated_);
}

}  // namespace engine
