// The shared drawing vocabulary of the placeholder art (see ArtKit.h).
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace assetgen::art {

Paint goldPaint(float y0, float y1) { return vgrad3(y0, y1, kGoldLight, kGold, kGoldDark); }
// The range is 0 to 1 rather than pixels, like the other gradients handed to Canvas::text in this
// file; on a shape placed in pixels it would shrink to a single row.
Paint titleFill() { return vgrad3(0, 1, rgb(255, 255, 220), rgb(255, 214, 60), rgb(235, 120, 10)); }

// Gold-outlined title text with a dark red rim.
void titleText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH) {
  int o = std::max(2, (int)(maxH / 14));
  c.text(s, cx, cy, maxW, maxH, titleFill(), kOutline, o);
}
void whiteText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH, Col outline) {
  c.text(s, cx, cy, maxW, maxH, solid(kWhite), outline, std::max(1, (int)(maxH / 16)));
}

// A glossy framed board: warm body, gold rim, highlight.
void board(Canvas& c, float x0, float y0, float x1, float y1, float r, Col top, Col bottom, float rim) {
  c.glowRoundRect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, r, Col{0, 0, 0, 0.35f}, 4);
  // The rim is not stroked: a full gold shape goes down first and the body, inset by rim, covers
  // its middle. The body's corner radius shrinks by the same rim so that the gold keeps its width
  // round the corners.
  c.roundRect(x0, y0, x1, y1, r, goldPaint(y0, y1));
  c.roundRect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, std::max(2.f, r - rim), vgrad(y0, y1, top, bottom));
  c.roundRectStroke(x0 + rim + 3, y0 + rim + 3, x1 - rim - 3, y1 - rim - 3, std::max(2.f, r - rim - 3), 1.5f,
                    solid(withAlpha(kGoldLight, 0.45f)));
  float hy = y0 + rim + (y1 - y0) * 0.22f;
  c.roundRect(x0 + rim + 6, y0 + rim + 4, x1 - rim - 6, hy, std::max(2.f, r - rim - 4),
              vgrad(y0 + rim, hy, Col{1, 1, 1, 0.22f}, Col{1, 1, 1, 0.0f}));
}
void popupBoard(Canvas& c) {
  board(c, 2, 2, fw(c) - 2, fh(c) - 2, std::min(40.f, fh(c) * 0.12f), rgb(120, 30, 120), rgb(46, 6, 56), 8);
}

// Glossy pill button.
void pill(Canvas& c, float x0, float y0, float x1, float y1, Col base, const std::string& label, float textH) {
  float r = (y1 - y0) * 0.5f;
  c.glowRoundRect(x0 + 2, y0 + 4, x1 - 2, y1, r, Col{0, 0, 0, 0.4f}, 3);
  c.roundRect(x0, y0, x1, y1, r, vgrad(y0, y1, lighten(base, 0.15f), darken(base, 0.55f)));
  // A lighter body 3 px inside the darker one leaves a rim; r shrinks by the same 3 px to keep the
  // ends round.
  c.roundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, r - 3, vgrad(y0, y1, lighten(base, 0.35f), darken(base, 0.25f)));
  c.roundRect(x0 + 8, y0 + 5, x1 - 8, (y0 + y1) * 0.5f, r * 0.7f,
              vgrad(y0, (y0 + y1) * 0.5f, Col{1, 1, 1, 0.55f}, Col{1, 1, 1, 0.08f}));
  // A textH of 0 or less means half the pill's height, and an empty label draws no text at all.
  if (!label.empty())
    whiteText(c, label, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f + 1, (x1 - x0) * 0.8f,
              textH > 0 ? textH : (y1 - y0) * 0.5f, darken(base, 0.7f));
}

