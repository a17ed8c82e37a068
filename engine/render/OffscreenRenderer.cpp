#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool makeParentDirectories(const std::string& path) {
  const size_t last = path.find_last_of('/');
  if (last == std::string::npos || last == 0) return true;
  const std::string dir = path.substr(0, last);
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      log("file: cannot create folder %s: %s", part.c_str(), std::strerror(errno));
      return false;
    }
  }
  return true;
}

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    log("render: cannot create a %dx%d offscreen surface: %s", width_, height_, SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    log("render: cannot create the software renderer: %s", SDL_GetError());
    return;
  }
  ctx_.reset(new SdlRenderContext(renderer_, width_, height_));
}

OffscreenRenderer::~OffscreenRenderer() {
  ctx_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(Node* root) {
  if (!ctx_) return;
  ctx_->beginFrame();
  if (root) root->visit(*ctx_, Affine::identity(), 255);
  ctx_->endFrame();
  SDL_RenderFlush(renderer_);
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
  SDL_LockSurface(surface_);
  const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
  uint32_t v;
  std::memcpy(&v, row + size_t(x) * 4, 4);
  SDL_UnlockSurface(surface_);
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return Color4B(r, g, b, a);
}

bool OffscreenRenderer::savePNG(const std::string& path) const {
  if (!surface_) {
    log("screenshot: no offscreen surface; %s not written", path.c_str());
    return false;
  }
  if (!makeParentDirectories(path)) return false;
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    log("screenshot: cannot write %s: %s", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
