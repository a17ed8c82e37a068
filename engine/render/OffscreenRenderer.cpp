#include "engine/render/OffscreenRenderer.h"

#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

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

void OffscreenRenderer::render(Node* root, Node* overlay) {
  ctx_.beginFrame();
  if (root) root->visit(ctx_, Affine::identity(), 255);
  if (overlay) overlay->visit(ctx_, Affine::identity(), 255);
  ctx_.endFrame();
}

Color4B OffscreenRenderer::pixel(int x, int y) const { return ctx_.pixel(x, y); }

namespace {

// libpng reports a failure by calling this and expects it not to return: the
// message is kept for the log and control goes back to writeRgbaPng's setjmp.
struct PngError {
  char message[256] = "";
};
void onPngError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(e->message, sizeof e->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// Writes `rows` (RGBA8, top row first) to `file` as an 8-bit RGBA PNG. The
// compression is tuned for speed: zlib's fastest level with its run-length
// strategy on rows filtered by "up" (each byte minus the one above it): on
// rendered frames about five times faster than libpng's defaults, for files
// about a third larger. Nothing with a destructor lives between setjmp and a
// longjmp, so none is skipped.
bool writeRgbaPng(FILE* file, png_bytep* rows, int w, int h, PngError& err) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, onPngError, onPngWarning);
  if (!png) {
    std::snprintf(err.message, sizeof err.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!err.message[0]) std::snprintf(err.message, sizeof err.message, "out of memory");
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_buffer_size(png, 1u << 18);  // fewer, larger IDAT chunks
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool saveRgbaPng(const std::string& path, const uint8_t* rgba, int w, int h) {
  if (!makeParentDirectories(path)) return false;
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[size_t(y)] = const_cast<png_bytep>(rgba) + size_t(y) * size_t(w) * 4;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    log("screenshot: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  PngError err;
  bool ok = writeRgbaPng(f, rows.data(), w, h, err);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    std::snprintf(err.message, sizeof err.message, "%s", std::strerror(errno));
  }
  if (!ok) {
    log("screenshot: cannot write %s: %s", path.c_str(), err.message);
    std::remove(path.c_str());  // no truncated image is left behind
    return false;
  }
  return true;
}

bool OffscreenRenderer::savePNG(const std::string& path) const {
  return saveRgbaPng(path, ctx_.pixels(), ctx_.width(), ctx_.height());
}

}  // namespace engine
