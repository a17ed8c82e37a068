#pragma once
// RenderContext on an SDL_Renderer: the window's renderer or a software
// renderer on a memory surface (OffscreenRenderer). Everything is drawn with
// SDL_RenderGeometry, so textured quads may be rotated, scaled per axis,
// mirrored and tinted. Textures are uploaded once per renderer (Texture's
// upload slot) and freed with the texture or the renderer, whichever goes
// first. Clips are pixel rectangles that nest as intersections.
//
// Design units (y up) map to output pixels (y down) so that the Viewport's
// design area fills the output: x * outW / designW, outH - y * outH / designH.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RenderContext.h"
#include "engine/render/ClipRect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class SdlRenderContext : public RenderContext {
 public:
  // Does not own `renderer`; destroy this context before the renderer.
  SdlRenderContext(SDL_Renderer* renderer, int outputW, int outputH);
  ~SdlRenderContext() override;
  SdlRenderContext(const SdlRenderContext&) = delete;
  SdlRenderContext& operator=(const SdlRenderContext&) = delete;

  void setOutputSize(int w, int h);
  int outputWidth() const { return outW_; }
  int outputHeight() const { return outH_; }
  void setClearColor(Color4B c) { clear_ = c; }
  // Whether endFrame presents the renderer (a window's does).
  void setPresentOnEnd(bool p) { present_ = p; }
  bool presentOnEnd() const { return present_; }

  // The frame drawn since beginFrame, read back from the renderer as RGBA8
  // rows from the top (outputWidth x outputHeight): call before the frame is
  // presented, which leaves the back buffer undefined. False (logged) when
  // the renderer cannot read back.
  bool readPixels(std::vector<uint8_t>& rgba) const;

  // The design-to-pixel mapping used this frame (set by beginFrame from the
  // installed Viewport, else from the director's design size).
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

  // Drawing calls made since beginFrame (benchmarks).
  uint64_t drawCalls() const { return drawCalls_; }

 private:
  void updateMapping();
  SDL_Texture* textureFor(Texture* tex);
  void applyClip();
  void submit(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int count);

  SDL_Renderer* renderer_;
  int outW_, outH_;
  uint64_t id_;
  std::shared_ptr<bool> alive_;
  Affine toPixel_;
  Color4B clear_{0, 0, 0, 255};
  bool present_ = false;
  bool software_ = false;
  std::vector<ClipRect> clips_;
  std::vector<SDL_Vertex> verts_;
  uint64_t drawCalls_ = 0;
};

}  // namespace engine