// Round glossy button with a gold rim.
void roundButton(Canvas& c, float cx, float cy, float r, Col base, const std::string& label, float textScale) {
  c.glowCircle(cx, cy + 3, r, Col{0, 0, 0, 0.45f}, 4);
  c.circle(cx, cy, r, goldPaint(cy - r, cy + r));
  // The gradient's centre lies 0.5 r up and left of the button's, so the far edge of the 0.86 r
  // disc is 1.36 r away; the gradient radius of 1.4 r reaches just past it.
  c.circle(cx, cy, r * 0.86f, rgrad(cx - r * 0.3f, cy - r * 0.4f, r * 1.4f, lighten(base, 0.45f), darken(base, 0.6f)));
  c.ellipse(cx, cy - r * 0.42f, r * 0.6f, r * 0.32f, vgrad(cy - r * 0.75f, cy - r * 0.1f, Col{1, 1, 1, 0.6f}, Col{1, 1, 1, 0.05f}));
  if (!label.empty()) whiteText(c, label, cx, cy + r * 0.05f, r * 1.5f, r * textScale, darken(base, 0.7f));
}

void coin(Canvas& c, float cx, float cy, float r, float squash) {
  // For a turning coin squash is the cosine of the turn. Its sign is dropped, so front and back
  // look alike, and the floor of 0.08 leaves an edge-on coin of radius 50 a half-width of 4 px
  // instead of nothing.
  float rx = r * std::max(0.08f, std::fabs(squash));
  c.glowCircle(cx, cy, r * 0.85f, Col{1, 0.85f, 0.3f, 0.25f}, r * 0.05f);
  c.ellipse(cx, cy, rx, r, vgrad(cy - r, cy + r, kGoldLight, kGoldDark));
  c.ellipse(cx, cy, rx * 0.8f, r * 0.8f, vgrad(cy - r, cy + r, kGoldDark, kGoldLight));
  c.ellipse(cx, cy, rx * 0.72f, r * 0.72f, vgrad(cy - r, cy + r, kGold, rgb(220, 150, 30)));
  if (std::fabs(squash) > 0.35f)
    c.text("$", cx, cy, rx * 1.2f, r * 1.0f, vgrad(0, 1, kGoldDark, rgb(120, 60, 0)), Col{1, 1, 1, 0.0f}, 0, false);
  c.ellipse(cx - rx * 0.3f, cy - r * 0.45f, rx * 0.35f, r * 0.18f, solid(Col{1, 1, 1, 0.5f}));
}

void gem(Canvas& c, float cx, float cy, float r, Col base) {
  std::vector<Pt> outer = {{cx - r, cy - r * 0.3f}, {cx - r * 0.55f, cy - r * 0.8f}, {cx + r * 0.55f, cy - r * 0.8f},
                           {cx + r, cy - r * 0.3f}, {cx, cy + r}};
  c.glowSD(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return sdPolygon(x, y, outer); },
           withAlpha(lighten(base, 0.3f), 0.35f), r * 0.1f);
  c.polygon(outer, vgrad(cy - r, cy + r, lighten(base, 0.5f), darken(base, 0.5f)));
  c.polygon({{cx - r, cy - r * 0.3f}, {cx + r, cy - r * 0.3f}, {cx, cy + r}}, vgrad(cy - r * 0.3f, cy + r, base, darken(base, 0.45f)));
  c.polygon({{cx - r * 0.35f, cy - r * 0.3f}, {cx + r * 0.35f, cy - r * 0.3f}, {cx, cy + r}},
            vgrad(cy - r * 0.3f, cy + r, lighten(base, 0.6f), base), 0.7f);
  c.polygon({{cx - r * 0.55f, cy - r * 0.8f}, {cx - r * 0.1f, cy - r * 0.8f}, {cx - r * 0.35f, cy - r * 0.3f}},
            solid(Col{1, 1, 1, 0.55f}));
}

void star(Canvas& c, float cx, float cy, float r, const Paint& p, float rot, float inner) {
  c.polygon(starPoints(cx, cy, r, r * inner, 5, rot), p);
}

void sparkle(Canvas& c, float cx, float cy, float r, Col col) {
  c.glowCircle(cx, cy, r * 0.12f, withAlpha(col, 0.6f), r * 0.25f);
  c.polygon(starPoints(cx, cy, r, r * 0.12f, 4, 0), solid(col));
  // The core does not take col, so a fading sparkle keeps a solid white centre.
  c.circle(cx, cy, r * 0.18f, solid(kWhite));
}

