#pragma once
// A decoded image: RGBA8 pixels kept in memory (the software renderer and
// screenshots draw from them; the window renderer uploads them once) and its
// size, known in every mode, headless included.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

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
  static constexpr int kMaxSide = 8192;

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
  ~Texture() override;

  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(float(width_), float(height_)); }
  const std::string& getName() const { return name_; }
  const uint8_t* rgba() const { return pixels_.data(); }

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
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  std::string name_;
  Upload uploads_[2];
  int nextEvict_ = 0;
};

}  // namespace engine
