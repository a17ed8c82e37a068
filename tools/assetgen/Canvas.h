#pragma once
// A small software rasteriser for the placeholder art: a premultiplied RGBA
// float canvas, anti-aliased shapes from signed distances, gradients, glows,
// text masks from SDL2_ttf and PNG output through libpng.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
inline Col rgb(int r, int g, int b, float a = 1.f) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
inline Col mix(Col x, Col y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Col withAlpha(Col c, float a) { return {c.r, c.g, c.b, c.a * a}; }
inline Col lighten(Col c, float t) { return mix(c, Col{1, 1, 1, c.a}, t); }
inline Col darken(Col c, float t) { return mix(c, Col{0, 0, 0, c.a}, t); }

// Colour as a function of the pixel position.
struct Paint {
  enum Kind { Solid, Linear, Radial } kind = Solid;
  Col c0, c1, c2;
  bool three = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 1;  // linear: from-to; radial: centre, radius in x1
  Col at(float x, float y) const {
    if (kind == Solid) return c0;
    float t;
    if (kind == Linear) {
      float dx = x1 - x0, dy = y1 - y0;
      float l2 = dx * dx + dy * dy;
      t = l2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / l2 : 0.f;
    } else {
      t = std::sqrt((x - x0) * (x - x0) + (y - y0) * (y - y0)) / std::max(1e-3f, x1);
    }
    t = std::clamp(t, 0.f, 1.f);
    if (!three) return mix(c0, c1, t);
    return t < 0.5f ? mix(c0, c1, t * 2) : mix(c1, c2, t * 2 - 1);
  }
};
inline Paint solid(Col c) { Paint p; p.c0 = c; return p; }
inline Paint vgrad(float yTop, float yBottom, Col top, Col bottom) {
  Paint p; p.kind = Paint::Linear; p.c0 = top; p.c1 = bottom; p.x0 = 0; p.y0 = yTop; p.x1 = 0; p.y1 = yBottom; return p;
}
inline Paint vgrad3(float yTop, float yBottom, Col top, Col mid, Col bottom) {
  Paint p = vgrad(yTop, yBottom, top, bottom); p.c1 = mid; p.c2 = bottom; p.three = true; return p;
}
inline Paint lgrad(float x0, float y0, float x1, float y1, Col a, Col b) {
  Paint p; p.kind = Paint::Linear; p.c0 = a; p.c1 = b; p.x0 = x0; p.y0 = y0; p.x1 = x1; p.y1 = y1; return p;
}
inline Paint rgrad(float cx, float cy, float r, Col inner, Col outer) {
  Paint p; p.kind = Paint::Radial; p.c0 = inner; p.c1 = outer; p.x0 = cx; p.y0 = cy; p.x1 = r; return p;
}

// Signed distances (negative inside), in pixels.
struct Pt { float x, y; };
float sdCircle(float px, float py, float cx, float cy, float r);
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry);
float sdRoundRect(float px, float py, float x0, float y0, float x1, float y1, float r);
float sdPolygon(float px, float py, const std::vector<Pt>& poly);
float sdSegment(float px, float py, Pt a, Pt b);

std::vector<Pt> starPoints(float cx, float cy, float rOuter, float rInner, int points, float rotDeg);
std::vector<Pt> regularPolygon(float cx, float cy, float r, int sides, float rotDeg);

