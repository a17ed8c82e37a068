#include "engine/render/SdlRenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/ClipRect.h"
#include "engine/render/DesignMapping.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_nextRendererId{1};

// What a texture's upload slot holds for an SDL renderer. The flag tells
// whether the renderer still exists (SDL frees all of a renderer's textures
// when it is destroyed).
struct SdlUpload {
  SDL_Texture* texture;
  std::shared_ptr<bool> rendererAlive;
};

void deleteUpload(void* p) {
  auto* u = static_cast<SdlUpload*>(p);
  if (*u->rendererAlive && u->texture) SDL_DestroyTexture(u->texture);
  delete u;
}

// A texture holding a window of its texels is uploaded as that window:
// texture coordinates of the whole texture become the window's.
void toWindow(const Texture* tex, SDL_Vertex* v, int n) {
  if (!tex || tex->isWhole()) return;
  const Texture::Window& w = tex->window();
  const float sx = float(tex->getPixelsWide()) / float(w.w), sy = float(tex->getPixelsHigh()) / float(w.h);
  const float ox = float(w.x) / float(w.w), oy = float(w.y) / float(w.h);
  for (int i = 0; i < n; ++i) {
    v[i].tex_coord.x = v[i].tex_coord.x * sx - ox;
    v[i].tex_coord.y = v[i].tex_coord.y * sy - oy;
  }
}

inline SDL_Vertex makeVertex(const Affine& m, float x, float y, float u, float v, Color4B c) {
  SDL_Vertex out;
  out.position.x = m.a * x + m.c * y + m.tx;
  out.position.y = m.b * x + m.d * y + m.ty;
  out.color = SDL_Color{c.r, c.g, c.b, c.a};
  out.tex_coord.x = u;
  out.tex_coord.y = v;
  return out;
}

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

SDL_BlendMode sdlBlend(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

const int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// SDL's software renderer draws two triangles that form an exactly
// axis-aligned rectangle as an image copy, which cannot show a texture turned
// by 90 degrees (it comes out mirrored). A triangle with an upright edge along
// which u changes (or a level edge along which v changes) has such a mapping.
bool hasTurnedMapping(const SDL_Vertex* v, const int* idx, int count) {
  for (int t = 0; t + 2 < count; t += 3) {
    for (int e = 0; e < 3; ++e) {
      const SDL_Vertex& p = v[idx[t + e]];
      const SDL_Vertex& q = v[idx[t + (e + 1) % 3]];
      if (p.position.x == q.position.x && p.tex_coord.x != q.tex_coord.x) return true;
      if (p.position.y == q.position.y && p.tex_coord.y != q.tex_coord.y) return true;
    }
  }
  return false;
}

}  // namespace

SdlRenderContext::SdlRenderContext(SDL_Renderer* renderer, int w, int h)
    : renderer_(renderer), outW_(w), outH_(h), id_(g_nextRendererId++),
      alive_(std::make_shared<bool>(true)) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  updateMapping();
}

void SdlRenderContext::submit(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx,
                              int count) {
  if (t && software_ && hasTurnedMapping(v, idx, count)) {
    // One triangle per call: no pair for the rectangle shortcut to merge.
    for (int i = 0; i + 2 < count; i += 3) SDL_RenderGeometry(renderer_, t, v, n, idx + i, 3);
  } else {
    SDL_RenderGeometry(renderer_, t, v, n, idx, count);
  }
  ++drawCalls_;
}

SdlRenderContext::~SdlRenderContext() {
  // Uploads left in textures are freed by SDL with the renderer; their
  // deleters must not touch them afterwards.
  *alive_ = false;
}

void SdlRenderContext::setOutputSize(int w, int h) {
  outW_ = w;
  outH_ = h;
  updateMapping();
}

void SdlRenderContext::updateMapping() { toPixel_ = DesignToPixelMapping(outW_, outH_); }

void SdlRenderContext::beginFrame() {
  updateMapping();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
  SDL_RenderClear(renderer_);
  drawCalls_ = 0;
}

void SdlRenderContext::endFrame() {
  if (!clips_.empty()) {
    log("render: %zu clip(s) left open at the end of the frame", clips_.size());
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  if (present_) SDL_RenderPresent(renderer_);
  Texture::endDrawPass();
}

bool SdlRenderContext::readPixels(std::vector<uint8_t>& rgba) const {
  rgba.assign(size_t(outW_) * size_t(outH_) * 4, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), outW_ * 4) != 0) {
    log("render: cannot read the frame back: %s", SDL_GetError());
    return false;
  }
  return true;
}

