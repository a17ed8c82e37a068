/*
 * Turns an image file, a texture or a cached frame into the one SpriteFrame a node shows, and
 * draws it. A picture that is found goes through setSpriteFrame(RefArg), which keeps the frame,
 * resource name and content size in step. draw then reads the texture, rectangle and texture
 * coordinates from that frame. The two animation builders make lists of such frames, one from the
 * sprite-frame cache and one from image files.
 */
#include "engine/render/Sprite.h"

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
  RefPtr<Sprite> s(new Sprite());
  s->setTexture(file);
  return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
  RefPtr<Sprite> s(new Sprite());
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (f) {
    s->setSpriteFrame(f);
  } else {
    s->resourceName_ = name;  // the dump still names what was asked for
  }
  return s;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(RefArg<SpriteFrame> frame) {
  RefPtr<Sprite> s(new Sprite());
  s->setSpriteFrame(frame);
  return s;
}

RefPtr<Sprite> Sprite::createWithTexture(RefArg<Texture> texture) {
  RefPtr<Sprite> s(new Sprite());
  s->setTexture(texture);
  return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::describe(std::vector<std::pair<std::string, std::string>>& out) const {
  if (!resourceName_.empty()) out.emplace_back(fromFile_ ? "image" : "frame", resourceName_);
}

void Sprite::setTexture(const std::string& file) {
  Texture* t = TextureCache::getInstance().addImage(file);
  // Empties the sprite by hand, because setSpriteFrame(nullptr) would clear resourceName_; here it
  // keeps the missing file's name for describe to report.
  if (!t) {
    logOnce("sprite:missing:" + file, "sprite: image %s missing; shown empty", file.c_str());
    frame_ = nullptr;
    setContentSize(Size());
    resourceName_ = file;
    fromFile_ = true;
    return;
  }
  RefPtr<SpriteFrame> f = SpriteFrame::createWithTexture(t);
  // The name goes on first, since setSpriteFrame copies it into resourceName_.
  f->setName(file);
  setSpriteFrame(f.get());
  // setSpriteFrame clears fromFile_, so it has to be set afterwards.
  fromFile_ = true;
}

void Sprite::setTexture(RefArg<Texture> texture) {
  setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture).get() : nullptr);
  fromFile_ = true;
}

void Sprite::setSpriteFrame(RefArg<SpriteFrame> frame) {
  frame_.reset(frame);
  fromFile_ = false;
  if (!frame) {
    setContentSize(Size());
    resourceName_.clear();
    return;
  }
  resourceName_ = frame->getName();
  // The untrimmed size keeps the node's box steady when frames trimmed by different amounts follow
  // each other.
  setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
  if (f) setSpriteFrame(f);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  // With either side null, they match only when both are.
  if (!frame || !frame_) return frame == frame_.get();
  // A different frame object still matches when name, texture and rectangle origin agree; size,
  // rotation and offset are not compared.
  return frame == frame_.get() ||
         (frame->getName() == frame_->getName() && frame->getTexture() == frame_->getTexture() &&
          frame->getRect().origin == frame_->getRect().origin);
}

void Sprite::setDisplayFrame(Ref* frame) {
  // A null frame or an object of another type leaves the shown frame in place.
  if (auto* f = dynamic_cast<SpriteFrame*>(frame)) {
    setSpriteFrame(f);
  } else if (frame) {
    logOnce("sprite:frametype", "sprite: animation frame is not a sprite frame; ignored");
  }
}

void Sprite::draw(RenderContext& ctx, const Affine& world) {
  if (!frame_ || !frame_->getTexture()) return;
  const uint8_t alpha = getVisitOpacity();
  if (alpha == 0) return;
  const Size& cs = getContentSize();
  Affine m = world;
  if (flipX_ || flipY_) {
    Affine flip;
    // Mirrors inside the content box, x becoming width - x: in a box 100 wide, 10 goes to 90. The
    // offset of a trimmed frame is mirrored with it.
    if (flipX_) { flip.a = -1; flip.tx = cs.width; }
    if (flipY_) { flip.d = -1; flip.ty = cs.height; }
    m = world * flip;
  }
  const Color3B& c = getColor();
  const Color4B tint(c.r, c.g, c.b, alpha);
  const Rect local = frame_->getDrawRect();
  const Rect uv = frame_->getUVRect();
  if (blend_ == BlendMode::Alpha) {
    ctx.drawTexture(m, local, frame_->getTexture(), uv, tint, frame_->isRotated());
    return;
  }
  // Other blend modes go through the triangle path, which carries the mode.
  const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
  Vertex2D v[4];
  v[0].pos = {local.getMinX(), local.getMaxY()};  // top-left
  v[1].pos = {local.getMaxX(), local.getMaxY()};  // top-right
  v[2].pos = {local.getMinX(), local.getMinY()};  // bottom-left
  v[3].pos = {local.getMaxX(), local.getMinY()};  // bottom-right
  if (!frame_->isRotated()) {
    // v runs down the texture while y runs up the node, so the top corners take v0.
    v[0].uv = {u0, v0}; v[1].uv = {u1, v0}; v[2].uv = {u0, v1}; v[3].uv = {u1, v1};
  } else {
    // The image is stored turned clockwise, so its top-left corner lies at the top-right of the
    // stored region (u1, v0), and the other corners follow round.
    v[0].uv = {u1, v0}; v[1].uv = {u1, v1}; v[2].uv = {u0, v0}; v[3].uv = {u0, v1};
  }
  for (Vertex2D& q : v) q.color = tint;
  // Two triangles that share the diagonal between corners 1 and 2.
  static const int idx[6] = {0, 1, 2, 2, 1, 3};
  ctx.drawTriangles(m, frame_->getTexture(), v, 4, idx, 6, blend_);
}

namespace {
std::string formatName(const char* pattern, int i) {
  char buf[512];
  // A name longer than 511 characters is cut off.
  std::snprintf(buf, sizeof buf, pattern, i);
  return buf;
}

// Collects the frames make returns for from..to, both ends included, and skips the null ones. From
// 3 to 1 gives 3, 2, 1; equal ends give a single frame.
template <class MakeFrame>
RefPtr<Animation> buildAnimation(int from, int to, float delay, unsigned loops, MakeFrame make) {
  std::vector<RefPtr<Ref>> frames;
  const int step = from <= to ? 1 : -1;
  for (int i = from;; i += step) {
    if (RefPtr<SpriteFrame> f = make(i)) frames.emplace_back(f.get());
    // Tested after the frame is made, so `to` is included, and before i moves, so i never steps
    // past the end of the int range.
    if (i == to) break;
  }
  return Animation::create(std::move(frames), delay, loops);
}
}  // namespace

RefPtr<Animation> createFrameAnimation(const char* pattern, int from, int to, float delay,
                                       unsigned loops) {
  return buildAnimation(from, to, delay, loops, [&](int i) -> RefPtr<SpriteFrame> {
    return RefPtr<SpriteFrame>(SpriteFrameCache::getInstance()->getSpriteFrameByName(formatName(pattern, i)));
  });
}

RefPtr<Animation> createFileAnimation(const char* pattern, int from, int to, float delay,
                                      unsigned loops) {
  return buildAnimation(from, to, delay, loops, [&](int i) -> RefPtr<SpriteFrame> {
    const std::string name = formatName(pattern, i);
    Texture* t = TextureCache::getInstance().addImage(name);
    if (!t) return nullptr;
    RefPtr<SpriteFrame> f = SpriteFrame::createWithTexture(t);
    f->setName(name);
    return f;
  });
}

}  // namespace engine
