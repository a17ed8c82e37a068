#pragma once
// Scrolling views.
//
// ScrollView: a view rectangle (its content size, set with setContentSize or
// setViewSize) showing part of an inner container (setInnerContainerSize) that
// moves by the content offset: the container's lower-left corner in the view's
// space. Children added with ScrollView::addChild go into the container (call
// it on a ScrollView pointer: Node::addChild through a Node* adds to the view
// itself, where the child does not scroll). Drawing is clipped to the view.
//
// Offsets: along x from min(0, view - content) to 0 (0 shows the left edge);
// along y from view - content to max(0, view - content) (the low end shows the
// top edge). A container smaller than the view sits at the left and the top.
// New views start showing the top-left.
//
// Touch: an all-at-once touch listener of the view; a drag that begins inside
// the view moves the container along the enabled direction(s).
// setTouchEnabled(false) ignores touches (the offset can still be set in code).
// Without bounce (setBounceable(false)) the offset is clamped hard; with bounce
// a drag may overshoot by half its movement and springs back in 0.2 s after
// release. There is no fling/inertia.
//
// ListView: a ScrollView that lays out its items (pushBackCustomItem) one after
// another in its direction, top to bottom or left to right, separated by the
// item margin, aligned by the gravity across it; the container grows to hold
// them (at least the view size).
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"

namespace engine {

class ScrollView : public Node {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };

  static RefPtr<ScrollView> create();
  static RefPtr<ScrollView> create(const Size& viewSize);
  ScrollView();
  ~ScrollView() override;
  const char* getTypeName() const override { return "ScrollView"; }
  // Dumps: {"offset", "x,y"}.
  void describe(std::vector<std::pair<std::string, std::string>>& out) const override;

  // --- sizes ---
  void setContentSize(const Size& viewSize) override;
  void setViewSize(const Size& s) { setContentSize(s); }
  const Size& getViewSize() const { return getContentSize(); }
  void setInnerContainerSize(const Size& s);
  const Size& getInnerContainerSize() const { return container_->getContentSize(); }
  Node* getInnerContainer() const { return container_.get(); }

  // --- children (into the container) ---
  void addChild(RefArg<Node> child) { container_->addChild(child); }
  void addChild(RefArg<Node> child, int z) { container_->addChild(child, z); }
  void addChild(RefArg<Node> child, int z, int tag) { container_->addChild(child, z, tag); }
  void addChild(RefArg<Node> child, int z, const std::string& name) { container_->addChild(child, z, name); }
  void removeChild(Node* child) { container_->removeChild(child); }
  void removeAllChildren() { container_->removeAllChildren(); }

  // --- offset ---
  void setDirection(Direction d);
  Direction getDirection() const { return direction_; }
  // Moves the container at once (clamped to the bounds; fixed axes keep their
  // start value). With `animated` it scrolls there in 0.15 s.
  void setContentOffset(const Vec2& offset, bool animated = false);
  Vec2 getContentOffset() const { return container_->getPosition(); }
  void jumpToOffset(const Vec2& offset) { setContentOffset(offset, false); }
  // Scrolls to the (clamped) offset over `duration` seconds of director time,
  // easing out; a drag or a jump cancels it.
  void scrollToOffset(const Vec2& offset, float duration);
  void setContentOffsetInDuration(const Vec2& offset, float duration) { scrollToOffset(offset, duration); }
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  Vec2 getMinOffset() const;
  Vec2 getMaxOffset() const;
  bool isScrolling() const { return animating_; }
  bool isDragging() const { return dragging_; }

  // --- behaviour ---
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setBounceable(bool on) { bounce_ = on; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceable() const { return bounce_; }
  void setClippingEnabled(bool on) { clipping_ = on; }
  bool isClippingEnabled() const { return clipping_; }
  // Called with the view after every offset change.
  void setScrollCallback(std::function<void(ScrollView*)> cb) { onScroll_ = std::move(cb); }

  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override;
  void update(float dt) override;
  void onEnter() override;

 protected:
  Vec2 clampOffset(const Vec2& o) const;
  void applyOffset(const Vec2& o);
  // A container that fits the current view and content again (subclasses lay out).
  virtual void onSizesChanged() {}

 private:
  void onBegan(const std::vector<Touch>& touches);
  void onMoved(const std::vector<Touch>& touches);
  void onEnded(const std::vector<Touch>& touches);
  bool visibleInTree() const;
  void startAnimation(const Vec2& target, float duration);

  RefPtr<Node> container_;
  RefPtr<EventListenerTouchAllAtOnce> listener_;
  Direction direction_ = Direction::Vertical;
  bool touchEnabled_ = true;
  bool bounce_ = true;
  bool clipping_ = true;
  bool dragging_ = false;
  int touchId_ = -1;
  bool animating_ = false;
  Vec2 animFrom_, animTo_;
  float animTime_ = 0, animDuration_ = 0;
  std::function<void(ScrollView*)> onScroll_;
};

class ListView : public ScrollView {
 public:
  enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

  static RefPtr<ListView> create();
  ListView();
  const char* getTypeName() const override { return "ListView"; }

  void pushBackCustomItem(RefArg<Node> item);
  void insertCustomItem(RefArg<Node> item, size_t index);
  void removeItem(size_t index);
  void removeAllItems();
  Node* getItem(size_t index) const;
  const std::vector<RefPtr<Node>>& getItems() const { return items_; }
  size_t getIndex(Node* item) const;  // npos-like: items_.size() when absent

  void setItemsMargin(float m);
  float getItemsMargin() const { return margin_; }
  void setGravity(Gravity g);
  Gravity getGravity() const { return gravity_; }

  // Places the items again. Also done before drawing when an item's size or
  // scale changed since the last layout.
  void doLayout();
  void visit(RenderContext& ctx, const Affine& parentWorld, uint8_t parentOpacity) override;

 protected:
  void onSizesChanged() override { doLayout(); }

 private:
  bool itemsChanged() const;
  std::vector<RefPtr<Node>> items_;
  std::vector<Size> laidOut_;  // item extents at the last layout
  float margin_ = 0;
  Gravity gravity_ = Gravity::CenterHorizontal;
  bool layingOut_ = false;
};

}  // namespace engine