SDL_Texture* SdlRenderContext::textureFor(Texture* tex) {
  if (!tex || tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0) return nullptr;
  Texture::Upload& slot = tex->uploadFor(id_);
  if (slot.handle) {
    tex->touch();  // drawn from the upload, not from its texels
    return static_cast<SdlUpload*>(slot.handle)->texture;
  }
  const Texture::Window& w = tex->window();
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w.w, w.h);
  if (!t) {
    logOnce("render:upload:" + tex->getName(), "render: cannot upload %s (%dx%d): %s",
            tex->getName().c_str(), w.w, w.h, SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, tex->rgba(), w.w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  slot.handle = new SdlUpload{t, alive_};
  slot.deleter = &deleteUpload;
  return t;
}

void SdlRenderContext::fillRect(const Affine& world, const Rect& r, Color4B color) {
  if (color.a == 0) return;
  const Affine m = toPixel_ * world;
  if (!finite(m)) return;
  SDL_Vertex v[4] = {makeVertex(m, r.getMinX(), r.getMaxY(), 0, 0, color),
                     makeVertex(m, r.getMaxX(), r.getMaxY(), 0, 0, color),
                     makeVertex(m, r.getMinX(), r.getMinY(), 0, 0, color),
                     makeVertex(m, r.getMaxX(), r.getMinY(), 0, 0, color)};
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v, 4, kQuadIndices, 6);
  ++drawCalls_;
}

void SdlRenderContext::drawTexture(const Affine& world, const Rect& r, Texture* tex,
                                   const Rect& uv, Color4B color, bool rotated) {
  if (color.a == 0) return;
  SDL_Texture* t = textureFor(tex);
  if (!t) return;
  const Affine m = toPixel_ * world;
  if (!finite(m)) return;
  const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
  SDL_Vertex v[4];
  // Corners: top-left, top-right, bottom-left, bottom-right of the local rect
  // (y up). A rotated frame is stored turned clockwise: its top edge is the
  // stored region's right column.
  if (!rotated) {
    v[0] = makeVertex(m, r.getMinX(), r.getMaxY(), u0, v0, color);
    v[1] = makeVertex(m, r.getMaxX(), r.getMaxY(), u1, v0, color);
    v[2] = makeVertex(m, r.getMinX(), r.getMinY(), u0, v1, color);
    v[3] = makeVertex(m, r.getMaxX(), r.getMinY(), u1, v1, color);
  } else {
    v[0] = makeVertex(m, r.getMinX(), r.getMaxY(), u1, v0, color);
    v[1] = makeVertex(m, r.getMaxX(), r.getMaxY(), u1, v1, color);
    v[2] = makeVertex(m, r.getMinX(), r.getMinY(), u0, v0, color);
    v[3] = makeVertex(m, r.getMaxX(), r.getMinY(), u0, v1, color);
  }
  toWindow(tex, v, 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  submit(t, v, 4, kQuadIndices, 6);
}

void SdlRenderContext::drawTriangles(const Affine& world, Texture* tex, const Vertex2D* in,
                                     int vertexCount, const int* indices, int indexCount,
                                     BlendMode blend) {
  if (!in || vertexCount <= 0 || !indices || indexCount < 3) return;
  indexCount -= indexCount % 3;
  for (int i = 0; i < indexCount; ++i) {
    if (indices[i] < 0 || indices[i] >= vertexCount) {
      logOnce("render:badindex", "render: triangle index %d out of range (%d vertices); skipped",
              indices[i], vertexCount);
      return;
    }
  }
  SDL_Texture* t = nullptr;
  if (tex) {
    t = textureFor(tex);
    if (!t) return;
  }
  const Affine m = toPixel_ * world;
  if (!finite(m)) return;
  verts_.resize(size_t(vertexCount));
  for (int i = 0; i < vertexCount; ++i)
    verts_[size_t(i)] = makeVertex(m, in[i].pos.x, in[i].pos.y, in[i].uv.x, in[i].uv.y, in[i].color);
  if (t) {
    toWindow(tex, verts_.data(), vertexCount);
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
  }
  submit(t, verts_.data(), vertexCount, indices, indexCount);
}

void SdlRenderContext::pushClip(const Affine& world, const Rect& local) {
  ClipRect c = clipRectFromPixels((toPixel_ * world).applyRect(local), outW_, outH_);
  if (!clips_.empty()) c = intersectClip(c, clips_.back());
  clips_.push_back(c);
  applyClip();
}

void SdlRenderContext::popClip() {
  if (clips_.empty()) {
    logOnce("render:popclip", "render: popClip without pushClip; ignored");
    return;
  }
  clips_.pop_back();
  applyClip();
}

void SdlRenderContext::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  if (c.x1 <= c.x0 || c.y1 <= c.y0) {
    // SDL treats an empty rectangle as "no clip"; use a rectangle outside the output.
    SDL_Rect r{outW_ + 1, outH_ + 1, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
    return;
  }
  SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
