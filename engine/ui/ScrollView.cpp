/*
 * Shows a movable part of a larger container inside a fixed view, and stacks list items inside
 * that container. The container's position is the only stored offset: drags, jumps, animations and
 * size changes nearly all pass through clampOffset, then applyOffset, which moves the container
 * and reports the change. A drag takes over from a running animation, and its release may start a
 * new one that update() advances frame by frame. The list recomputes its layout after each change
 * to its items, and once more before drawing if an item's extent differs from the recorded one.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kAnimatedOffsetTime = 0.15f;
constexpr float kBounceBackTime = 0.2f;

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// --- ScrollView --------------------------------------------------------------

RefPtr<ScrollView> ScrollView::create() { return RefPtr<ScrollView>(new ScrollView()); }

RefPtr<ScrollView> ScrollView::create(const Size& viewSize) {
  RefPtr<ScrollView> v(new ScrollView());
  v->setContentSize(viewSize);
  return v;
}

ScrollView::ScrollView() : container_(Node::create()) {
  // The qualified call matters: ScrollView::addChild forwards to container_, so the plain name
  // would try to add the container to itself.
  Node::addChild(container_.get());
  listener_ = EventListenerTouchAllAtOnce::create();
  listener_->onTouchesBegan = [this](const std::vector<Touch>& t) { onBegan(t); };
  listener_->onTouchesMoved = [this](const std::vector<Touch>& t) { onMoved(t); };
  listener_->onTouchesEnded = [this](const std::vector<Touch>& t) { onEnded(t); };
  // A cancelled touch ends the drag like a lifted finger, so dragging_ is cleared and any
  // overshoot springs back.
  listener_->onTouchesCancelled = [this](const std::vector<Touch>& t) { onEnded(t); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                      this);
  scheduleUpdate();
}

ScrollView::~ScrollView() = default;

void ScrollView::onEnter() {
  // The director's reset drops every listener; a view that lives on registers again.
  if (!listener_->isRegistered())
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener_.get(), this);
  listener_->setEnabled(touchEnabled_);
  Node::onEnter();
}

void ScrollView::setContentSize(const Size& viewSize) {
  Size s(std::max(0.0f, viewSize.width), std::max(0.0f, viewSize.height));
  // Offset and old size are copied before anything changes, because onSizesChanged() may lay out
  // again and move the container.
  const Vec2 before = getContentOffset();
  const Size oldView = getContentSize();
  Node::setContentSize(s);
  onSizesChanged();
  // Keep the top-left in view for a fresh or resized view.
  Vec2 o = before;
  // With content 300 high in a view 100 high, the top shows at y = -200. Growing the view to 150
  // gives -200 + 50 = -150, which is again the top (150 - 300).
  o.y += s.height - oldView.height;
  applyOffset(clampOffset(o));
}

void ScrollView::setInnerContainerSize(const Size& size) {
  Size s(std::max(0.0f, size.width), std::max(0.0f, size.height));
  const Vec2 before = getContentOffset();
  const Size old = container_->getContentSize();
  container_->setContentSize(s);
  // Grow downwards: what was at the top stays at the top.
  Vec2 o = before;
  // In a view 100 high, content growing from 300 to 400 moves the top position from -200 to -300,
  // so the same items stay in sight.
  o.y -= s.height - old.height;
  applyOffset(clampOffset(o));
}

void ScrollView::setDirection(Direction d) {
  direction_ = d;
  onSizesChanged();
  applyOffset(clampOffset(getContentOffset()));
}

Vec2 ScrollView::getMinOffset() const {
  const Size& v = getContentSize();
  const Size& c = container_->getContentSize();
  // Only x is capped at 0. For content 40 in a view of 100, x gives 0, the left edge, while y
  // gives 60, which lifts the short container to the top.
  return {std::min(0.0f, v.width - c.width), v.height - c.height};
}

Vec2 ScrollView::getMaxOffset() const {
  const Size& v = getContentSize();
  const Size& c = container_->getContentSize();
  return {0.0f, std::max(0.0f, v.height - c.height)};
}

Vec2 ScrollView::clampOffset(const Vec2& o) const {
  const Vec2 lo = getMinOffset(), hi = getMaxOffset();
  // A NaN or infinite request falls back to the current offset, which is then clamped like any
  // other.
  Vec2 r = finite(o) ? o : getContentOffset();
  const bool h = direction_ == Direction::Horizontal || direction_ == Direction::Both;
  const bool v = direction_ == Direction::Vertical || direction_ == Direction::Both;
  // Axes that do not scroll stay at their start: the left and the top.
  r.x = h ? std::min(hi.x, std::max(lo.x, r.x)) : hi.x;
  r.y = v ? std::min(hi.y, std::max(lo.y, r.y)) : lo.y;
  return r;
}

void ScrollView::applyOffset(const Vec2& o) {
  // An unchanged offset returns early, so the callback hears of real moves only. The container
  // moves first, so the callback reads the new offset.
  if (o == container_->getPosition()) return;
  container_->setPosition(o);
  if (onScroll_) onScroll_(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
  if (animated) {
    startAnimation(clampOffset(offset), kAnimatedOffsetTime);
    return;
  }
  animating_ = false;
  applyOffset(clampOffset(offset));
}

void ScrollView::scrollToOffset(const Vec2& offset, float duration) {
  // Written as a negated comparison so that NaN also lands here, along with zero and negative
  // durations; all of them jump at once.
  if (!(duration > 0.0f) || !std::isfinite(duration)) {
    setContentOffset(offset, false);
    return;
  }
  startAnimation(clampOffset(offset), duration);
}

void ScrollView::startAnimation(const Vec2& target, float duration) {
  // Starting from the current offset lets a new animation replace a running one without a visible
  // jump.
  animFrom_ = getContentOffset();
  animTo_ = target;
  animTime_ = 0;
  animDuration_ = duration;
  animating_ = true;
}

// Since y points up, the lowest offset shows the top and the highest the bottom. Along x it is the
// other way round: the highest offset shows the left edge.
void ScrollView::jumpToTop() { setContentOffset({getContentOffset().x, getMinOffset().y}); }
void ScrollView::jumpToBottom() { setContentOffset({getContentOffset().x, getMaxOffset().y}); }
void ScrollView::jumpToLeft() { setContentOffset({getMaxOffset().x, getContentOffset().y}); }
void ScrollView::jumpToRight() { setContentOffset({getMinOffset().x, getContentOffset().y}); }

void ScrollView::update(float dt) {
  // An animation started during a drag waits with its clock stopped, as animTime_ does not advance
  // until the drag is over.
  if (!animating_ || dragging_) return;
  animTime_ += dt;
  float t = animDuration_ > 0 ? std::min(1.0f, animTime_ / animDuration_) : 1.0f;
  // Halfway through the time, t = 0.5 gives e = 0.75, so three quarters of the way is already
  // covered and the rest slows down.
  const float e = 1.0f - (1.0f - t) * (1.0f - t);  // ease out
  applyOffset(animFrom_ + (animTo_ - animFrom_) * e);
  if (t >= 1.0f) animating_ = false;
}

void ScrollView::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  listener_->setEnabled(on);
  // Without this, a drag whose end never arrives would leave dragging_ set, and update() would
  // hold back every later animation.
  if (!on) dragging_ = false;
}

bool ScrollView::visibleInTree() const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void ScrollView::onBegan(const std::vector<Touch>& touches) {
  // One finger owns the drag: touches that begin while dragging_ is set are ignored, and of a new
  // batch only the first touch is considered.
  if (!touchEnabled_ || dragging_ || touches.empty() || !visibleInTree()) return;
  if (direction_ == Direction::None) return;
  const Touch& t = touches.front();
  const Vec2 p = convertToNodeSpace(t.getLocation());
  const Size& v = getContentSize();
  if (!Rect(0, 0, v.width, v.height).containsPoint(p)) return;
  dragging_ = true;
  animating_ = false;
  touchId_ = t.getId();
}

void ScrollView::onMoved(const std::vector<Touch>& touches) {
  if (!dragging_ || !touchEnabled_) return;
  for (const Touch& t : touches) {
    if (t.getId() != touchId_) continue;
    // Both points are converted before subtracting, so the movement is in the view's own units: in
    // a view scaled by 2, a finger moving 20 moves the content 10.
    const Vec2 d = convertToNodeSpace(t.getLocation()) - convertToNodeSpace(t.getPreviousLocation());
    Vec2 o = getContentOffset() + d;
    if (bounce_) {
      // Overshoot at half speed; the fixed axes still stay put.
      const Vec2 c = clampOffset(o);
      const bool h = direction_ == Direction::Horizontal || direction_ == Direction::Both;
      const bool vv = direction_ == Direction::Vertical || direction_ == Direction::Both;
      const Vec2 prev = getContentOffset();
      // If the full move would leave the range, the whole step is halved. With a range of -200 to
      // 0, an offset of -10 and a move of 30, the target 20 is outside, so the result is -10 + 15
      // = 5. A fixed axis takes the clamped value.
      if (h && o.x != c.x) o.x = prev.x + d.x * 0.5f; else o.x = c.x;
      if (vv && o.y != c.y) o.y = prev.y + d.y * 0.5f; else o.y = c.y;
      const float limitX = getContentSize().width * 0.5f, limitY = getContentSize().height * 0.5f;
      // The overshoot is capped at half the view size beyond the nearest allowed offset: 50 for a
      // view 100 wide.
      o.x = std::min(c.x + limitX, std::max(c.x - limitX, o.x));
      o.y = std::min(c.y + limitY, std::max(c.y - limitY, o.y));
      applyOffset(o);
    } else {
      applyOffset(clampOffset(o));
    }
  }
}

void ScrollView::onEnded(const std::vector<Touch>& touches) {
  if (!dragging_) return;
  for (const Touch& t : touches) {
    if (t.getId() != touchId_) continue;
    dragging_ = false;
    touchId_ = -1;
    const Vec2 c = clampOffset(getContentOffset());
    // Only an overshoot differs from its clamped value, so a release inside the range starts no
    // animation.
    if (c != getContentOffset()) startAnimation(c, kBounceBackTime);
  }
}

void ScrollView::describe(std::vector<std::pair<std::string, std::string>>& out) const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g,%g", getContentOffset().x, getContentOffset().y);
  out.emplace_back("offset", buf);
}

void ScrollView::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!isVisible()) return;
  if (!clipping_) {
    Node::visit(ctx, parentWorld, parentOpacity);
    return;
  }
  // The clip rectangle is in the view's own space and needs the view's world transform, while
  // Node::visit is handed the parent's. Each pushClip must be matched by the popClip below.
  const Affine world = parentWorld * getNodeToParentTransform();
  const Size& v = getContentSize();
  ctx.pushClip(world, Rect(0, 0, v.width, v.height));
  Node::visit(ctx, parentWorld, parentOpacity);
  ctx.popClip();
}

// --- ListView ------------------------------------------------------------------

RefPtr<ListView> ListView::create() { return RefPtr<ListView>(new ListView()); }

ListView::ListView() = default;

void ListView::pushBackCustomItem(RefArg<Node> item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(RefArg<Node> item, size_t index) {
  if (!item) {
    log("ListView: null item ignored");
    return;
  }
  MG_ASSERT(!item->getParent(), "ListView: the item already has a parent");
  // Repeats the asserted condition so that an item with a parent is still refused where the assert
  // does not stop the program.
  if (item->getParent()) {
    log("ListView: item already has a parent; ignored");
    return;
  }
  // An index past the end appends: 10 in a list of 3 becomes 3.
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<long>(index), RefPtr<Node>(item));
  getInnerContainer()->addChild(item);
  doLayout();
}

void ListView::removeItem(size_t index) {
  if (index >= items_.size()) return;
  // Holds a reference across the erase, so the node is still alive when it is detached from the
  // container.
  RefPtr<Node> keep = items_[index];
  items_.erase(items_.begin() + static_cast<long>(index));
  keep->removeFromParent();
  doLayout();
}

void ListView::removeAllItems() {
  for (auto& it : items_) it->removeFromParent();
  items_.clear();
  doLayout();
}

Node* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

size_t ListView::getIndex(Node* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return i;
  return items_.size();
}

void ListView::setItemsMargin(float m) {
  margin_ = std::isfinite(m) ? m : 0.0f;
  doLayout();
}

void ListView::setGravity(Gravity g) {
  gravity_ = g;
  doLayout();
}

bool ListView::itemsChanged() const {
  // The count is compared first, which also keeps laidOut_[i] in range in the loop.
  if (laidOut_.size() != items_.size()) return true;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Node* n = items_[i].get();
    const Size e(n->getContentSize().width * std::fabs(n->getScaleX()),
                 n->getContentSize().height * std::fabs(n->getScaleY()));
    if (e != laidOut_[i]) return true;
  }
  return false;
}

void ListView::visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) {
  if (itemsChanged()) doLayout();
  ScrollView::visit(ctx, parentWorld, parentOpacity);
}

void ListView::doLayout() {
  // Resizing the container can run the scroll callback, and a callback that changes this list
  // would come back here; the flag makes that nested call return.
  if (layingOut_) return;
  layingOut_ = true;
  laidOut_.clear();
  // Every direction other than Horizontal, None and Both included, stacks the items vertically.
  const bool horizontal = getDirection() == Direction::Horizontal;
  const Size view = getContentSize();
  auto extent = [](Node* n) {
    return Size(n->getContentSize().width * std::fabs(n->getScaleX()),
                n->getContentSize().height * std::fabs(n->getScaleY()));
  };
  float total = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Size e = extent(items_[i].get());
    total += horizontal ? e.width : e.height;
    // Margins go between items only: three items of 40 with a margin of 10 need 140, not 150.
    if (i + 1 < items_.size()) total += margin_;
  }
  const Size inner = horizontal ? Size(std::max(view.width, total), view.height)
                                : Size(view.width, std::max(view.height, total));
  setInnerContainerSize(inner);
  // Place each item's box, then its anchor inside that box.
  float cursor = horizontal ? 0.0f : inner.height;
  for (auto& it : items_) {
    Node* n = it.get();
    const Size e = extent(n);
    laidOut_.push_back(e);
    // When the anchor is ignored, the position is the box's lower-left corner, so the shift added
    // at the end must be zero.
    const Vec2 a = n->isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : n->getAnchorPoint();
    float bx, by;
    if (horizontal) {
      bx = cursor;
      cursor += e.width + margin_;
      switch (gravity_) {
        case Gravity::Top: by = inner.height - e.height; break;
        case Gravity::Bottom: by = 0; break;
        // Gravities meant for the other axis end up here as well, so the default CenterHorizontal
        // centres the items of a horizontal list vertically.
        default: by = (inner.height - e.height) * 0.5f; break;
      }
    } else {
      by = cursor - e.height;
      // The cursor marks the top of the next box and moves down. With three items of 40, a margin
      // of 10 and an inner height of 140, the boxes start at y = 100, 50 and 0.
      cursor -= e.height + margin_;
      switch (gravity_) {
        case Gravity::Left: bx = 0; break;
        case Gravity::Right: bx = inner.width - e.width; break;
        default: bx = (inner.width - e.width) * 0.5f; break;
      }
    }
    // Adds the anchor's share of the scaled extent: a box at 100 with extent 40 and anchor 0.5
    // gets position 120.
    n->setPosition(bx + a.x * e.width, by + a.y * e.height);
  }
  layingOut_ = false;
}

}  // namespace engine
