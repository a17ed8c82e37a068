#include "engine/render/PackedImage.h"

#include <png.h>
#include <zstd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/render/Texture.h"

namespace engine {

// Takes rows top to bottom and compresses every band of kTile rows into its
// tiles as soon as the band is full, so only one band is ever held decoded.
class PackedImageBuilder {
  static constexpr int kTile = PackedImage::kTile;

 public:
  PackedImageBuilder(PackedImage& out, int width, int height)
      : out_(out), band_(size_t(width) * PackedImage::kTile * 4), scratch_(size_t(PackedImage::kTile) * PackedImage::kTile * 4), cctx_(ZSTD_createCCtx()) {
    out_ = PackedImage();
    out_.width_ = width;
    out_.height_ = height;
    out_.tilesAcross_ = (width + kTile - 1) / kTile;
  }
  ~PackedImageBuilder() { ZSTD_freeCCtx(cctx_); }
  PackedImageBuilder(const PackedImageBuilder&) = delete;
  PackedImageBuilder& operator=(const PackedImageBuilder&) = delete;

  // Where the next row goes (width texels).
  uint8_t* row() { return &band_[size_t(rows_) * out_.width_ * 4]; }
  void rowDone() {
    ++rows_;
    ++done_;
    if (rows_ == kTile || done_ == out_.height_) compressBand();
  }

 private:
  void compressBand() {
    const size_t bound = ZSTD_compressBound(size_t(kTile) * kTile * 4);
    for (int tx = 0; tx < out_.tilesAcross_; ++tx) {
      const int x0 = tx * kTile, w = std::min(kTile, out_.width_ - x0);
      for (int y = 0; y < rows_; ++y)
        std::memcpy(&scratch_[size_t(y) * w * 4], &band_[(size_t(y) * out_.width_ + x0) * 4], size_t(w) * 4);
      std::vector<uint8_t> tile(bound);
      const size_t n = ZSTD_compressCCtx(cctx_, tile.data(), tile.size(), scratch_.data(), size_t(w) * rows_ * 4, 1);
      tile.resize(ZSTD_isError(n) ? 0 : n);  // an empty tile fails to unpack, which is reported there
      tile.shrink_to_fit();
      out_.tiles_.push_back(std::move(tile));
    }
    rows_ = 0;
  }

  PackedImage& out_;
  std::vector<uint8_t> band_, scratch_;
  ZSTD_CCtx* cctx_;
  int rows_ = 0;  // rows in the band
  int done_ = 0;  // rows in all
};

namespace {

void pngError(png_structp png, png_const_charp message) {
  if (auto* text = static_cast<std::string*>(png_get_error_ptr(png))) *text = message;
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngRead() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

std::string tooLarge(const std::string& path, uint32_t w, uint32_t h) {
  return "image " + path + " is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; larger than " +
         std::to_string(PackedImage::kMaxSide) + " a side is not loaded";
}

enum class Streamed { Packed, Failed, OtherKind };

// An 8-bit RGBA or RGB PNG without a transparent colour, interlacing or more
// than 8 bits a channel, row by row into tiles. Every other kind is left to
// SDL_image, which decodes it as the rest of the engine does. (No C++ object
// is made between setjmp and the end: libpng's errors jump back there.)
Streamed streamPng(FILE* f, const std::string& path, PackedImage& out, std::string& error) {
  std::string message;
  std::optional<PackedImageBuilder> builder;
  PngRead r;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, pngError, pngWarning);
  if (r.png) r.info = png_create_info_struct(r.png);
  if (!r.png || !r.info) {
    error = "out of memory reading " + path;
    return Streamed::Failed;
  }
  if (setjmp(png_jmpbuf(r.png))) {
    error = "cannot decode " + path + ": " + message;
    out = PackedImage();
    return Streamed::Failed;
  }
  png_init_io(r.png, f);
  png_set_sig_bytes(r.png, 8);
  png_read_info(r.png, r.info);
  const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
  const int type = png_get_color_type(r.png, r.info);
  if (png_get_bit_depth(r.png, r.info) != 8 || png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE ||
      (type != PNG_COLOR_TYPE_RGBA && type != PNG_COLOR_TYPE_RGB) || png_get_valid(r.png, r.info, PNG_INFO_tRNS))
    return Streamed::OtherKind;
  if (type == PNG_COLOR_TYPE_RGB) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(r.png, r.info);
  builder.emplace(out, int(w), int(h));
  for (png_uint_32 y = 0; y < h; ++y) {
    png_read_row(r.png, builder->row(), nullptr);
    builder->rowDone();
  }
  png_read_end(r.png, nullptr);
  return Streamed::Packed;
}

}  // namespace

bool PackedImage::packFile(const std::string& path, PackedImage& out, std::string& error) {
  out = PackedImage();
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // A small file can announce an enormous image: a PNG's size is read from
    // its header (IHDR comes first) before anything is decoded.
    png_byte head[24];
    const bool png = std::fread(head, 1, sizeof head, f) == sizeof head && png_sig_cmp(head, 0, 8) == 0 &&
                     std::memcmp(head + 12, "IHDR", 4) == 0;
    Streamed s = Streamed::OtherKind;
    if (png) {
      const uint32_t w = png_get_uint_32(head + 16), h = png_get_uint_32(head + 20);
      if (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        error = tooLarge(path, w, h);
        s = Streamed::Failed;
      } else if (std::fseek(f, 8, SEEK_SET) == 0) {
        s = streamPng(f, path, out, error);
      }
    }
    std::fclose(f);
    if (s != Streamed::OtherKind) return s == Streamed::Packed;
  }
  DecodedImage image;
  if (!Texture::decodeFile(path, image)) {
    error = image.error;
    return false;
  }
  if (image.width > kMaxSide || image.height > kMaxSide) {
    error = tooLarge(path, uint32_t(image.width), uint32_t(image.height));
    return false;
  }
  out = pack(image.rgba.data(), image.width, image.height);
  return true;
}