// Shine band sweeping across the opaque parts; t in [0, 1].
void shine(Canvas& c, float t, float strength) {
  float w = fw(c), h = fh(c);
  // x + 0.6 y is constant along the slanted band and runs from 0 to about span over the canvas.
  // Stretching t to -0.2..1.2 of span starts and ends the band outside: at t = 0 the nearest pixel
  // is 0.2 span away, and with a width of 0.06 span the falloff of about exp(-11) is below the
  // 0.01 cut-off.
  float span = w + h * 0.6f;
  float pos = (t * 1.4f - 0.2f) * span;
  float width = std::max(10.f, span * 0.06f);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float* p = c.at(x, y);
      if (p[3] <= 0.01f) continue;
      float u = x + y * 0.6f - pos;
      float b = std::exp(-(u * u) / (width * width)) * strength;
      if (b < 0.01f) continue;
      // Colour moves toward the pixel's own alpha, which is white when colours are premultiplied:
      // with alpha 0.5 and b 0.5, 0.2 becomes 0.35. Alpha itself is unchanged, so edges stay as
      // they were.
      for (int k = 0; k < 3; ++k) p[k] += (p[3] - p[k]) * b;
    }
}

// Fills `out` with frame `i` of `n` derived from `base`: pulse plus shine.
void pulseShine(Canvas& out, const Canvas& base, int i, int n, float pulse, float shineStrength) {
  // Frames count from 1; a single-frame set would divide by zero and gets t = 0.
  float t = n > 1 ? float(i - 1) / float(n - 1) : 0.f;
  // A whole sine period returns the scale to 1 at both ends: pulse 0.06 swells to 1.06 at t = 0.25
  // and shrinks to 0.94 at 0.75. With the shine outside the picture at both ends too, the last
  // frame matches the first.
  float s = 1.f + pulse * std::sin(t * 2.f * kPi);
  out.drawImage(base, fw(out) * 0.5f, fh(out) * 0.5f, s * fw(out) / fw(base), s * fh(out) / fh(base));
  shine(out, t, shineStrength);
}

// Per-thread cache of base pictures that several frames derive from.
const Canvas& cached(const std::string& key, int w, int h, const std::function<void(Canvas&)>& draw) {
  // Being thread_local, the map needs no lock, and each thread draws its own copies. Map nodes do
  // not move on insertion and nothing is erased, so a returned reference stays valid until its
  // thread ends.
  thread_local std::map<std::string, Canvas> cache;
  auto it = cache.find(key);
  // A hit ignores w, h and draw, so whatever can change the picture has to be in the key.
  if (it != cache.end()) return it->second;
  Canvas c(w, h);
  draw(c);
  return cache.emplace(key, std::move(c)).first->second;
}

