#pragma once
// Packs the frames of one sprite sheet into a texture and describes them as a
// format-2 sheet plist.
//
// Memory is the point: the game keeps every sheet texture decoded (RGBA8) once
// the splash screen has loaded it, so the texture holds as few texels as the
// frames allow while each frame still draws exactly as its full image would:
//   - trimming: the fully transparent border of a frame (all four bytes zero)
//     is left out; the plist keeps the frame's logical size ("sourceSize") and
//     where the kept part sits in it ("offset", "sourceColorRect"), so sprites
//     keep their content size, anchor and hit area. A frame with nothing
//     visible keeps one transparent texel.
//   - sharing: frames whose kept pixels are identical are stored once; every
//     name gets the same rectangle with its own offset and logical size.
//   - packing: maximal-rectangles placement in a strip (lowest bottom edge,
//     then leftmost), largest frames first; several strip widths are tried and
//     the smallest texture wins. Frames stay upright: turning some 90 degrees
//     saved 1.4 % of this pack's texels, not worth a second way of sampling.
// Every stored frame keeps `kPadding` transparent texels to its neighbours and
// to the texture's edge: a sampler that reaches one texel past a frame's edge
// finds transparency there, as it did in the untrimmed image.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The kept part of one frame: straight-alpha RGBA8 rows of w texels.
struct TrimmedFrame {
  std::string name;
  int sourceW = 0, sourceH = 0;  // logical size
  int trimX = 0, trimY = 0;      // top-left of the kept part in it (y down)
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

// Cuts the transparent border off a frame as drawn (straight-alpha RGBA8,
// row-major, top row first, width x height).
TrimmedFrame trimFrame(const std::string& name, int width, int height, const uint8_t* rgba);

// Where a frame ended up.
struct PackedFrame {
  std::string name;
  int x = 0, y = 0;              // top-left of the stored rectangle in the texture
  int w = 0, h = 0;              // kept part
  int trimX = 0, trimY = 0;      // top-left of the kept part in the logical image (y down)
  int sourceW = 0, sourceH = 0;  // logical size
};

struct PackedSheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // the texture
  std::vector<PackedFrame> frames;  // in the order given
  int storedRects = 0;        // distinct rectangles in the texture
};

constexpr int kPadding = 2;
// Longest texture side some phones still load.
constexpr int kMaxTextureSide = 4096;

PackedSheet packSheet(const std::vector<TrimmedFrame>& frames);

// The sheet's plist text (format 2) for a texture file name.
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFile);

// The XML declaration, document type and <plist> opening every plist starts with.
extern const char* const kPlistHead;
// Text escaped for an XML element.
std::string xmlEscape(const std::string& s);

}  // namespace assetgen