PackedImage PackedImage::pack(const uint8_t* rgba, int width, int height) {
  PackedImage out;
  if (!rgba || width <= 0 || height <= 0) return out;
  PackedImageBuilder b(out, width, height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(b.row(), rgba + size_t(y) * width * 4, size_t(width) * 4);
    b.rowDone();
  }
  return out;
}

size_t PackedImage::packedBytes() const {
  size_t n = 0;
  for (const auto& t : tiles_) n += t.size();
  return n;
}

bool PackedImage::unpack(int x, int y, int w, int h, uint8_t* dst, size_t stride) const {
  if (empty() || w <= 0 || h <= 0 || !dst) return false;
  // The tiles holding the texels read: those inside the rectangle, or the
  // nearest edge texels for the parts of it outside the image.
  const int cx0 = std::clamp(x, 0, width_ - 1), cx1 = std::clamp(x + w - 1, 0, width_ - 1);
  const int cy0 = std::clamp(y, 0, height_ - 1), cy1 = std::clamp(y + h - 1, 0, height_ - 1);
  std::vector<uint8_t> tile(size_t(kTile) * kTile * 4);
  bool ok = true;
  for (int ty = cy0 / kTile; ty <= cy1 / kTile; ++ty) {
    const int tileY0 = ty * kTile, tileH = std::min(kTile, height_ - tileY0);
    for (int tx = cx0 / kTile; tx <= cx1 / kTile; ++tx) {
      const int tileX0 = tx * kTile, tileW = std::min(kTile, width_ - tileX0);
      const std::vector<uint8_t>& packed = tiles_[size_t(ty) * tilesAcross_ + tx];
      const size_t want = size_t(tileW) * tileH * 4;
      const size_t n = ZSTD_decompress(tile.data(), want, packed.data(), packed.size());
      if (ZSTD_isError(n) || n != want) {
        ok = false;
        continue;
      }
      // Columns of the rectangle that read this tile: [a, b) inside the
      // image, and those left of column 0 or right of the last column.
      const int a = std::max(x, tileX0), b = std::min(x + w, tileX0 + tileW);
      const int leftOut = tileX0 == 0 ? std::clamp(-x, 0, w) : 0;
      const int rightFrom = tileX0 + tileW == width_ ? std::clamp(width_ - x, 0, w) : w;
      for (int r = 0; r < h; ++r) {
        const int sy = std::clamp(y + r, 0, height_ - 1);
        if (sy < tileY0 || sy >= tileY0 + tileH) continue;
        const uint8_t* src = &tile[size_t(sy - tileY0) * tileW * 4];
        uint8_t* out = dst + size_t(r) * stride;
        if (a < b) std::memcpy(out + size_t(a - x) * 4, src + size_t(a - tileX0) * 4, size_t(b - a) * 4);
        for (int c = 0; c < leftOut; ++c) std::memcpy(out + size_t(c) * 4, src, 4);
        for (int c = rightFrom; c < w; ++c) std::memcpy(out + size_t(c) * 4, src + size_t(tileW - 1) * 4, 4);
      }
    }
  }
  return ok;
}

}  // namespace engine
