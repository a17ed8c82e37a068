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
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RenderContext.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Texture.h"

namespace engine {

class SoftwareRenderContext : public RenderContext {
 public:
  SoftwareRenderContext(int width, int height);
  ~SoftwareRenderContext() override;
  SoftwareRenderContext(const SoftwareRenderContext&) = delete;
  SoftwareRenderContext& operator=(const SoftwareRenderContext&) = delete;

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
  // picture is the same either way. Set between frames.
  //
  // Threads: the n - 1 workers belong to this context. They start with the
  // first frame that holds enough to share out and then stay, waiting between
  // frames (spinning for up to 2 ms, so that back-to-back frames do not pay
  // for waking them, then asleep), until the context is destroyed or the count
  // changes. Once a frame holds that much, the workers draw its shapes while
  // the caller is still queueing more; endFrame draws with them and returns
  // when every band is drawn, so after it the buffer is the caller's alone
  // (read pixels after endFrame, not during a frame). One thread at a time
  // draws on a context.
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
  // The texels a shape samples: the texture's size and the window of it
  // held (Texture::window), rows of w texels.
  struct TexelWindow {
    const uint32_t* texels = nullptr;
    int texW = 0, texH = 0;
    int x = 0, y = 0, w = 0, h = 0;
  };

 private:
  void updateMapping();
  // Fills the convex polygon `p` (3 or 4 corners).
  void fillPolygon(const PxVertex* p, int n, const Texture* tex, BlendMode blend);
  // A shape ready to fill: the drawing calls queue these and bands of rows
  // fill them, each band every shape in order (on one thread or several).
  struct Cmd {
    float x[4], y[4];
    int n = 0;
    int y0 = 0, y1 = 0, clipX0 = 0, clipX1 = 0;
    // The texture is kept alive by `tex`; the drawing threads read only the
    // copies of its texels and size here (the caller keeps writing the
    // texture's reference count while they draw).
    RefPtr<Texture> tex;
    TexelWindow texels;
    Plane pu, pv, pc[4];
    Color4B color;
    bool uniform = true, additive = false;
  };
  // The rows [y0, y1) of a queued shape, kept apart so that a band reads
  // only the shapes that reach it.
  struct RowSpan {
    int y0, y1;
  };
  // The queue is held in chunks that never move, so workers can read the
  // shapes already published while the caller adds more.
  static constexpr size_t kChunk = 1024;
  static constexpr size_t kMaxQueued = 65536;
  Cmd& cmdAt(size_t i) const { return cmdChunks_[i / kChunk][i % kChunk]; }
  const RowSpan& rowsAt(size_t i) const { return rowChunks_[i / kChunk][i % kChunk]; }
  void queue(Cmd&& cmd);
  void raster(const Cmd& cmd, int bandY0, int bandY1);
  // Draws everything queued (the first time in a frame after clearing) and
  // empties the queue.
  void flush();
  void clearRows(int y0, int y1);
  class Workers;
  struct Sharing;
  void startSharing();
  void drawShared(int self);

  int w_, h_;
  std::vector<uint32_t> buf_;
  Affine toPixel_;
  Color4B clear_{0, 0, 0, 255};
  ClipRect clip_;
  std::vector<ClipRect> clips_;
  std::array<std::unique_ptr<Cmd[]>, kMaxQueued / kChunk> cmdChunks_;
  std::array<std::unique_ptr<RowSpan[]>, kMaxQueued / kChunk> rowChunks_;
  size_t queued_ = 0;
  size_t queuedRows_ = 0;      // rows summed over the queue: is it worth sharing out?
  bool clearPending_ = false;  // beginFrame's clear, done by the first flush's bands
  int threads_ = 1;
  std::unique_ptr<Workers> workers_;
  std::unique_ptr<Sharing> sharing_;  // set while workers draw the queue
};

}  // namespace engine