bool match1(const std::string& name, const char* pattern, int& a) {
  char tail[8] = {0};
  // The appended %7s picks up text after the pattern: for "x_%d.png" the name "x_3.png.bak" yields
  // n = 2 with tail ".bak" and is refused. The number may have been written to a even when the
  // result is false.
  std::string pat = std::string(pattern) + "%7s";
  int n = std::sscanf(name.c_str(), pat.c_str(), &a, tail);
  return n == 1 || (n == 2 && std::strcmp(tail, "") == 0);
}
bool match2(const std::string& name, const char* pattern, int& a, int& b) {
  return std::sscanf(name.c_str(), pattern, &a, &b) == 2;
}
bool ends(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  // The length test comes first because s.size() - n is unsigned and would wrap for a short name.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------- symbols

namespace {

const char* kSymbolLabel[13] = {"",      "CHERRY", "LEMON", "BELL",   "BAR",   "SEVEN", "DIAMOND",
                                "LUCKY", "CLOVER", "CROWN", "BONUS", "FREE SPINS", "WILD"};

void symbolLabel(Canvas& c, int id) {
  // Symbols from 10 up have their words painted into the picture; the return also keeps ids beyond
  // 12 away from the table.
  if (id >= 10) return;
  whiteText(c, kSymbolLabel[id], 75, 130, 110, 15, rgb(40, 0, 20));
}

}  // namespace

void drawSymbol(int id, Canvas& c, bool label) {
  // Positions are fixed pixels of a picture about 150 wide and are not scaled to the canvas. The
  // centre at y = 64 leaves room for the label at y = 130.
  const float cx = 75, cy = 64;
  switch (id) {
    case 1: {  // cherry
      c.polyline({{58, 78}, {70, 40}, {86, 18}}, 5, solid(rgb(40, 120, 30)));
      c.polyline({{98, 84}, {92, 46}, {86, 18}}, 5, solid(rgb(40, 120, 30)));
      c.polygon({{86, 18}, {112, 8}, {124, 22}, {100, 30}}, vgrad(8, 30, rgb(120, 220, 80), rgb(30, 120, 30)));
      for (auto [x, y] : {std::pair<float, float>{54, 92}, {100, 96}}) {
        c.glowCircle(x, y, 24, Col{1, 0.1f, 0.2f, 0.3f}, 5);
        c.circle(x, y, 26, rgrad(x - 8, y - 10, 38, rgb(255, 90, 100), rgb(120, 0, 20)));
        c.ellipse(x - 9, y - 11, 8, 5, solid(Col{1, 1, 1, 0.7f}));
      }
      break;
    }
    case 2: {  // lemon
      c.glowCircle(cx, cy + 4, 40, Col{1, 0.9f, 0.2f, 0.3f}, 6);
      c.ellipse(cx, cy + 4, 52, 38, rgrad(cx - 15, cy - 10, 70, rgb(255, 250, 150), rgb(220, 170, 0)));
      c.circle(cx - 52, cy + 4, 7, solid(rgb(230, 190, 20)));
      c.circle(cx + 52, cy + 4, 7, solid(rgb(230, 190, 20)));
      c.ellipse(cx - 16, cy - 14, 16, 7, solid(Col{1, 1, 1, 0.6f}));
      c.polygon({{cx + 6, cy - 34}, {cx + 34, cy - 50}, {cx + 26, cy - 30}}, solid(rgb(60, 160, 40)));
      break;
    }
    case 3: {  // bell
      std::vector<Pt> bell = {{cx, 14}, {cx + 18, 20}, {cx + 28, 44}, {cx + 32, 76}, {cx + 48, 96},
                              {cx - 48, 96}, {cx - 32, 76}, {cx - 28, 44}, {cx - 18, 20}};
      c.glowSD(20, 10, 130, 100, [&](float x, float y) { return sdPolygon(x, y, bell); }, Col{1, 0.8f, 0.2f, 0.3f}, 6);
      c.polygon(bell, lgrad(cx - 48, 0, cx + 48, 0, kGoldDark, kGoldLight));
      c.polygon(bell, lgrad(cx - 48, 0, cx + 48, 0, Col{0, 0, 0, 0}, Col{0.5f, 0.3f, 0, 0.5f}));
      c.roundRect(cx - 52, 92, cx + 52, 102, 5, goldPaint(92, 102));
      c.circle(cx, 108, 10, vgrad(98, 118, kGoldLight, kGoldDark));
      c.circle(cx, 10, 7, goldPaint(3, 17));
      c.ellipse(cx - 12, 46, 6, 18, solid(Col{1, 1, 1, 0.55f}));
      break;
    }
    case 4: {  // BAR
      c.glowRoundRect(14, 34, 136, 96, 12, Col{1, 0.8f, 0.2f, 0.35f}, 5);
      c.roundRect(14, 34, 136, 96, 12, goldPaint(34, 96));
      c.roundRect(20, 40, 130, 90, 8, vgrad(40, 90, rgb(60, 60, 70), rgb(5, 5, 10)));
      c.text("BAR", cx, 66, 100, 44, vgrad(0, 1, kWhite, rgb(200, 200, 210)), kGoldDark, 2);
      c.roundRect(24, 42, 126, 56, 6, solid(Col{1, 1, 1, 0.12f}));
      break;
    }
    case 5: {  // seven
      c.glowCircle(cx, cy, 40, Col{1, 0.2f, 0.1f, 0.25f}, 10);
      c.text("7", cx, cy + 4, 110, 128, vgrad(0, 1, rgb(255, 120, 110), rgb(170, 0, 20)), kGold, 5);
      break;
    }
    case 6: {  // diamond
      gem(c, cx, cy + 4, 52, rgb(60, 170, 255));
      break;
    }
    case 7: {  // horseshoe
      std::vector<Pt> u;
      for (int i = 0; i <= 24; ++i) {
        // The angle runs from 198 to -18 degrees. y grows downward, so the sine is subtracted:
        // halfway, at i = 12, the angle is 90 and the point is the top of the arch at (75, 30),
        // leaving the opening below.
        float a = kPi * (1.1f - 1.2f * i / 24.f);
        u.push_back({cx + 38 * std::cos(a), cy + 10 - 44 * std::sin(a)});
      }
      c.glowPolyline(u, 22, Col{1, 0.8f, 0.3f, 0.3f}, 5);
      c.polyline(u, 22, lgrad(30, 0, 120, 0, kGoldDark, kGoldLight));
      c.polyline(u, 8, solid(withAlpha(kGoldDark, 0.6f)));
      for (int i = 2; i <= 22; i += 4) c.circle(u[(size_t)i].x, u[(size_t)i].y, 3, solid(rgb(90, 50, 0)));
      break;
    }
    case 8: {  // clover
      c.polyline({{cx, cy + 10}, {cx + 6, cy + 40}, {cx + 18, cy + 56}}, 6, solid(rgb(30, 110, 30)));
      for (int k = 0; k < 4; ++k) {
        // The leaves sit on the diagonals, 45 degrees and then a quarter turn apart; their centres
        // are as far from the middle as their radius, so they meet there and the small disc covers
        // the join.
        float a = kPi / 4 + k * kPi / 2;
        float lx = cx + 22 * std::cos(a), ly = cy - 2 + 22 * std::sin(a);
        c.circle(lx, ly, 22, rgrad(lx - 6, ly - 8, 34, rgb(130, 240, 110), rgb(10, 110, 30)));
      }
      c.circle(cx, cy - 2, 6, solid(rgb(20, 120, 30)));
      break;
    }
    case 9: {  // crown
      std::vector<Pt> crown = {{24, 96}, {18, 36}, {46, 64}, {cx, 22}, {104, 64}, {132, 36}, {126, 96}};
      c.glowSD(18, 20, 132, 100, [&](float x, float y) { return sdPolygon(x, y, crown); }, Col{1, 0.8f, 0.2f, 0.35f}, 6);
      c.polygon(crown, vgrad(22, 100, kGoldLight, kGoldDark));
      c.roundRect(20, 90, 130, 108, 5, goldPaint(90, 108));
      // The jewels sit 2 px above the crown's three tall points, so a change to the outline has to
      // move them too.
      for (auto [x, y, col] : {std::tuple<float, float, Col>{18, 34, kRed}, {cx, 20, kBlue}, {132, 34, kRed}})
        c.circle(x, y, 7, rgrad(x - 2, y - 2, 9, lighten(col, 0.5f), col));
      c.circle(cx, 80, 9, rgrad(cx - 3, 77, 11, rgb(120, 255, 140), rgb(0, 120, 40)));
      break;
    }
    case 10: {  // BONUS
      c.glowRoundRect(10, 14, 140, 128, 22, Col{1, 0.3f, 0.9f, 0.45f}, 6);
      c.roundRect(8, 12, 142, 130, 22, goldPaint(12, 130));
      c.roundRect(14, 18, 136, 124, 18, rgrad(cx, 50, 100, rgb(240, 80, 220), rgb(80, 0, 110)));
      star(c, cx, 50, 30, goldPaint(20, 80));
      c.text("BONUS", cx, 100, 116, 34, titleFill(), kOutline, 3);
      break;
    }
    case 11: {  // FREE SPINS
      c.glowCircle(cx, 71, 62, Col{0.2f, 0.8f, 1, 0.45f}, 6);
      c.circle(cx, 71, 66, goldPaint(5, 137));
      c.circle(cx, 71, 60, rgrad(cx - 15, 50, 90, rgb(90, 220, 255), rgb(0, 60, 160)));
      c.rays(cx, 71, 58, 8, 0, Col{1, 1, 1, 0.35f}, Col{1, 1, 1, 0});
      c.text("FREE", cx, 56, 104, 36, titleFill(), rgb(0, 30, 100), 3);
      c.text("SPINS", cx, 92, 100, 30, solid(kWhite), rgb(0, 30, 100), 3);
      break;
    }
    case 12: {  // WILD
      c.glowSD(0, 0, 150, 142, [&](float x, float y) { return sdPolygon(x, y, starPoints(cx, 71, 70, 44, 8, 0)); },
               Col{1, 0.7f, 0.1f, 0.4f}, 6);
      c.polygon(starPoints(cx, 71, 70, 48, 8, 0), goldPaint(0, 142));
      c.polygon(starPoints(cx, 71, 62, 42, 8, 0), rgrad(cx, 60, 70, rgb(255, 80, 40), rgb(140, 0, 60)));
      c.text("WILD", cx, 72, 100, 40, titleFill(), kOutline, 3);
      break;
    }
    default: break;
  }
  if (label) symbolLabel(c, id);
}

// ---------------------------------------------------------------- cards

// Suits: 1 spades, 2 clubs (black); 3 hearts, 4 diamonds (red).
void suitShape(Canvas& c, int suit, float cx, float cy, float s, const Paint& p) {
  // s is the half-height: spade and diamond reach from cy - s to cy + s, while club and heart
  // start a little lower. The pieces share one paint in canvas coordinates, so a gradient runs on
  // across the joins.
  switch (suit) {
    case 1: {
      c.polygon({{cx, cy - s}, {cx + s * 0.9f, cy + s * 0.1f}, {cx, cy + s * 0.35f}, {cx - s * 0.9f, cy + s * 0.1f}}, p);
      c.circle(cx - s * 0.45f, cy + s * 0.2f, s * 0.45f, p);
      c.circle(cx + s * 0.45f, cy + s * 0.2f, s * 0.45f, p);
      c.polygon({{cx, cy + s * 0.2f}, {cx + s * 0.35f, cy + s}, {cx - s * 0.35f, cy + s}}, p);
      break;
    }
    case 2: {
      c.circle(cx, cy - s * 0.45f, s * 0.42f, p);
      c.circle(cx - s * 0.5f, cy + s * 0.15f, s * 0.42f, p);
      c.circle(cx + s * 0.5f, cy + s * 0.15f, s * 0.42f, p);
      c.polygon({{cx, cy}, {cx + s * 0.35f, cy + s}, {cx - s * 0.35f, cy + s}}, p);
      break;
    }
    case 3: {
      c.circle(cx - s * 0.45f, cy - s * 0.3f, s * 0.5f, p);
      c.circle(cx + s * 0.45f, cy - s * 0.3f, s * 0.5f, p);
      c.polygon({{cx - s * 0.93f, cy - s * 0.15f}, {cx + s * 0.93f, cy - s * 0.15f}, {cx, cy + s}}, p);
      break;
    }
    default:
      c.polygon({{cx, cy - s}, {cx + s * 0.72f, cy}, {cx, cy + s}, {cx - s * 0.72f, cy}}, p);
      break;
  }
}
Paint suitPaint(int suit, float y0, float y1) {
  return suit <= 2 ? vgrad(y0, y1, rgb(70, 70, 80), rgb(10, 10, 14)) : vgrad(y0, y1, rgb(255, 70, 70), rgb(160, 0, 20));
}

void cardBack(Canvas& c, float x0, float y0, float x1, float y1) {
  float r = (x1 - x0) * 0.1f;
  c.roundRect(x0, y0, x1, y1, r, solid(kWhite));
  c.roundRect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, r * 0.7f, vgrad(y0, y1, rgb(190, 20, 50), rgb(90, 0, 40)));
  float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, s = std::min(x1 - x0, y1 - y0);
  // k takes 0.12, 0.24, 0.36 and 0.48, giving four nested diamonds. They are translucent and
  // overlap, so the gold builds up toward the centre.
  for (float k = 0.12f; k < 0.5f; k += 0.12f)
    c.polygon({{cx, cy - s * k * 1.2f}, {cx + s * k, cy}, {cx, cy + s * k * 1.2f}, {cx - s * k, cy}},
              solid(Col{1, 0.85f, 0.4f, 0.18f}));
  c.roundRectStroke(x0 + 8, y0 + 8, x1 - 8, y1 - 8, r * 0.5f, 2, solid(withAlpha(kGold, 0.8f)));
  star(c, cx, cy, s * 0.16f, goldPaint(cy - s * 0.16f, cy + s * 0.16f));
}

