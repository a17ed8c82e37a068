/*
 * Holds image pixels and the renderer uploads made from them. A plain texture keeps its decoded
 * RGBA, while a packed one unpacks its window when rgba is called and joins a shared list. rgba
 * and touch stamp a packed texture with the current pass; endDrawPass, called once a pass is over,
 * drops the pixels and uploads of those idle too long. The destructor takes a texture off the
 * list, which holds plain pointers.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Packed textures holding their texels unpacked, and the draw passes ended
// so far (game thread only).
// The list is never destroyed: textures still held by other statics (the
// sprite-frame cache) are destroyed after it at exit, and take themselves off it.
std::vector<Texture*>& unpackedTextures() {
  static auto* list = new std::vector<Texture*>();
  return *list;
}
uint64_t g_pass = 0;

// The size a PNG file's header announces (its IHDR chunk), read before the
// decoder allocates anything; false when the file is no PNG.
bool pngHeaderSize(const std::string& path, uint32_t& w, uint32_t& h) {
  // Enough for the signature (8 bytes), the chunk's length and type (8), and the width and height
  // (4 each, at 16 and 20).
  unsigned char head[24];
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto be32 = [](const unsigned char* p) {
    // Big-endian: bytes 0, 0, 1, 0 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  };
  w = be32(head + 16);
  h = be32(head + 20);
  return true;
}

// Returns true and fills out.error when a side exceeds kMaxSide; a side of exactly kMaxSide
// passes.
bool tooLarge(const std::string& path, uint32_t w, uint32_t h, DecodedImage& out) {
  if (w <= uint32_t(Texture::kMaxSide) && h <= uint32_t(Texture::kMaxSide)) return false;
  out.error = path + " is " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels; images larger than " + std::to_string(Texture::kMaxSide) + " a side are not loaded";
  return true;
}

}  // namespace

void Texture::initDecoders() { IMG_Init(IMG_INIT_PNG); }

bool Texture::decodeFile(const std::string& path, DecodedImage& out) {
  out = DecodedImage();
  // A small file can announce an enormous image: the size is checked first.
  uint32_t pw = 0, ph = 0;
  if (pngHeaderSize(path, pw, ph) && tooLarge(path, pw, ph, out)) return false;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    out.error = std::string("cannot decode ") + path + ": " + IMG_GetError();
    return false;
  }
  // Other formats are checked once decoded.
  if (tooLarge(path, uint32_t(loaded->w), uint32_t(loaded->h), out)) {
    SDL_FreeSurface(loaded);
    return false;
  }
  // On a little-endian machine this format lies in memory as the bytes R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    out.error = std::string("cannot convert ") + path + ": " + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may be wider than width * 4, while out.rgba has
  // no gaps.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&out.rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                size_t(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

RefPtr<Texture> Texture::createFromFile(const std::string& path) {
  DecodedImage image;
  if (!decodeFile(path, image)) {
    log("image: %s", image.error.c_str());
    return nullptr;
  }
  return createFromDecoded(std::move(image), path);
}

RefPtr<Texture> Texture::createFromDecoded(DecodedImage&& image, const std::string& name) {
  RefPtr<Texture> t(new Texture());
  t->name_ = name;
  // Pixels that do not fill the stated size make an empty texture.
  if (image.width > 0 && image.height > 0 &&
      image.rgba.size() == size_t(image.width) * size_t(image.height) * 4) {
    t->width_ = image.width;
    t->height_ = image.height;
    t->window_ = {0, 0, t->width_, t->height_};
    t->pixels_ = std::move(image.rgba);
  }
  return t;
}

// pixels must hold width * height * 4 bytes, which are copied. A negative side becomes 0, and then
// nothing is read.
RefPtr<Texture> Texture::createFromRGBA(const uint8_t* pixels, int width, int height,
                                        const std::string& name) {
  RefPtr<Texture> t(new Texture());
  t->width_ = width > 0 ? width : 0;
  t->height_ = height > 0 ? height : 0;
  t->window_ = {0, 0, t->width_, t->height_};
  t->name_ = name;
  t->pixels_.assign(pixels, pixels + size_t(t->width_) * size_t(t->height_) * 4);
  return t;
}

RefPtr<Texture> Texture::createPacked(std::shared_ptr<const PackedImage> image, const std::string& name) {
  RefPtr<Texture> t(new Texture());
  t->name_ = name;
  // A null or empty image still gives a texture, of size 0 x 0.
  if (image && !image->empty()) {
    t->width_ = image->width();
    t->height_ = image->height();
    t->window_ = {0, 0, t->width_, t->height_};
    t->packed_ = std::move(image);
  }
  return t;
}

RefPtr<Texture> Texture::createPart(RefArg<Texture> whole, int x, int y, int w, int h) {
  // Parts are cut only from a whole packed texture, not from another part.
  if (!whole || !whole->packed_ || whole->whole_ || w <= 0 || h <= 0) return nullptr;
  // The window takes one more texel on each side, clipped to the image: x = 20, w = 10 covers 19
  // to 31, while x = 0, w = 10 covers 0 to 11.
  const int x0 = std::max(0, x - 1), y0 = std::max(0, y - 1);
  const int x1 = std::min(whole->width_, x + w + 1), y1 = std::min(whole->height_, y + h + 1);
  if (x0 >= x1 || y0 >= y1) return nullptr;
  RefPtr<Texture> t(new Texture());
  t->name_ = whole->name_;
  t->packed_ = whole->packed_;
  // The size stays that of the whole image, so frame rectangles and texture coordinates worked out
  // against it still hold; window_ says which texels the part has.
  t->width_ = whole->width_;
  t->height_ = whole->height_;
  t->window_ = {x0, y0, x1 - x0, y1 - y0};
  t->whole_.reset(whole);
  return t;
}

// For a part, the data starts at the window's corner and its rows are window_.w texels long. A
// packed texture's pointer lasts only until its pixels are dropped.
const uint8_t* Texture::rgba() const {
  if (packed_) {
    lastPass_ = g_pass;
    if (pixels_.empty()) unpack();
  }
  return pixels_.data();
}

// Counts as use without unpacking anything.
void Texture::touch() const {
  if (packed_) lastPass_ = g_pass;
}

void Texture::unpack() const {
  const Window& w = window_;
  pixels_.resize(size_t(w.w) * size_t(w.h) * 4);
  // Damaged texels are logged but the buffer is kept, so later calls do not try again.
  if (!packed_->unpack(w.x, w.y, w.w, w.h, pixels_.data(), size_t(w.w) * 4))
    logOnce("texture:unpack:" + name_, "image: %s: damaged packed texels, drawn transparent", name_.c_str());
  // A packed texture is listed while it holds pixels; endDrawPass and the destructor rely on this.
  unpackedTextures().push_back(const_cast<Texture*>(this));
}

void Texture::dropUnpacked() {
  // Swapping with an empty vector gives the memory back, which clear would not.
  std::vector<uint8_t>().swap(pixels_);
  for (Upload& u : uploads_) {
    if (u.handle && u.deleter) u.deleter(u.handle);
    u = Upload();
  }
}

void Texture::endDrawPass() {
  ++g_pass;
  std::vector<Texture*>& list = unpackedTextures();
  for (size_t i = 0; i < list.size();) {
    Texture* t = list[i];
    // A texture used in the pass just ended stands at 1 here, so it is dropped after kIdlePasses
    // further passes without use.
    if (g_pass - t->lastPass_ > kIdlePasses) {
      t->dropUnpacked();
      // The last entry fills the gap, and i stays put so that entry is checked next.
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

// Counts packed textures only; the pixels of plain ones are not included.
size_t Texture::unpackedBytes() {
  size_t n = 0;
  for (const Texture* t : unpackedTextures()) n += t->pixels_.size();
  return n;
}

Texture::~Texture() {
  if (packed_ && !pixels_.empty()) {
    std::vector<Texture*>& list = unpackedTextures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  for (Upload& u : uploads_)
    if (u.handle && u.deleter) u.deleter(u.handle);
}

// Looks for this renderer's upload, then for a free slot, and otherwise evicts one of the two in
// turn. A slot without a handle still counts as free, so the caller has to fill it in.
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

// The handle is released and the slot emptied, ready for uploadFor to give out again.
void Texture::releaseUpload(uint64_t rendererId) {
  for (Upload& u : uploads_)
    if (u.rendererId == rendererId && u.handle) {
      if (u.deleter) u.deleter(u.handle);
      u = Upload();
    }
}

}  // namespace engine
