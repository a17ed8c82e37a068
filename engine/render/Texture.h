#pragma once
// A decoded image: RGBA8 pixels kept in memory (the software renderer and
// screenshots draw from them; the window renderer uploads them once) and its
// size, known in every mode, headless included.
//
// A packed texture (sprite sheets) keeps its texels compressed instead
// (PackedImage) and unpacks them when a renderer first asks for them in a
// while; texels no draw pass has asked for in kIdlePasses passes are dropped
// again, with the renderers' uploads. A sheet's frames each draw from a part
// of their own (createPart), so only the frames on screen are unpacked. A
// part has the whole texture's size and coordinates (frames keep their
// rectangles and texture coordinates) and holds a window of its texels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/PackedImage.h"

namespace engine {

// Decoded RGBA8 pixels that belong to no texture yet: made on any thread.
struct DecodedImage {
  std::vector<uint8_t> rgba;  // row-major, top row first
  int width = 0, height = 0;
  std::string error;  // why decoding failed ("" on success)
};

class Texture : public Ref {
 public:
  // The largest image side loaded from a file, in pixels.
  static constexpr int kMaxSide = PackedImage::kMaxSide;

  // Decodes an image file (PNG and the other formats SDL_image reads); null
  // with a log line naming the file when it is missing or corrupt, or larger
  // than kMaxSide a side (a PNG's size is read from its header before decoding).
  static RefPtr<Texture> createFromFile(const std::string& path);
  // The same decoding without a texture and without logging; false with
  // `out.error` set when it fails. Safe on a worker thread once
  // initDecoders() has run on the game thread.
  static bool decodeFile(const std::string& path, DecodedImage& out);
  // Sets the image decoders up (game thread; again costs nothing).
  static void initDecoders();
  // A texture that takes the decoded pixels over (no copy).
  static RefPtr<Texture> createFromDecoded(DecodedImage&& image, const std::string& name);
  // From RGBA8 pixels, row-major, top row first (labels, generated images).
  static RefPtr<Texture> createFromRGBA(const uint8_t* pixels, int width, int height,
                                        const std::string& name);
  // A texture whose texels stay packed until drawn.
  static RefPtr<Texture> createPacked(std::shared_ptr<const PackedImage> image, const std::string& name);
  // The part (x, y, w, h) of a whole packed texture: a texture of the same
  // size and name that holds only the window of texels from (x - 1, y - 1) to
  // (x + w, y + h) within the texture, so that a sample just past the part's
  // edge reads what it reads in the whole texture. It keeps `whole`. Null
  // unless `whole` is a whole packed texture.
  static RefPtr<Texture> createPart(RefArg<Texture> whole, int x, int y, int w, int h);
  ~Texture() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  const std::string& getName() const { return name_; }
  // The texels held: a window of the texture (all of it but for a part),
  // rows of window().w texels from the window's top-left.
  struct Window {
    int x = 0, y = 0, w = 0, h = 0;
  };
  const Window& window() const { return window_; }
  bool isWhole() const { return window_.w == width_ && window_.h == height_; }
  // The window's texels (game thread). A packed texture unpacks them now if
  // they are not held, and counts as drawn in this pass.
  const uint8_t* rgba() const;
  bool isPacked() const { return packed_ != nullptr; }
  // Compressed bytes of a packed texture's texels (its whole sheet's for a part); 0 otherwise.
  size_t packedBytes() const { return packed_ ? packed_->packedBytes() : 0; }
  // Counts a packed texture as drawn in this pass without asking for its
  // texels (a renderer drawing from its own upload).
  void touch() const;

  // Draw passes in a row without a packed texture after which its texels go
  // (two seconds of a 60 Hz window).
  static constexpr uint64_t kIdlePasses = 120;
  // The end of a renderer's draw pass (its commands finished): drops the
  // texels and uploads of packed textures not drawn in the last kIdlePasses.
  static void endDrawPass();
  // Bytes of packed textures' texels held unpacked now.
  static size_t unpackedBytes();

  // A renderer may cache its own upload of this texture here (keyed by the
  // renderer's id) and must free it through the deleter. Two renderers (the
  // window and the offscreen one) can keep an upload each; a third takes the
  // older slot over (its deleter runs first).
  struct Upload {
    uint64_t rendererId = 0;
    void* handle = nullptr;
    void (*deleter)(void*) = nullptr;
  };
  Upload& upload() { return uploads_[0]; }
  // The slot of `rendererId`: its existing upload, else a free slot, else the
  // least recently claimed one after releasing it.
  Upload& uploadFor(uint64_t rendererId);
  // Releases the upload of `rendererId`, if any.
  void releaseUpload(uint64_t rendererId);

 private:
  Texture() = default;
  void unpack() const;
  void dropUnpacked();
  mutable std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  std::string name_;
  Upload uploads_[2];
  int nextEvict_ = 0;
  Window window_;
  // Packed: the texels, and the texture this one is a part of.
  std::shared_ptr<const PackedImage> packed_;
  RefPtr<Texture> whole_;
  mutable uint64_t lastPass_ = 0;
};

}  // namespace engine
