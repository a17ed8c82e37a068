#pragma once
// RenderContext that rasterises into an RGBA8 buffer in memory, with no
// display and no GPU: screenshots in headless runs and the render benchmark.
//
// Quads and triangles are filled as convex polygons with affine texture
// mapping (nearest texel, clamped to the edge), a uniform or per-vertex
// colour that multiplies the texel, straight-alpha or additive blending, and
// nested clip rectangles. Pixel centres decide coverage, so neighbouring
// shapes neither overlap nor leave gaps.
//
// Design units (y up) map to buffer pixels (y down) exactly as the window's
// renderer maps them: x * w / designW, h - y * h / designH.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RenderContext.h"
#include "engine/render/Texture.h"

namespace engine {

class SoftwareRenderContext : public RenderContext {
 public:
  SoftwareRenderContext(int width, int height);

  int width() const { return w_; }
  int height() const { return h_; }
  void setClearColor(Color4B c) { clear_ = c; }
  // Pixels, row-major from the top, bytes R, G, B, A.
  const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(buf_.data()); }
  Color4B pixel(int x, int y) const;
  const Affine& designToPixel() const { return toPixel_; }

  void beginFrame() override;
  void endFrame() override;
  void fillRect(const Affine& world, const Rect& local, Color4B color) override;
  void drawTexture(const Affine& world, const Rect& local, Texture* tex, const Rect& uv,
                   Color4B color, bool rotated = false) override;
  void drawTriangles(const Affine& world, Texture* tex, const Vertex2D* v, int vertexCount,
                     const int* indices, int indexCount,
                     BlendMode blend = BlendMode::Alpha) override;
  void pushClip(const Affine& world, const Rect& local) override;
  void popClip() override;

  // Rows are drawn in bands on up to this many threads (default: the
  // machine's cores, at most 8); 1 draws on the calling thread only. The
  // picture is the same either way.
  void setThreads(int n) { threads_ = n < 1 ? 1 : n; }
  int threads() const { return threads_; }

  // One vertex in buffer pixels: position, texel coordinate (in texels), colour.
  struct PxVertex {
    float x, y, u, v;
    Color4B c;
  };
  // An attribute that is affine in pixel (x, y).
  struct Plane {
    float a0 = 0, dx = 0, dy = 0;
    float at(float x, float y) const { return a0 + dx * x + dy * y; }
  };

 private:
  struct ClipRect { int x0, y0, x1, y1; };
  void updateMapping();
  // Fills the convex polygon `p` (3 or 4 corners).
  void fillPolygon(const PxVertex* p, int n, const Texture* tex, BlendMode blend);
  // A shape ready to fill: the drawing calls queue these and endFrame fills
  // them (in order, split into bands of rows across threads).
  struct Cmd {
    float x[4], y[4];
    int n = 0;
    int y0 = 0, y1 = 0, clipX0 = 0, clipX1 = 0;
    RefPtr<Texture> tex;
    Plane pu, pv, pc[4];
    Color4B color;
    bool uniform = true, additive = false;
  };
  static constexpr size_t kMaxQueued = 65536;
  void raster(const Cmd& cmd, int bandY0, int bandY1);
  void flush();

  int w_, h_;
  std::vector<uint32_t> buf_;
  Affine toPixel_;
  Color4B clear_{0, 0, 0, 255};
  ClipRect clip_;
  std::vector<ClipRect> clips_;
  std::vector<Cmd> cmds_;
  int threads_ = 1;
};

}  // namespace engine
