/*
 * Turns shapes, text and images into pixels of a premultiplied float canvas, and canvases into PNG
 * files. A shape method supplies a bounding box and a signed distance function; the templates
 * fillSD and glowSD turn the distance into coverage, and blend lays the colour over what is there.
 * Text goes from a shared font table through an 8-bit coverage mask to drawMask. initFonts must
 * succeed before text is drawn, and shutdownFonts comes after the last text. For output, copyRGBA8
 * divides the alpha back out and writePng stores such rows.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace assetgen {

float sdCircle(float px, float py, float cx, float cy, float r) {
  return std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
}

// Scales space so that the ellipse becomes a unit circle, with k as the radius there, then divides
// k - 1 by its gradient length g / k. For a circle the result is exact: radius 10 and a point 15
// away give k = 1.5, g = 0.15 and 0.5 * 1.5 / 0.15 = 5. Otherwise it is accurate close to the
// edge, which is where anti-aliasing needs it. Both radii must be above zero.
float sdEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  float dx = (px - cx) / rx, dy = (py - cy) / ry;
  float k = std::sqrt(dx * dx + dy * dy);
  // First-order distance: value / gradient length.
  float gx = dx / rx, gy = dy / ry;
  float g = std::sqrt(gx * gx + gy * gy);
  // At the centre both k and g vanish and the quotient means nothing, so the distance to the
  // nearest edge is returned directly.
  if (k < 1e-6f) return -std::min(rx, ry);
  return (k - 1.f) * k / std::max(g, 1e-6f);
}

// Measures the distance to a box shrunk by r on each side, then takes r off, which rounds the
// corners. For a 100 x 40 box at the origin with r = 10, the point (105, 20) gives qx = 55 - 40 =
// 15 and the result 15 - 10 = 5. r must not exceed half the shorter side; roundRect and
// roundRectStroke limit it first.
float sdRoundRect(float px, float py, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
  float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float sdSegment(float px, float py, Pt a, Pt b) {
  float pax = px - a.x, pay = py - a.y, bax = b.x - a.x, bay = b.y - a.y;
  float l2 = bax * bax + bay * bay;
  // Clamping keeps the nearest point between a and b, so the ends come out round. If the two
  // points coincide, the distance to a is returned.
  float h = l2 > 0 ? std::clamp((pax * bax + pay * bay) / l2, 0.f, 1.f) : 0.f;
  float dx = pax - bax * h, dy = pay - bay * h;
  return std::sqrt(dx * dx + dy * dy);
}

// Finds the nearest edge and separately decides inside or outside by counting edge crossings. The
// points may run in either direction, and there must be at least one, since v[0] is read at once.
float sdPolygon(float px, float py, const std::vector<Pt>& v) {
  size_t n = v.size();
  float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
  float s = 1.f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    float wx = px - v[i].x, wy = py - v[i].y;
    float l2 = ex * ex + ey * ey;
    float h = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.f, 1.f) : 0.f;
    float bx = wx - ex * h, by = wy - ey * h;
    d = std::min(d, bx * bx + by * by);
    bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
    // Each edge that crosses the point's row on one side of it flips the sign, so an odd count
    // means inside. One comparison is >= and the other <, so a vertex lying exactly on the row is
    // not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  // The loop compares squared distances, which leaves a single square root for the end.
  return s * std::sqrt(d);
}

// Returns 2n points, alternating between the outer and inner radius at steps of 180 / n degrees.
// With rotDeg = 0 the first tip points straight up.
std::vector<Pt> starPoints(float cx, float cy, float ro, float ri, int n, float rotDeg) {
  std::vector<Pt> p;
  for (int i = 0; i < n * 2; ++i) {
    float a = (rotDeg - 90.f) * 3.14159265f / 180.f + i * 3.14159265f / n;
    float r = (i % 2 == 0) ? ro : ri;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

std::vector<Pt> regularPolygon(float cx, float cy, float r, int sides, float rotDeg) {
  std::vector<Pt> p;
  for (int i = 0; i < sides; ++i) {
    float a = (rotDeg - 90.f) * 3.14159265f / 180.f + i * 2.f * 3.14159265f / sides;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}

namespace {
// Held for the whole of textMask, because the font table and the fonts in it are shared.
// shutdownFonts does not take it, so no textMask call may be running by then.
std::mutex g_fontMutex;
std::string g_fontPath;
// Open fonts by pixel size and outline width. The outline is a setting of the font object, so each
// pair has its own object. They are owned here until shutdownFonts closes them.
std::map<std::pair<int, int>, TTF_Font*> g_fonts;

// With no points the box stays inverted, and the pixel loops in fillSD and glowSD then run zero
// times.
void bounds(const std::vector<Pt>& v, float& x0, float& y0, float& x1, float& y1) {
  x0 = y0 = 1e9f;
  x1 = y1 = -1e9f;
  for (const Pt& p : v) {
    x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
  }
}
}  // namespace

bool initFonts(std::string& error) {
  const char* env = std::getenv("MG_ASSETGEN_FONT");
  std::vector<std::string> candidates;
  // The font from the environment is tried first. If it cannot be opened, the search moves on to
  // the built-in list without an error.
  if (env && *env) candidates.push_back(env);
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                        "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
                        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    candidates.push_back(p);
  for (const std::string& c : candidates) {
    // This tests just that the file can be read. Whether it is a usable font shows later, when
    // textMask opens it.
    if (FILE* f = std::fopen(c.c_str(), "rb")) {
      std::fclose(f);
      g_fontPath = c;
      break;
    }
  }
  if (g_fontPath.empty()) {
    error = "no bold TrueType font found (install fonts-dejavu-core, or set MG_ASSETGEN_FONT to a .ttf file)";
    return false;
  }
  if (TTF_Init() != 0) {
    error = std::string("TTF_Init failed: ") + TTF_GetError();
    return false;
  }
  return true;
}

void shutdownFonts() {
  // Fonts have to be closed while SDL_ttf is still initialised, hence before TTF_Quit.
  for (auto& f : g_fonts) TTF_CloseFont(f.second);
  g_fonts.clear();
  TTF_Quit();
}

// Any failure returns an empty mask of size 0 x 0, which drawMask and Canvas::text treat as
// nothing to draw. A font that failed to open is tried again on the next call.
Mask textMask(const std::string& text, int size, int outline) {
  std::lock_guard<std::mutex> lock(g_fontMutex);
  Mask m;
  size = std::clamp(size, 4, 400);
  auto key = std::make_pair(size, outline);
  TTF_Font* font = g_fonts[key];
  if (!font) {
    font = TTF_OpenFont(g_fontPath.c_str(), size);
    if (!font) return m;
    TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    g_fonts[key] = font;
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.empty() ? " " : text.c_str(), white);
  if (!s) return m;
  // In this format the bytes lie in the order R, G, B, A on any machine, so alpha is byte 3 of
  // each pixel. The text is white, so its alpha alone holds the coverage.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return m;
  m.w = c->w;
  m.h = c->h;
  m.a.resize(static_cast<size_t>(m.w) * m.h);
  SDL_LockSurface(c);
  for (int y = 0; y < m.h; ++y) {
    // Rows are reached through pitch, since a surface may pad them beyond four bytes per pixel.
    const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
    for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return m;
}

// Blends rather than overwrites: a translucent colour tints what is there, and a colour with alpha
// 0 changes nothing.
void Canvas::fill(Col c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blend(x, y, c, 1.f);
}

void Canvas::circle(float cx, float cy, float r, const Paint& p, float alpha) {
  fillSD(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, p, alpha);
}

// r is the middle of the band, which extends t / 2 to either side: r = 100 and t = 8 cover radii
// 96 to 104.
void Canvas::ring(float cx, float cy, float r, float t, const Paint& p, float alpha) {
  fillSD(cx - r - t, cy - r - t, cx + r + t, cy + r + t,
         [&](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - t * 0.5f; }, p, alpha);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p, float alpha) {
  fillSD(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); }, p,
         alpha);
}

void Canvas::roundRect(float x0, float y0, float x1, float y1, float r, const Paint& p, float alpha) {
  // Limits the radius to half the shorter side, as sdRoundRect requires. A 60 x 20 box with r = 30
  // gets r = 10 and becomes a pill.
  r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  fillSD(x0, y0, x1, y1, [&](float x, float y) { return sdRoundRect(x, y, x0, y0, x1, y1, r); }, p, alpha);
}

// The stroke is centred on the outline, so half of its thickness lies outside the given box.
void Canvas::roundRectStroke(float x0, float y0, float x1, float y1, float r, float t, const Paint& p, float alpha) {
  r = std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
  fillSD(x0 - t, y0 - t, x1 + t, y1 + t,
         [&](float x, float y) { return std::fabs(sdRoundRect(x, y, x0, y0, x1, y1, r)) - t * 0.5f; }, p, alpha);
}

void Canvas::polygon(const std::vector<Pt>& poly, const Paint& p, float alpha) {
  if (poly.size() < 3) return;
  float x0, y0, x1, y1;
  bounds(poly, x0, y0, x1, y1);
  fillSD(x0, y0, x1, y1, [&](float x, float y) { return sdPolygon(x, y, poly); }, p, alpha);
}

// Taking the smallest distance over all segments gives round joints and blends each pixel once, so
// a translucent line does not darken where its segments meet.
void Canvas::polyline(const std::vector<Pt>& pts, float t, const Paint& p, float alpha) {
  if (pts.size() < 2) return;
  float x0, y0, x1, y1;
  bounds(pts, x0, y0, x1, y1);
  fillSD(x0 - t, y0 - t, x1 + t, y1 + t,
         [&](float x, float y) {
           float d = 1e9f;
           for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdSegment(x, y, pts[i - 1], pts[i]));
           return d - t * 0.5f;
         },
         p, alpha);
}

// glowSD gives full coverage inside the shape, so this also fills the disc with c. Anything meant
// to show within it must be drawn later.
void Canvas::glowCircle(float cx, float cy, float r, Col c, float radius) {
  glowSD(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdCircle(x, y, cx, cy, r); }, c, radius);
}

void Canvas::glowRoundRect(float x0, float y0, float x1, float y1, float rr, Col c, float radius, bool outsideOnly) {
  glowSD(x0, y0, x1, y1, [&](float x, float y) { return sdRoundRect(x, y, x0, y0, x1, y1, rr); }, c, radius,
         outsideOnly);
}

// Both canvases are premultiplied, so the source is added as it stands and the target is scaled by
// 1 - source alpha. Parts beyond the edges are skipped.
void Canvas::over(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y) {
    int ty = dy + y;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < src.w_; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= w_) continue;
      const float* s = src.at(x, y);
      if (s[3] <= 0.f) continue;
      float* d = at(tx, ty);
      float k = 1.f - s[3];
      for (int i = 0; i < 4; ++i) d[i] = s[i] + d[i] * k;
    }
  }
}

// There is no check on the number of points here. A single point leaves d at 1e9, for which the
// falloff is far below the drawing threshold, so nothing appears.
void Canvas::glowPolyline(const std::vector<Pt>& pts, float t, Col c, float radius) {
  float x0, y0, x1, y1;
  bounds(pts, x0, y0, x1, y1);
  glowSD(x0 - t, y0 - t, x1 + t, y1 + t,
         [&](float x, float y) {
           float d = 1e9f;
           for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, sdSegment(x, y, pts[i - 1], pts[i]));
           return d - t * 0.5f;
         },
         c, radius);
}

void Canvas::rays(float cx, float cy, float r, int count, float rotDeg, Col inner, Col outer) {
  int x0 = std::max(0, (int)(cx - r)), x1 = std::min(w_ - 1, (int)(cx + r));
  int y0 = std::max(0, (int)(cy - r)), y1 = std::min(h_ - 1, (int)(cy + r));
  const float twoPi = 6.2831853f;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      float a = std::atan2(dy, dx) - rotDeg * twoPi / 360.f;
      // The cosine peaks count times per turn, the first peak pointing right when rotDeg is 0.
      // Below 0.15 there is a gap, and full strength is reached near 0.48, which gives the wedges
      // soft sides.
      float s = std::cos(a * count);  // count bright wedges around the circle
      float wedge = std::clamp((s - 0.15f) * 3.f, 0.f, 1.f);
      float fade = 1.f - d / r;
      if (wedge <= 0.f) continue;
      Col c = mix(inner, outer, d / r);
      // The squared fade brings the rays to nothing at r. Halfway out, the mixed colour is applied
      // at a quarter of its strength.
      blend(x, y, c, wedge * fade * fade);
    }
}

void Canvas::drawMask(const Mask& m, float x, float y, const Paint& p, float alpha) {
  // Rounded to whole pixels so that the glyphs keep the sharpness of the mask. The paint is
  // evaluated in canvas coordinates, not from the corner of the mask.
  int ix = (int)std::lround(x), iy = (int)std::lround(y);
  for (int my = 0; my < m.h; ++my) {
    int ty = iy + my;
    // blend does not check its coordinates, so rows and columns outside the canvas must be skipped
    // before it is called.
    if (ty < 0 || ty >= h_) continue;
    for (int mx = 0; mx < m.w; ++mx) {
      int tx = ix + mx;
      if (tx < 0 || tx >= w_) continue;
      uint8_t a = m.a[static_cast<size_t>(my) * m.w + mx];
      if (a) blend(tx, ty, p.at(tx + 0.5f, ty + 0.5f), a / 255.f * alpha);
    }
  }
}

void Canvas::text(const std::string& s, float cx, float cy, float maxW, float maxH, const Paint& fill, Col outline,
                  int outlinePx, bool shadow) {
  // Fit: start from the height and shrink until the width fits.
  int size = std::max(6, (int)(maxH * 0.95f));
  Mask m = textMask(s, size);
  for (int i = 0; i < 30 && m.w > 0 && (m.w + 2 * outlinePx > maxW || m.h > maxH * 1.25f); ++i) {
    // Scales by whichever limit is tighter: text twice too wide at size 40 drops to 20. The
    // outline counts on both sides. size - 1 forces a step down when rounding would leave the size
    // unchanged, until the floor of 6, and the loop limit ends the search there. The height aims
    // at 1.2 but is accepted up to 1.25, which leaves room for rounding.
    float k = std::min(maxW / float(m.w + 2 * outlinePx), maxH * 1.2f / float(m.h));
    size = std::max(6, std::min(size - 1, (int)(size * k)));
    m = textMask(s, size);
  }
  if (m.w == 0) return;
  float x = cx - m.w * 0.5f, y = cy - m.h * 0.5f;
  // The order is shadow, outline, fill, each covering the one before. The shadow offset grows with
  // the text: at size 36 it is 2 pixels right and about 2.6 down before rounding.
  if (shadow) drawMask(m, x + std::max(1.f, size / 18.f), y + std::max(1.f, size / 14.f), solid(Col{0, 0, 0, 0.45f}));
  if (outlinePx > 0 && outline.a > 0) {
    // The outlined mask is larger by outlinePx on each side, so it starts that much further up and
    // left to stay aligned with the fill.
    Mask o = textMask(s, size, outlinePx);
    drawMask(o, x - outlinePx, y - outlinePx, solid(outline));
  }
  // Shift the fill paint into the text box so gradients run over the glyphs.
  Paint p = fill;
  // Applies just to a gradient with the unit span from (0, 0) to (0, 1), such as vgrad(0, 1, ...)
  // makes. Other gradients keep their canvas coordinates. The span from 20% to 85% allows for the
  // blank space above and below the letters in the mask.
  if (p.kind == Paint::Linear && p.x0 == 0 && p.x1 == 0 && p.y0 == 0 && p.y1 == 1) {
    p.y0 = y + m.h * 0.2f;
    p.y1 = y + m.h * 0.85f;
  }
  drawMask(m, x, y, p);
}

// Works backwards: each target pixel is rotated and scaled back into the source and sampled there,
// so no holes appear when enlarging. A negative scale mirrors the image; neither scale may be 0,
// as both are divisors.
void Canvas::drawImage(const Canvas& src, float cx, float cy, float sx, float sy, float alpha, float rotDeg) {
  float rad = rotDeg * 3.14159265f / 180.f;
  float cs = std::cos(rad), sn = std::sin(rad);
  float hw = src.w_ * 0.5f * std::fabs(sx), hh = src.h_ * 0.5f * std::fabs(sy);
  // Half the size of the upright box around the rotated image. A 150 x 142 source at scale 0.6 and
  // 15 degrees gives 45 * 0.966 + 42.6 * 0.259, about 54.5, for ex.
  float ex = hw * std::fabs(cs) + hh * std::fabs(sn), ey = hw * std::fabs(sn) + hh * std::fabs(cs);
  int x0 = std::max(0, (int)(cx - ex) - 1), x1 = std::min(w_ - 1, (int)(cx + ex) + 1);
  int y0 = std::max(0, (int)(cy - ey) - 1), y1 = std::min(h_ - 1, (int)(cy + ey) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // The final -0.5 moves from pixel centres to pixel indices, so an unscaled, unrotated image
      // lined up with the pixel grid is copied without blur.
      float ux = (dx * cs + dy * sn) / sx + src.w_ * 0.5f - 0.5f;
      float uy = (-dx * sn + dy * cs) / sy + src.h_ * 0.5f - 0.5f;
      if (ux < -1 || uy < -1 || ux > src.w_ || uy > src.h_) continue;
      int ix = (int)std::floor(ux), iy = (int)std::floor(uy);
      float fx = ux - ix, fy = uy - iy;
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        int sxp = ix + (k & 1), syp = iy + (k >> 1);
        // Neighbours outside the source add nothing and so count as transparent, which softens the
        // image's border. Mixing premultiplied values keeps the colour of clear pixels from
        // bleeding in.
        if (sxp < 0 || syp < 0 || sxp >= src.w_ || syp >= src.h_) continue;
        float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const float* s = src.at(sxp, syp);
        for (int c = 0; c < 4; ++c) acc[c] += s[c] * wgt;
      }
      if (acc[3] <= 0.f) continue;
      float* p = at(x, y);
      float a = acc[3] * alpha, k = 1.f - a;
      p[0] = acc[0] * alpha + p[0] * k;
      p[1] = acc[1] * alpha + p[1] * k;
      p[2] = acc[2] * alpha + p[2] * k;
      p[3] = a + p[3] * k;
    }
}

// Stored colours are premultiplied, so the target is c times the pixel's alpha. t = 1 replaces the
// colour completely, and c.a is not used.
void Canvas::tintTowards(Col c, float t) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    if (a <= 0) continue;
    px_[i] += (c.r * a - px_[i]) * t;
    px_[i + 1] += (c.g * a - px_[i + 1]) * t;
    px_[i + 2] += (c.b * a - px_[i + 2]) * t;
  }
}

void Canvas::brighten(float k) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    // A premultiplied colour may not exceed its alpha, hence the cap: 0.4 under alpha 0.5 with k =
    // 1.5 stops at 0.5 instead of 0.6.
    for (int c = 0; c < 3; ++c) px_[i + c] = std::min(a, px_[i + c] * k);
  }
}

// Writes to a second buffer, because each row is still needed unblurred by the rows after it.
void Canvas::verticalBlur(int r) {
  std::vector<float> out(px_.size());
  for (int x = 0; x < w_; ++x)
    for (int y = 0; y < h_; ++y) {
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int k = -r; k <= r; ++k) {
        int yy = y + k;
        if (yy < 0 || yy >= h_) continue;
        const float* s = at(x, yy);
        for (int c = 0; c < 4; ++c) acc[c] += s[c];
        ++n;
      }
      float* d = &out[(static_cast<size_t>(y) * w_ + x) * 4];
      // Divides by the full window even where it leaves the canvas, so missing rows count as
      // transparent and the top and bottom fade. With r = 1, the top row of an opaque image drops
      // to 2/3.
      for (int c = 0; c < 4; ++c) d[c] = acc[c] / float(2 * r + 1) * (n > 0 ? 1.f : 0.f);
    }
  px_.swap(out);
}

// Blurs along rows into tmp, then along columns back into the canvas. This equals a square window
// but reads 2 * (2r + 1) pixels instead of (2r + 1) squared. Positions past an edge repeat the
// edge pixel, so unlike verticalBlur the borders do not fade.
void Canvas::boxBlur(int r) {
  std::vector<float> tmp(px_.size());
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = -r; k <= r; ++k) {
        int xx = std::clamp(x + k, 0, w_ - 1);
        const float* s = at(xx, y);
        for (int c = 0; c < 4; ++c) acc[c] += s[c];
      }
      float* d = &tmp[(static_cast<size_t>(y) * w_ + x) * 4];
      for (int c = 0; c < 4; ++c) d[c] = acc[c] / float(2 * r + 1);
    }
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = -r; k <= r; ++k) {
        int yy = std::clamp(y + k, 0, h_ - 1);
        const float* s = &tmp[(static_cast<size_t>(yy) * w_ + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += s[c];
      }
      float* d = at(x, y);
      for (int c = 0; c < 4; ++c) d[c] = acc[c] / float(2 * r + 1);
    }
}

// Overwrites all four channels, so a transparent source pixel erases what was there; over is the
// blending counterpart.
void Canvas::blit(const Canvas& src, int dx, int dy) {
  for (int y = 0; y < src.h_; ++y) {
    int ty = dy + y;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < src.w_; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= w_) continue;
      const float* s = src.at(x, y);
      float* d = at(tx, ty);
      d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = s[3];
    }
  }
}

std::vector<uint8_t> Canvas::toRGBA8() const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
  copyRGBA8(out.data(), w_ * 4);
  return out;
}

// dst needs room for height rows of stride bytes, with stride at least four times the width.
void Canvas::copyRGBA8(uint8_t* dst, int stride) const {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
    const float* p = at(x, y);
    float a = std::clamp(p[3], 0.f, 1.f);
    uint8_t* o = dst + static_cast<size_t>(y) * stride + x * 4;
    // Nearly clear pixels become zero in all channels, which avoids dividing by a tiny alpha.
    if (a <= 1e-4f) {
      o[0] = o[1] = o[2] = o[3] = 0;
      continue;
    }
    float inv = 255.f / a;
    // Undoes the premultiplication and rounds: a stored 0.25 under alpha 0.5 gives 127.5, written
    // as 128.
    for (int c = 0; c < 3; ++c) o[c] = (uint8_t)(std::clamp(p[c] * inv, 0.f, 255.f) + 0.5f);
    o[3] = (uint8_t)(a * 255.f + 0.5f);
  }
}

// rgba must hold w * h * 4 bytes in rows without padding, as toRGBA8 returns them. A failure after
// the file is opened can leave a partial file behind.
bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    std::fclose(f);
    error = "libpng init failed";
    return false;
  }
  // libpng reports errors by jumping back to this point, so the cleanup here serves each png call
  // below. f, png and info are set before it and not reassigned until the final cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "libpng failed writing " + path;
    return false;
  }
  png_init_io(png, f);
  // A low compression level and one fixed row filter trade some file size for speed.
  png_set_compression_level(png, 2);
  png_set_filter(png, 0, PNG_FILTER_UP);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only on closing, so a full disk can show up here first.
  if (std::fclose(f) != 0) {
    error = "cannot finish " + path;
    return false;
  }
  return true;
}

}  // namespace assetgen
