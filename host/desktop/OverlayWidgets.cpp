/*
 * Builds boxes, captions and buttons as nodes under a parent the caller supplies, and reports the
 * overlay's size and pixel scale.
 */
#include "host/desktop/OverlayWidgets.h"

#include "engine/core/Director.h"
#include "engine/render/Viewport.h"

namespace host {

using namespace engine;

RefPtr<LayerColor> AddBox(Node* parent, const Rect& r, const Color4B& c, int z) {
  auto box = LayerColor::create(c, r.size.width, r.size.height);
  box->setPosition(r.origin);
  parent->addChild(box.get(), z);
  return box;
}

RefPtr<Label> AddText(Node* parent, const std::string& text, float size, const Vec2& at, const Color4B& c,
                      int z) {
  auto label = Label::createWithTTF(text, "Gloria.ttf", size);
  label->setTextColor(c);
  label->setPosition(at);
  parent->addChild(label.get(), z);
  return label;
}

// Box and caption are siblings under `parent`, the caption one z step higher so that it shows.
// Removing only the returned box leaves the caption behind. A rect 40 units high gets text of size
// 20.
OverlayButton AddButton(Node* parent, const std::string& caption, const Rect& r, const Color4B& c) {
  OverlayButton b{r, AddBox(parent, r, c, 1)};
  AddText(parent, caption, r.size.height * 0.5f, Vec2(r.getMidX(), r.getMidY()), Color4B(255, 255, 255, 255), 2);
  return b;
}

Size OverlaySize() { return Director::getInstance()->getVisibleSize(); }

// A scale of zero or less also gives 1, so a caller can divide by the result.
float PixelsPerDesignUnit() {
  const Viewport* v = Viewport::getInstance();
  return v && v->scale() > 0 ? v->scale() : 1.0f;
}

}  // namespace host
