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

OffscreenRenderer::OffscreenRenderer(int width, int height) : ctx_(width, height) {}

void OffscreenRenderer::render(Node* root) {
  ctx_.beginFrame();
  if (root) root->visit(ctx_, Affine::identity(), 255);
  ctx_.endFrame();
}

Color4B OffscreenRenderer::pixel(int x, int y) const { return ctx_.pixel(x, y); }

bool OffscreenRenderer::savePNG(const std::string& path) const {
  if (!makeParentDirectories(path)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(ctx_.pixels()), ctx_.width(), ctx_.height(), 32, ctx_.width() * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    log("screenshot: cannot wrap the frame for %s: %s", path.c_str(), SDL_GetError());
    return false;
  }
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    log("screenshot: cannot write %s: %s", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
