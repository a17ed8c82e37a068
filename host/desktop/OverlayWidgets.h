#pragma once
// The few pieces the desktop host draws its dialogs and ad placeholders with,
// in design units on the director's overlay node.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/ui/Label.h"

namespace host {

// A filled box with its lower left corner at `r.origin`, added to `parent`.
engine::RefPtr<engine::LayerColor> AddBox(engine::Node* parent, const engine::Rect& r, const engine::Color4B& c,
                                         int z = 0);
// A line of text centred on `at`, added to `parent`.
engine::RefPtr<engine::Label> AddText(engine::Node* parent, const std::string& text, float size,
                                      const engine::Vec2& at, const engine::Color4B& c, int z = 1);
// A button: a box with a centred caption; its rect is what a touch must hit.
struct OverlayButton {
  engine::Rect rect;
  engine::RefPtr<engine::LayerColor> box;
};
OverlayButton AddButton(engine::Node* parent, const std::string& caption, const engine::Rect& r,
                        const engine::Color4B& c);
// The overlay's size: the visible size in design units.
engine::Size OverlaySize();
// Window pixels per design unit (1 without a viewport).
float PixelsPerDesignUnit();

}  // namespace host
