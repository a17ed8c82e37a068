/*
 * Builds a sprite sheet in steps: trimFrame cuts the empty border off a picture, packSheet stores
 * equal pixel blocks once and arranges them in one texture, and sheetPlist describes the result as
 * a property list. The trim offsets and source sizes travel through all three steps, so the plist
 * can say where the kept part lies in the full picture. To choose a layout, packSheet runs
 * packStrip for a range of strip widths and copies pixels only for the best one. Texture
 * coordinates count y downward; only the plist offsets have y up.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace assetgen {
namespace {

// Covers x up to but not including x + w, and likewise for y, so boxes that share an edge do not
// overlap.
struct Box {
  int x, y, w, h;
};

// One distinct block of pixels, possibly shared by several frames. Its position is set only once
// the best layout is known.
struct Stored {
  int w, h;
  std::vector<uint8_t> rgba;
  int x = 0, y = 0;
};

struct Place {
  int x, y;
};

// Maximal-rectangles placement in a strip of the given width (texels usable
// from kPadding on; each item reserves its padding to the right and below).
// Bottom-left rule: the lowest bottom edge, then the leftmost. Returns the
// used height, or -1 when an item is wider than the strip.
int packStrip(const std::vector<Stored>& items, const std::vector<size_t>& order, int width, std::vector<Place>& out) {
  const int inf = std::numeric_limits<int>::max() / 4;
  // The box starts after the left padding while items bring their right padding along, so an item
  // fits when its width plus two paddings is at most the strip width.
  std::vector<Box> free{{kPadding, kPadding, width - kPadding, inf}};
  // Indexed like items, not in packing order.
  out.assign(items.size(), {0, 0});
  int used = 0;
  for (size_t i : order) {
    const int iw = items[i].w + kPadding, ih = items[i].h + kPadding;
    long bestBottom = std::numeric_limits<long>::max();
    int bestX = 0, bestY = 0;
    bool found = false;
    for (const Box& fr : free) {
      if (iw > fr.w || ih > fr.h) continue;
      const long bottom = long(fr.y) + ih;
      if (bottom < bestBottom || (bottom == bestBottom && fr.x < bestX)) {
        bestBottom = bottom;
        bestX = fr.x;
        bestY = fr.y;
        found = true;
      }
    }
    if (!found) return -1;
    out[i] = {bestX, bestY};
    const Box placed{bestX, bestY, iw, ih};
    // Includes the padding below the item, so the final value can serve directly as the texture
    // height.
    used = std::max(used, placed.y + placed.h);
    // Split every free box the placed one overlaps into up to four maximal boxes.
    std::vector<Box> next;
    next.reserve(free.size() * 2);
    for (const Box& fr : free) {
      if (placed.x >= fr.x + fr.w || placed.x + placed.w <= fr.x || placed.y >= fr.y + fr.h ||
          placed.y + placed.h <= fr.y) {
        next.push_back(fr);
        continue;
      }
      // The pieces may overlap each other. Placing a 30 by 40 item at the corner of a 100 by 100
      // box at 0,0 leaves 70 by 100 on the right and 100 by 60 below, which share a 70 by 60 area.
      // That is why each placement must be cut out of every free box, not only the chosen one.
      if (placed.x > fr.x) next.push_back({fr.x, fr.y, placed.x - fr.x, fr.h});
      if (placed.x + placed.w < fr.x + fr.w)
        next.push_back({placed.x + placed.w, fr.y, fr.x + fr.w - placed.x - placed.w, fr.h});
      if (placed.y > fr.y) next.push_back({fr.x, fr.y, fr.w, placed.y - fr.y});
      if (placed.y + placed.h < fr.y + fr.h)
        next.push_back({fr.x, placed.y + placed.h, fr.w, fr.y + fr.h - placed.y - placed.h});
    }
    // Drop boxes contained in another.
    free.clear();
    for (size_t a = 0; a < next.size(); ++a) {
      bool inside = false;
      for (size_t b = 0; b < next.size() && !inside; ++b) {
        if (a == b) continue;
        const Box& p = next[a];
        const Box& q = next[b];
        const bool contained = p.x >= q.x && p.y >= q.y && p.x + p.w <= q.x + q.w && p.y + p.h <= q.y + q.h;
        // Of two equal boxes keep the first.
        inside = contained && !(b > a && p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h);
      }
      if (!inside) free.push_back(next[a]);
    }
  }
  return used;
}

// A half-texel offset prints as ".5"; whole ones without decimals.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Opens the plist element, which the end of sheetPlist closes.
const char* const kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Works character by character, so the ampersands it adds are not escaped again. Quotes are left
// alone, as the results are used as element text and not in attributes.
std::string xmlEscape(const std::string& s) {
  std::string r;
  for (char ch : s) {
    if (ch == '&') r += "&amp;";
    else if (ch == '<') r += "&lt;";
    else if (ch == '>') r += "&gt;";
    else r += ch;
  }
  return r;
}

TrimmedFrame trimFrame(const std::string& name, int width, int height, const uint8_t* rgba) {
  // The smallest box holding every texel that is not all zero.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
    // All four bytes must be zero, so a texel with zero alpha but some colour is kept.
    auto clear = [row](int x) { return (row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2] | row[x * 4 + 3]) == 0; };
    int first = 0;
    while (first < width && clear(first)) ++first;
    if (first == width) continue;
    // Needs no bound check: the row has a filled texel at first, where the scan stops at the
    // latest.
    int last = width - 1;
    while (clear(last)) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    // Rows are visited downward, so the last filled one is the maximum.
    y1 = y;
  }
  TrimmedFrame f;
  f.name = name;
  f.sourceW = width;
  f.sourceH = height;
  if (x1 < 0) {  // nothing visible: one transparent texel
    f.w = f.h = 1;
    f.rgba.assign(4, 0);
    return f;
  }
  f.trimX = x0;
  f.trimY = y0;
  // Both ends are inclusive: columns 3 to 10 give a width of 8.
  f.w = x1 - x0 + 1;
  f.h = y1 - y0 + 1;
  f.rgba.resize(static_cast<size_t>(f.w) * f.h * 4);
  for (int y = 0; y < f.h; ++y)
    std::memcpy(&f.rgba[static_cast<size_t>(y) * f.w * 4], rgba + (static_cast<size_t>(y0 + y) * width + x0) * 4,
                static_cast<size_t>(f.w) * 4);
  return f;
}

PackedSheet packSheet(const std::vector<TrimmedFrame>& frames) {
  PackedSheet sheet;
  std::vector<Stored> stored;
  // The hash only narrows the search; the bytes are compared before sharing. The size is part of
  // the key because the same bytes can form a 1 by 4 or a 2 by 2 block.
  std::unordered_map<std::string, std::vector<size_t>> byContent;  // hash key -> stored indexes
  std::vector<size_t> storedOf(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const TrimmedFrame& f = frames[i];
    // Identical kept pixels are stored once.
    const std::string key = std::to_string(f.w) + "x" + std::to_string(f.h) + ":" +
                            std::to_string(std::hash<std::string>()(std::string(f.rgba.begin(), f.rgba.end())));
    size_t index = stored.size();
    for (size_t s : byContent[key])
      if (stored[s].rgba == f.rgba) index = s;
    if (index == stored.size()) {
      byContent[key].push_back(index);
      stored.push_back({f.w, f.h, f.rgba});
    }
    storedOf[i] = index;
    // Keeps the order of the input, so sheet.frames[i] and storedOf[i] describe the same frame. A
    // shared block still has its own trim and source size for each frame.
    sheet.frames.push_back({f.name, 0, 0, f.w, f.h, f.trimX, f.trimY, f.sourceW, f.sourceH});  // placed below
  }
  sheet.storedRects = static_cast<int>(stored.size());

  // Largest first (by the longer side, then area); ties keep the given order.
  std::vector<size_t> order(stored.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A 10 by 2 block comes before an 8 by 8 one, because the longer side decides first.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int la = std::max(stored[a].w, stored[a].h), lb = std::max(stored[b].w, stored[b].h);
    if (la != lb) return la > lb;
    return long(stored[a].w) * stored[a].h > long(stored[b].w) * stored[b].h;
  });
  double area = 0;
  int minWidth = 1;
  for (const Stored& s : stored) {
    area += double(s.w + kPadding) * (s.h + kPadding);
    // The widest block plus padding on both sides, so each strip tried below can hold every block.
    minWidth = std::max(minWidth, s.w + 2 * kPadding);
  }
  // Strip widths from narrow to wide around the square; the smallest texture wins
  // (then the squarer one), among those within the phones' limit when any is.
  std::vector<Place> best;
  long bestArea = std::numeric_limits<long>::max();
  bool bestFits = false;
  int bestW = 0, bestH = 0;
  const double side = std::sqrt(area);
  for (int k = 0; k <= 40; ++k) {
    // Factors from 0.6 to 2.6 of the side of a square with the total padded area. Small sheets may
    // repeat a width, which changes nothing.
    const int w = std::max(minWidth, int(side * (0.6 + k * 0.05)));
    std::vector<Place> places;
    const int texH = packStrip(stored, order, w, places);
    if (texH < 0) continue;
    int texW = 0;
    // The texture is cut to the rightmost block plus padding, so it can be narrower than the
    // strip.
    for (size_t i = 0; i < stored.size(); ++i) texW = std::max(texW, places[i].x + stored[i].w + kPadding);
    const bool fits = texW <= kMaxTextureSide && texH <= kMaxTextureSide;
    const long a = long(texW) * texH;
    // A layout within the limit beats one outside it whatever the area. With equal areas the
    // shorter long side wins: 256 by 256 beats 128 by 512.
    const bool better =
        (fits && !bestFits) ||
        (fits == bestFits && (a < bestArea || (a == bestArea && std::max(texW, texH) < std::max(bestW, bestH))));
    if (better) {
      best = places;
      bestArea = a;
      bestFits = fits;
      bestW = texW;
      bestH = texH;
    }
  }
  // Only a warning; the sheet is still built and returned.
  if (!bestFits)
    std::fprintf(stderr, "assetgen: warning: a sheet texture of %d x %d exceeds %d on a side, which some phones cannot load\n",
                 bestW, bestH, kMaxTextureSide);

  sheet.width = bestW;
  sheet.height = bestH;
  // Starts all zero, so the padding between blocks stays transparent.
  sheet.rgba.assign(static_cast<size_t>(bestW) * bestH * 4, 0);
  for (size_t i = 0; i < stored.size(); ++i) {
    Stored& s = stored[i];
    s.x = best[i].x;
    s.y = best[i].y;
    for (int y = 0; y < s.h; ++y)
      std::memcpy(&sheet.rgba[(static_cast<size_t>(s.y + y) * bestW + s.x) * 4], &s.rgba[static_cast<size_t>(y) * s.w * 4],
                  static_cast<size_t>(s.w) * 4);
  }
  // Frames with identical pixels receive the same position here.
  for (size_t i = 0; i < frames.size(); ++i) {
    const Stored& s = stored[storedOf[i]];
    sheet.frames[i].x = s.x;
    sheet.frames[i].y = s.y;
  }
  return sheet;
}

std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFile) {
  std::string p = kPlistHead;
  p += "<dict>\n  <key>frames</key>\n  <dict>\n";
  for (const PackedFrame& f : sheet.frames) {
    // Offset: the kept part's centre from the logical image's centre, y up.
    const double ox = f.trimX + f.w * 0.5 - f.sourceW * 0.5;
    // For a 100 by 80 source with a 50 by 30 part kept at (10, 20), the offset is -15 across and
    // 40 - 35 = 5 up.
    const double oy = f.sourceH * 0.5 - (f.trimY + f.h * 0.5);
    char buf[768];
    // The rotated flag is fixed at false because packStrip places blocks only upright.
    std::snprintf(buf, sizeof buf,
                  "    <key>%s</key>\n    <dict>\n"
                  "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>offset</key><string>{%s,%s}</string>\n"
                  "      <key>rotated</key><false/>\n"
                  "      <key>sourceColorRect</key><string>{{%d,%d},{%d,%d}}</string>\n"
                  "      <key>sourceSize</key><string>{%d,%d}</string>\n"
                  "    </dict>\n",
                  xmlEscape(f.name).c_str(), f.x, f.y, f.w, f.h, number(ox).c_str(), number(oy).c_str(), f.trimX, f.trimY, f.w, f.h, f.sourceW, f.sourceH);
    p += buf;
  }
  char meta[512];
  std::snprintf(meta, sizeof meta,
                "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                "    <key>format</key><integer>2</integer>\n"
                "    <key>realTextureFileName</key><string>%s</string>\n"
                "    <key>size</key><string>{%d,%d}</string>\n"
                "    <key>textureFileName</key><string>%s</string>\n"
                "  </dict>\n</dict>\n</plist>\n",
                xmlEscape(textureFile).c_str(), sheet.width, sheet.height, xmlEscape(textureFile).c_str());
  p += meta;
  return p;
}

}  // namespace assetgen