void cardFace(Canvas& c, float x0, float y0, float x1, float y1, int kind) {
  float r = (x1 - x0) * 0.1f;
  float w = x1 - x0, h = y1 - y0;
  c.roundRect(x0, y0, x1, y1, r, vgrad(y0, y1, rgb(255, 255, 255), rgb(232, 226, 214)));
  c.roundRectStroke(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r, 2, solid(rgb(150, 140, 120)));
  // Kinds 1 to 4 are suits. Jokers return early, so the suit marks below are not drawn on them.
  if (kind >= 5) {  // joker
    Col jc = kind == 5 ? kPurple : kind == 6 ? rgb(0, 130, 60) : kRed;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.52f;
    c.polygon({{cx - w * 0.32f, cy + h * 0.05f}, {cx - w * 0.38f, cy - h * 0.3f}, {cx - w * 0.1f, cy - h * 0.08f},
               {cx, cy - h * 0.36f}, {cx + w * 0.1f, cy - h * 0.08f}, {cx + w * 0.38f, cy - h * 0.3f},
               {cx + w * 0.32f, cy + h * 0.05f}},
              vgrad(cy - h * 0.36f, cy, lighten(jc, 0.3f), darken(jc, 0.3f)));
    // These offsets repeat the cap's three tips, the middle one 0.36 h up and the outer ones 0.3
    // h; comparing with 0 is exact because dx comes straight from the literals.
    for (float dx : {-0.38f, 0.f, 0.38f}) c.circle(cx + w * dx, cy - h * (dx == 0 ? 0.36f : 0.3f), w * 0.06f, goldPaint(cy - h * 0.4f, cy - h * 0.25f));
    c.circle(cx, cy + h * 0.16f, w * 0.2f, rgrad(cx - 3, cy + h * 0.12f, w * 0.25f, rgb(255, 225, 190), rgb(230, 170, 130)));
    c.circle(cx - w * 0.07f, cy + h * 0.14f, w * 0.025f, solid(kBlack));
    c.circle(cx + w * 0.07f, cy + h * 0.14f, w * 0.025f, solid(kBlack));
    c.polyline({{cx - w * 0.08f, cy + h * 0.21f}, {cx, cy + h * 0.24f}, {cx + w * 0.08f, cy + h * 0.21f}}, 2, solid(kRed));
    c.text("JOKER", cx, y1 - h * 0.1f, w * 0.8f, h * 0.12f, solid(jc), Col{0, 0, 0, 0}, 0, false);
    return;
  }
  Paint p = suitPaint(kind, y0, y1);
  float s = std::min(w, h);
  suitShape(c, kind, x0 + w * 0.2f, y0 + h * 0.16f, s * 0.11f, p);
  suitShape(c, kind, x1 - w * 0.2f, y1 - h * 0.16f, s * 0.11f, p);
  // The centre stays light: the game writes the card's value there.
  suitShape(c, kind, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, s * 0.3f,
            kind <= 2 ? solid(Col{0, 0, 0, 0.12f}) : solid(Col{0.8f, 0, 0, 0.12f}));
}

