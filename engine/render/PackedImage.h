#pragma once
// RGBA8 pixels kept compressed in memory, in square tiles that decompress on
// their own, so that one part of a large image (a frame of a sprite sheet) is
// unpacked without the rest. Sprite-sheet textures stay packed between the
// draws that need them (Texture::createPacked): the game's sheets take about
// a tenth of their decoded size so, and a tile unpacks at gigabytes a second.
//
// Each tile is kTile x kTile texels (smaller at the right and bottom edges),
// compressed with zstd at its fastest level.
//
// Threads: an image is built and unpacked without touching anything shared;
// one is made on a worker and read on the game thread once handed over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PackedImage {
 public:
  static constexpr int kTile = 256;
  // The longest side packFile accepts (a header may announce any size); also
  // the longest of any image loaded from a file (Texture::kMaxSide).
  static constexpr int kMaxSide = 8192;

  PackedImage() = default;
  PackedImage(PackedImage&&) = default;
  PackedImage& operator=(PackedImage&&) = default;

  // Reads an image file. An 8-bit RGBA or RGB PNG (what sheet tools write)
  // streams in one band of tiles at a time and is never held decoded whole;
  // other images are decoded whole (Texture::decodeFile) and then packed.
  // False with `error` set when the file is missing, corrupt or too large.
  static bool packFile(const std::string& path, PackedImage& out, std::string& error);
  // From RGBA8 rows, top row first.
  static PackedImage pack(const uint8_t* rgba, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Compressed bytes held.
  size_t packedBytes() const;

  // Writes the texels of the rectangle (x, y, w, h) into `dst`, rows of
  // `stride` bytes; a texel outside the image reads the nearest edge texel.
  // False when a tile does not decompress (its texels are left as they were).
  bool unpack(int x, int y, int w, int h, uint8_t* dst, size_t stride) const;

 private:
  friend class PackedImageBuilder;
  int width_ = 0, height_ = 0;
  int tilesAcross_ = 0;
  std::vector<std::vector<uint8_t>> tiles_;  // row by row of tiles
};

}  // namespace engine