// Text mask rendered by SDL2_ttf (8-bit coverage).
struct Mask {
  int w = 0, h = 0;
  std::vector<uint8_t> a;
};
// Needs initFonts() first. `outline` > 0 renders the glyph outline grown by that many pixels.
Mask textMask(const std::string& text, int pixelSize, int outline = 0);
bool initFonts(std::string& error);
void shutdownFonts();

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}
  int width() const { return w_; }
  int height() const { return h_; }
  float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
  const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

  // Source-over with coverage `cov` of straight-alpha colour `c`.
  void blend(int x, int y, Col c, float cov) {
    float a = c.a * cov;
    if (a <= 0.f) return;
    float* p = at(x, y);
    float k = 1.f - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
  }

  // Generic fill: sd(x, y) gives the signed distance at a pixel centre.
  template <class SD>
  void fillSD(float bx0, float by0, float bx1, float by1, SD sd, const Paint& paint, float alpha = 1.f) {
    int x0 = std::max(0, (int)std::floor(bx0) - 1), y0 = std::max(0, (int)std::floor(by0) - 1);
    int x1 = std::min(w_ - 1, (int)std::ceil(bx1) + 1), y1 = std::min(h_ - 1, (int)std::ceil(by1) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float fx = x + 0.5f, fy = y + 0.5f;
        float d = sd(fx, fy);
        float cov = std::clamp(0.5f - d, 0.f, 1.f);
        if (cov > 0.f) blend(x, y, paint.at(fx, fy), cov * alpha);
      }
  }
  // Soft glow outside (and inside) a shape: exp falloff over `radius` pixels.
  template <class SD>
  void glowSD(float bx0, float by0, float bx1, float by1, SD sd, Col c, float radius, bool outsideOnly = false) {
    int x0 = std::max(0, (int)std::floor(bx0 - radius * 3)), y0 = std::max(0, (int)std::floor(by0 - radius * 3));
    int x1 = std::min(w_ - 1, (int)std::ceil(bx1 + radius * 3)), y1 = std::min(h_ - 1, (int)std::ceil(by1 + radius * 3));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float d = sd(x + 0.5f, y + 0.5f);
        if (outsideOnly && d < -1.f) continue;
        float cov = d <= 0 ? 1.f : std::exp(-d / radius);
        if (cov > 0.004f) blend(x, y, c, cov);
      }
  }

  void fill(Col c);
  void circle(float cx, float cy, float r, const Paint& p, float alpha = 1.f);
  void ring(float cx, float cy, float r, float thickness, const Paint& p, float alpha = 1.f);
  void ellipse(float cx, float cy, float rx, float ry, const Paint& p, float alpha = 1.f);
  void roundRect(float x0, float y0, float x1, float y1, float r, const Paint& p, float alpha = 1.f);
  void roundRectStroke(float x0, float y0, float x1, float y1, float r, float thickness, const Paint& p,
                       float alpha = 1.f);
  void polygon(const std::vector<Pt>& poly, const Paint& p, float alpha = 1.f);
  void polyline(const std::vector<Pt>& pts, float thickness, const Paint& p, float alpha = 1.f);
  void line(Pt a, Pt b, float thickness, const Paint& p, float alpha = 1.f) { polyline({a, b}, thickness, p, alpha); }
  void glowCircle(float cx, float cy, float r, Col c, float radius);
  void glowRoundRect(float x0, float y0, float x1, float y1, float rr, Col c, float radius, bool outsideOnly = false);
  // Source-over of `src` with its top-left at (dx, dy), unscaled.
  void over(const Canvas& src, int dx, int dy);
  void glowPolyline(const std::vector<Pt>& pts, float thickness, Col c, float radius);
  // Light rays from a centre: `count` wedges alternating with gaps.
  void rays(float cx, float cy, float r, int count, float rotDeg, Col inner, Col outer);

  // Text centred at (cx, cy), fitted into maxW x maxH: fill paint, dark outline, soft shadow.
  void text(const std::string& s, float cx, float cy, float maxW, float maxH, const Paint& fill,
            Col outline = Col{0, 0, 0, 0}, int outlinePx = 0, bool shadow = true);
  // Draws a mask with its top-left at (x, y).
  void drawMask(const Mask& m, float x, float y, const Paint& p, float alpha = 1.f);

  // Draws `src` scaled by (sx, sy), rotated, centred at (cx, cy), bilinear, with opacity.
  void drawImage(const Canvas& src, float cx, float cy, float sx, float sy, float alpha = 1.f, float rotDeg = 0.f);
  // Adds colour to non-transparent pixels (keeps alpha): lighten towards `c` by t.
  void tintTowards(Col c, float t);
  void brighten(float k);
  // Vertical box blur (motion blur of spinning reels).
  void verticalBlur(int radius);
  void boxBlur(int radius);
  // Copies a region of `src` into this at (dx, dy).
  void blit(const Canvas& src, int dx, int dy);

  // Straight-alpha 8-bit RGBA rows.
  std::vector<uint8_t> toRGBA8() const;
  // The same into rows of `stride` bytes at `dst`.
  void copyRGBA8(uint8_t* dst, int stride) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> px_;
};

// Writes 8-bit RGBA rows as a PNG; false with a message on failure.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace assetgen