// ---------------------------------------------------------------- animated panels

// Marquee bulbs along a rounded frame inset by 13 px, chasing with t.
void marquee(Canvas& c, float t) {
  float W = fw(c) - 26, H = fh(c) - 26;
  float per = 2 * (W + H);
  // The count is rounded down and the perimeter shared evenly, so no odd gap is left where the
  // ring closes: a 300 x 200 canvas gives 2 * (274 + 174) = 896 and 32 bulbs 28 px apart.
  int bulbs = (int)(per / 28);
  for (int i = 0; i < bulbs; ++i) {
    float d = per * i / bulbs, x, y;
    // d walks clockwise from the top left corner: top, right, bottom, left. On a 300 x 200 canvas
    // d = 458 is 10 px into the bottom side, at x = 277.
    if (d < W) { x = 13 + d; y = 13; }
    else if (d < W + H) { x = fw(c) - 13; y = 13 + (d - W); }
    else if (d < 2 * W + H) { x = fw(c) - 13 - (d - W - H); y = fh(c) - 13; }
    else { x = 13; y = fh(c) - 13 - (d - 2 * W - H); }
    // One bulb in three is lit, and raising t moves the lit ones to lower i, against the walk.
    // Twelve steps are a multiple of three, so t = 1 shows the same pattern as t = 0.
    bool on = ((i + (int)(t * 12)) % 3) == 0;
    c.circle(x, y, 3.2f, solid(on ? kGoldLight : rgb(150, 90, 20)));
    if (on) c.glowCircle(x, y, 2, withAlpha(kGoldLight, 0.6f), 3);
  }
}

