#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

RefPtr<Texture> Texture::createFromFile(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    log("image: cannot decode %s: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log("image: cannot convert %s: %s", path.c_str(), SDL_GetError());
    return nullptr;
  }
  RefPtr<Texture> t(new Texture());
  t->width_ = rgba->w;
  t->height_ = rgba->h;
  t->name_ = path;
  t->pixels_.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&t->pixels_[size_t(y) * size_t(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

RefPtr<Texture> Texture::createFromRGBA(const uint8_t* pixels, int width, int height,
                                        const std::string& name) {
  RefPtr<Texture> t(new Texture());
  t->width_ = width > 0 ? width : 0;
  t->height_ = height > 0 ? height : 0;
  t->name_ = name;
  t->pixels_.assign(pixels, pixels + size_t(t->width_) * size_t(t->height_) * 4);
  return t;
}

Texture::~Texture() {
  for (Upload& u : uploads_)
    if (u.handle && u.deleter) u.deleter(u.handle);
}

Texture::Upload& Texture::uploadFor(uint64_t rendererId) {
  for (Upload& u : uploads_)
    if (u.rendererId == rendererId && u.handle) return u;
  for (Upload& u : uploads_)
    if (!u.handle) {
      u.rendererId = rendererId;
      return u;
    }
  Upload& u = uploads_[nextEvict_];
  nextEvict_ = (nextEvict_ + 1) % 2;
  if (u.deleter) u.deleter(u.handle);
  u = Upload();
  u.rendererId = rendererId;
  return u;
}

void Texture::releaseUpload(uint64_t rendererId) {
  for (Upload& u : uploads_)
    if (u.rendererId == rendererId && u.handle) {
      if (u.deleter) u.deleter(u.handle);
      u = Upload();
    }
}

}  // namespace engine
