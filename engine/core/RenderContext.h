#pragma once
// What a node draws onto. The director hands one to Node::visit each frame when
// one is set (Director::setRenderContext); headless runs set none. Renderers
// (SDL window, offscreen surface) implement it. Coordinates given to it are
// node-local and mapped to design units by `world`; the renderer maps design
// units to pixels.
#include "engine/core/Geometry.h"

namespace engine {

class Texture;

// One vertex of a textured triangle: node-local position, texture coordinate
// (0..1, v down from the top row) and colour (multiplied with the texel).
struct Vertex2D {
  Vec2 pos;
  Vec2 uv;
  Color4B color;
};

enum class BlendMode { Alpha, Additive };

class RenderContext {
 public:
  virtual ~RenderContext() = default;
  virtual void beginFrame() {}
  virtual void endFrame() {}
  // Fills the node-local rectangle `local` transformed by `world`.
  virtual void fillRect(const Affine& world, const Rect& local, Color4B color) = 0;
  // Draws the part `uv` (normalised, v down) of `tex` onto the node-local
  // rectangle `local`, tinted by `color` (alpha = opacity). With `rotated` the
  // sub-image is stored turned 90 degrees clockwise in the texture (sprite sheets).
  virtual void drawTexture(const Affine& /*world*/, const Rect& /*local*/, Texture* /*tex*/,
                           const Rect& /*uv*/, Color4B /*color*/, bool /*rotated*/ = false) {}
  // Textured (or, with a null texture, coloured) triangles; `indices` has
  // `indexCount` entries, three per triangle.
  virtual void drawTriangles(const Affine& /*world*/, Texture* /*tex*/, const Vertex2D* /*v*/,
                             int /*vertexCount*/, const int* /*indices*/, int /*indexCount*/,
                             BlendMode /*blend*/ = BlendMode::Alpha) {}
  // Restricts drawing to the node-local rectangle (axis-aligned after transform);
  // clips nest as intersections.
  virtual void pushClip(const Affine& /*world*/, const Rect& /*local*/) {}
  virtual void popClip() {}
};

}  // namespace engine