// A board with a pulsing outer glow and chasing bulbs; the board itself is
// drawn once per size and colours.
void glowingFrameBoard(Canvas& c, float t, Col top, Col bottom) {
  float g = 0.5f + 0.5f * std::sin(t * 2 * kPi);
  char key[96];
  // cached() compares nothing but the key, so the size is written into it.
  std::snprintf(key, sizeof key, "frameboard%dx%d-%.3f%.3f%.3f", c.width(), c.height(), top.r, top.g, bottom.b);
  const Canvas& base = cached(key, c.width(), c.height(), [&](Canvas& k) {
    board(k, 10, 10, fw(k) - 10, fh(k) - 10, 30, top, bottom, 7);
    // Soft light from the middle of the board.
    k.fillSD(20, 20, fw(k) - 20, fh(k) - 20, [&](float x, float y) { return sdRoundRect(x, y, 20, 20, fw(k) - 20, fh(k) - 20, 22); },
             rgrad(fw(k) * 0.5f, fh(k) * 0.45f, std::min(fw(k), fh(k)) * 0.6f, Col{1, 0.8f, 1, 0.22f}, Col{1, 1, 1, 0}));
  });
  // The glow changes with t, from alpha 0.25 to 0.6, so it stays out of the cached board; it is
  // painted first for the board to lie over it.
  c.glowRoundRect(10, 10, fw(c) - 10, fh(c) - 10, 30, withAlpha(kGold, 0.25f + 0.35f * g), 6, true);
  c.over(base, 0, 0);
  marquee(c, t);
}

// ---------------------------------------------------------------- light

void lightRays(Canvas& c, int count, Col col, float rot) {
  c.rays(fw(c) * 0.5f, fh(c) * 0.5f, std::min(fw(c), fh(c)) * 0.5f, count, rot, col, withAlpha(col, 0));
  c.glowCircle(fw(c) * 0.5f, fh(c) * 0.5f, std::min(fw(c), fh(c)) * 0.08f, withAlpha(col, 0.5f), std::min(fw(c), fh(c)) * 0.1f);
}

void starField(Canvas& c, int count, unsigned seed) {
  unsigned s = seed;
  float w = fw(c), h = fh(c);
  for (int i = 0; i < count; ++i) {
    // A linear congruential generator, so the same seed gives the same picture on each run;
    // unsigned overflow wraps by definition. Its low bits repeat with short periods, hence the
    // shift by 8 before use.
    s = s * 1103515245u + 12345u;
    float a = ((s >> 8) % 3600) / 3600.f * 2 * kPi;
    s = s * 1103515245u + 12345u;
    // The factor lies between 0.2 and 0.9992, which keeps the sparkles' centres out of the very
    // middle and inside the largest circle that fits the canvas.
    float d = (0.2f + ((s >> 8) % 1000) / 1250.f) * std::min(w, h) * 0.5f;
    s = s * 1103515245u + 12345u;
    float r = 6 + (s >> 8) % 14;
    sparkle(c, w * 0.5f + d * std::cos(a), h * 0.5f + d * std::sin(a), r, i % 2 ? kGoldLight : kWhite);
  }
}

}  // namespace assetgen::art
