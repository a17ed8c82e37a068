#include "Art.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "app/resources/ResourceCatalog.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// Palette.
const Col kGold = rgb(255, 206, 64), kGoldLight = rgb(255, 244, 170), kGoldDark = rgb(176, 106, 18);
const Col kRed = rgb(196, 22, 40), kRedDark = rgb(92, 6, 24), kWine = rgb(60, 4, 30);
const Col kPurple = rgb(96, 24, 140), kPurpleDark = rgb(34, 6, 60), kMagenta = rgb(214, 40, 160);
const Col kGreen = rgb(40, 190, 60), kGreenDark = rgb(10, 90, 30), kBlue = rgb(30, 120, 230);
const Col kWhite = rgb(255, 255, 255), kBlack = rgb(0, 0, 0), kOutline = rgb(110, 0, 19);

float fw(const Canvas& c) { return (float)c.width(); }
float fh(const Canvas& c) { return (float)c.height(); }

Paint goldPaint(float y0, float y1) { return vgrad3(y0, y1, kGoldLight, kGold, kGoldDark); }
Paint titleFill() { return vgrad3(0, 1, rgb(255, 255, 220), rgb(255, 214, 60), rgb(235, 120, 10)); }

// Gold-outlined title text with a dark red rim.
void titleText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH) {
  int o = std::max(2, (int)(maxH / 14));
  c.text(s, cx, cy, maxW, maxH, titleFill(), kOutline, o);
}
void whiteText(Canvas& c, const std::string& s, float cx, float cy, float maxW, float maxH, Col outline = kOutline) {
  c.text(s, cx, cy, maxW, maxH, solid(kWhite), outline, std::max(1, (int)(maxH / 16)));
}

// A glossy framed board: warm body, gold rim, highlight.
void board(Canvas& c, float x0, float y0, float x1, float y1, float r, Col top, Col bottom, float rim = 6) {
  c.glowRoundRect(x0 + rim, y0 + rim, x1 - rim, y1 - rim, r, Col{0, 0, 0, 0.35f}, 4);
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
void pill(Canvas& c, float x0, float y0, float x1, float y1, Col base, const std::string& label, float textH = 0) {
  float r = (y1 - y0) * 0.5f;
  c.glowRoundRect(x0 + 2, y0 + 4, x1 - 2, y1, r, Col{0, 0, 0, 0.4f}, 3);
  c.roundRect(x0, y0, x1, y1, r, vgrad(y0, y1, lighten(base, 0.15f), darken(base, 0.55f)));
  c.roundRect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, r - 3, vgrad(y0, y1, lighten(base, 0.35f), darken(base, 0.25f)));
  c.roundRect(x0 + 8, y0 + 5, x1 - 8, (y0 + y1) * 0.5f, r * 0.7f,
              vgrad(y0, (y0 + y1) * 0.5f, Col{1, 1, 1, 0.55f}, Col{1, 1, 1, 0.08f}));
  if (!label.empty())
    whiteText(c, label, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f + 1, (x1 - x0) * 0.8f,
              textH > 0 ? textH : (y1 - y0) * 0.5f, darken(base, 0.7f));
}

// Round glossy button with a gold rim.
void roundButton(Canvas& c, float cx, float cy, float r, Col base, const std::string& label, float textScale = 0.5f) {
  c.glowCircle(cx, cy + 3, r, Col{0, 0, 0, 0.45f}, 4);
  c.circle(cx, cy, r, goldPaint(cy - r, cy + r));
  c.circle(cx, cy, r * 0.86f, rgrad(cx - r * 0.3f, cy - r * 0.4f, r * 1.4f, lighten(base, 0.45f), darken(base, 0.6f)));
  c.ellipse(cx, cy - r * 0.42f, r * 0.6f, r * 0.32f, vgrad(cy - r * 0.75f, cy - r * 0.1f, Col{1, 1, 1, 0.6f}, Col{1, 1, 1, 0.05f}));
  if (!label.empty()) whiteText(c, label, cx, cy + r * 0.05f, r * 1.5f, r * textScale, darken(base, 0.7f));
}

void coin(Canvas& c, float cx, float cy, float r, float squash = 1.f) {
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

void star(Canvas& c, float cx, float cy, float r, const Paint& p, float rot = 0, float inner = 0.45f) {
  c.polygon(starPoints(cx, cy, r, r * inner, 5, rot), p);
}

void sparkle(Canvas& c, float cx, float cy, float r, Col col) {
  c.glowCircle(cx, cy, r * 0.12f, withAlpha(col, 0.6f), r * 0.25f);
  c.polygon(starPoints(cx, cy, r, r * 0.12f, 4, 0), solid(col));
  c.circle(cx, cy, r * 0.18f, solid(kWhite));
}

// Shine band sweeping across the opaque parts; t in [0, 1].
void shine(Canvas& c, float t, float strength = 0.65f) {
  float w = fw(c), h = fh(c);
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
      for (int k = 0; k < 3; ++k) p[k] += (p[3] - p[k]) * b;
    }
}

// Fills `out` with frame `i` of `n` derived from `base`: pulse plus shine.
void pulseShine(Canvas& out, const Canvas& base, int i, int n, float pulse = 0.05f, float shineStrength = 0.6f) {
  float t = n > 1 ? float(i - 1) / float(n - 1) : 0.f;
  float s = 1.f + pulse * std::sin(t * 2.f * kPi);
  out.drawImage(base, fw(out) * 0.5f, fh(out) * 0.5f, s * fw(out) / fw(base), s * fh(out) / fh(base));
  shine(out, t, shineStrength);
}

// Per-thread cache of base pictures that several frames derive from.
const Canvas& cached(const std::string& key, int w, int h, const std::function<void(Canvas&)>& draw) {
  thread_local std::map<std::string, Canvas> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Canvas c(w, h);
  draw(c);
  return cache.emplace(key, std::move(c)).first->second;
}

bool match1(const std::string& name, const char* pattern, int& a) {
  char tail[8] = {0};
  std::string pat = std::string(pattern) + "%7s";
  int n = std::sscanf(name.c_str(), pat.c_str(), &a, tail);
  return n == 1 || (n == 2 && std::strcmp(tail, "") == 0);
}
bool match2(const std::string& name, const char* pattern, int& a, int& b) {
  return std::sscanf(name.c_str(), pattern, &a, &b) == 2;
}
bool ends(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }


// ---------------------------------------------------------------- symbols

const char* kSymbolLabel[13] = {"",      "CHERRY", "LEMON", "BELL",   "BAR",   "SEVEN", "DIAMOND",
                                "LUCKY", "CLOVER", "CROWN", "BONUS", "FREE SPINS", "WILD"};

void symbolLabel(Canvas& c, int id) {
  if (id >= 10) return;
  whiteText(c, kSymbolLabel[id], 75, 130, 110, 15, rgb(40, 0, 20));
}

void drawSymbol(int id, Canvas& c, bool label = true) {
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

void paintSymbolFrame(int id, int frame, Canvas& c) {
  const int n = resources::symbolFrameCount(id);
  const Canvas& base = cached("symbol" + std::to_string(id), c.width(), c.height(),
                              [&](Canvas& b) { drawSymbol(id, b); });
  if (frame == 0) {  // blurred, for spinning reels (no caption: it would smear)
    Canvas tmp(c.width(), c.height());
    drawSymbol(id, tmp, false);
    tmp.verticalBlur(9);
    c.drawImage(tmp, fw(c) * 0.5f, fh(c) * 0.5f, 1.f, 1.f, 0.9f);
    return;
  }
  if (frame > n) {  // lit
    c.circle(fw(c) * 0.5f, fh(c) * 0.5f, fh(c) * 0.5f, rgrad(fw(c) * 0.5f, fh(c) * 0.5f, fh(c) * 0.5f, Col{1, 0.95f, 0.6f, 0.85f}, Col{1, 0.8f, 0.3f, 0.f}));
    Canvas tmp(c.width(), c.height());
    tmp.drawImage(base, fw(c) * 0.5f, fh(c) * 0.5f, 1.04f, 1.04f);
    tmp.brighten(1.35f);
    c.drawImage(tmp, fw(c) * 0.5f, fh(c) * 0.5f, 1.f, 1.f);
    return;
  }
  float t = n > 1 ? float(frame - 1) / float(n) : 0.f;
  float s = 1.f + 0.08f * std::sin(t * 2.f * kPi);
  if (id >= 10) {  // specials: a pulsing halo as well
    float g = 0.5f + 0.5f * std::sin(t * 2.f * kPi);
    Col halo = id == 10 ? Col{1, 0.3f, 0.9f, 0.5f * g} : id == 11 ? Col{0.2f, 0.8f, 1, 0.5f * g} : Col{1, 0.7f, 0.1f, 0.5f * g};
    c.glowCircle(fw(c) * 0.5f, fh(c) * 0.5f, 50, halo, 10);
  }
  c.drawImage(base, fw(c) * 0.5f, fh(c) * 0.5f, s, s);
  shine(c, t, 0.55f);
}

// ---------------------------------------------------------------- paylines

// Payline rows per reel (0 bottom .. 2 top) and badge heights in the machine frame.
struct LineGeom {
  int rows[5];
  float badgeLeft, badgeRight, centreY, height;
};
LineGeom lineGeom(int line) {
  switch (line) {
    case 4: return {{2, 1, 0, 1, 2}, 455, 455, 265, 440};
    case 5: return {{0, 1, 2, 1, 0}, 74, 74, 265, 440};
    case 6: return {{1, 2, 2, 2, 1}, 309, 309, 335, 240};
    case 7: return {{1, 0, 0, 0, 1}, 219, 219, 190, 240};
    case 8: return {{2, 2, 1, 0, 0}, 365, 164, 265, 440};
    case 9: return {{0, 0, 1, 2, 2}, 164, 365, 265, 440};
    default: return {{1, 1, 1, 1, 1}, 264, 264, 265, 154};
  }
}

void paintPayline(int line, int run, Canvas& c) {
  LineGeom g = lineGeom(line);
  // Machine-frame coordinates (y up) into picture pixels: the picture is
  // centred at x 426 and at the payline's place.
  auto px = [&](float x) { return x + 54.f; };
  auto py = [&](float y) { return fh(c) * 0.5f - (y - g.centreY); };
  std::vector<Pt> pts;
  float rowY[3] = {122, 269, 416};
  if (line == 1) {  // straight rows share one picture
    for (int i = 0; i < 3; ++i) rowY[i] = g.centreY;
    g.badgeLeft = g.badgeRight = g.centreY;
  }
  pts.push_back({px(-43), py(g.badgeLeft)});
  int last = run == 0 ? 5 : run;
  for (int r = 0; r < last; ++r) pts.push_back({px(105.5f + 160.f * r), py(rowY[g.rows[r]])});
  if (run == 0 || run == 5) pts.push_back({px(892), py(g.badgeRight)});
  c.glowPolyline(pts, 8, Col{1, 1, 1, 0.45f}, 5);
  c.polyline(pts, 9, solid(Col{1, 1, 1, 0.75f}));
  c.polyline(pts, 4, solid(kWhite));
  for (size_t i = 1; i < pts.size(); ++i) {
    bool cell = !(i == pts.size() - 1 && (run == 0 || run == 5));
    if (cell && run > 0) {
      c.ring(pts[i].x, pts[i].y, 16, 4, solid(kWhite));
      c.glowCircle(pts[i].x, pts[i].y, 6, Col{1, 1, 1, 0.6f}, 5);
    }
  }
  c.circle(pts.front().x, pts.front().y, 7, solid(kWhite));
  if (run == 0 || run == 5) c.circle(pts.back().x, pts.back().y, 7, solid(kWhite));
}

// ---------------------------------------------------------------- cards

// Suits: 1 spades, 2 clubs (black); 3 hearts, 4 diamonds (red).
void suitShape(Canvas& c, int suit, float cx, float cy, float s, const Paint& p) {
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
  if (kind >= 5) {  // joker
    Col jc = kind == 5 ? kPurple : kind == 6 ? rgb(0, 130, 60) : kRed;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.52f;
    c.polygon({{cx - w * 0.32f, cy + h * 0.05f}, {cx - w * 0.38f, cy - h * 0.3f}, {cx - w * 0.1f, cy - h * 0.08f},
               {cx, cy - h * 0.36f}, {cx + w * 0.1f, cy - h * 0.08f}, {cx + w * 0.38f, cy - h * 0.3f},
               {cx + w * 0.32f, cy + h * 0.05f}},
              vgrad(cy - h * 0.36f, cy, lighten(jc, 0.3f), darken(jc, 0.3f)));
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

// Double-up turning card: frames 1..12 show the back turning to its edge,
// 13..20 the face of `suit` turning in.
void paintCardSwipe(int suit, int frame, Canvas& c) {
  float cx = fw(c) * 0.5f, cy = fh(c) * 0.5f;
  float cw = 160, ch = 224;
  float t, sx;
  bool face = frame >= 13;
  if (!face) {
    t = (frame - 1) / 11.f;
    sx = std::cos(t * kPi * 0.5f);
  } else {
    t = (frame - 13) / 7.f;
    sx = std::sin(t * kPi * 0.5f);
  }
  sx = std::max(sx, 0.04f);
  float lift = 1.f + 0.08f * std::sin((face ? 0.5f + t * 0.5f : t * 0.5f) * kPi);
  Canvas card((int)cw + 8, (int)ch + 8);
  if (face)
    cardFace(card, 4, 4, cw + 4, ch + 4, suit);
  else
    cardBack(card, 4, 4, cw + 4, ch + 4);
  if (face && suit >= 1 && suit <= 4) {
    // A big suit in the middle (this card has no value label).
    float s = cw * 0.3f;
    suitShape(card, suit, (cw + 8) * 0.5f, (ch + 8) * 0.5f, s, suitPaint(suit, ch * 0.3f, ch * 0.7f));
  }
  c.glowRoundRect(cx - cw * 0.5f * sx, cy - ch * 0.5f, cx + cw * 0.5f * sx, cy + ch * 0.5f, 14, Col{0, 0, 0, 0.35f}, 8);
  c.drawImage(card, cx, cy, sx * lift, lift);
}

// ---------------------------------------------------------------- helpers for animated panels

// Marquee bulbs along a rounded frame inset by 13 px, chasing with t.
void marquee(Canvas& c, float t) {
  float W = fw(c) - 26, H = fh(c) - 26;
  float per = 2 * (W + H);
  int bulbs = (int)(per / 28);
  for (int i = 0; i < bulbs; ++i) {
    float d = per * i / bulbs, x, y;
    if (d < W) { x = 13 + d; y = 13; }
    else if (d < W + H) { x = fw(c) - 13; y = 13 + (d - W); }
    else if (d < 2 * W + H) { x = fw(c) - 13 - (d - W - H); y = fh(c) - 13; }
    else { x = 13; y = fh(c) - 13 - (d - 2 * W - H); }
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
  std::snprintf(key, sizeof key, "frameboard%dx%d-%.3f%.3f%.3f", c.width(), c.height(), top.r, top.g, bottom.b);
  const Canvas& base = cached(key, c.width(), c.height(), [&](Canvas& k) {
    board(k, 10, 10, fw(k) - 10, fh(k) - 10, 30, top, bottom, 7);
    // Soft light from the middle of the board.
    k.fillSD(20, 20, fw(k) - 20, fh(k) - 20, [&](float x, float y) { return sdRoundRect(x, y, 20, 20, fw(k) - 20, fh(k) - 20, 22); },
             rgrad(fw(k) * 0.5f, fh(k) * 0.45f, std::min(fw(k), fh(k)) * 0.6f, Col{1, 0.8f, 1, 0.22f}, Col{1, 1, 1, 0}));
  });
  c.glowRoundRect(10, 10, fw(c) - 10, fh(c) - 10, 30, withAlpha(kGold, 0.25f + 0.35f * g), 6, true);
  c.over(base, 0, 0);
  marquee(c, t);
}


}  // namespace

namespace {

// Text-only pictures: captions and titles.
struct Caption {
  const char* name;
  const char* text;
  int style;  // 0 title gold, 1 white caption on buttons, 2 small white
};
const Caption kCaptions[] = {
    {"OkButtonText.png", "OK", 1},
    {"ClaimButtonText.png", "CLAIM", 1},
    {"ClaimButtonText1.png", "CLAIM", 1},
    {"Back_To_Game_Text.png", "BACK TO GAME", 1},
    {"Tack_Win_Text.png", "TAKE WIN", 1},
    {"TryAgainText.png", "TRY AGAIN", 1},
    {"AdsBtn_1.png", "WATCH VIDEO", 1},
    {"AdsBtn_3.png", "CONTINUE", 1},
    {"Lucky_Card_text.png", "LUCKY CARD", 0},
    {"PlayJokerText.png", "2 JOKERS|END THE GAME", 2},
    {"Speed_Up_Text.png", "SPEED UP", 0},
    {"BoostBox_Down_text.png", "Boosters multiply every win of your spins!", 2},
    {"NormalWinText.png", "WIN", 0},
    {"WInPopText_0.png", "CONGRATULATIONS!", 0},
    {"WInPopText_1.png", "BIG WIN", 0},
    {"WInPopText_2.png", "MEGA WIN", 0},
    {"WInPopText_3.png", "SUPER WIN", 0},
    {"FreeSpinPopTitle.png", "FREE SPINS", 0},
    {"LostPopupText.png", "YOU LOST!", 0},
    {"Level_UP_Penal_1.png", "DAILY BONUS", 0},
    {"Level_UP_Penal_2.png", "PLAY NOW", 0},
    {"Level_UP_Penal_3.png", "RATE US", 0},
    {"HelpBtnText_0.png", "HOW TO PLAY", 0},
    {"HelpBtnText_1.png", "PAYLINES", 0},
    {"HelpBtnText_2.png", "SYMBOLS", 0},
    {"HelpBtnText_3.png", "FREE SPINS", 0},
    {"HelpBtnText_4.png", "LUCKY CARD BONUS", 0},
};

void paintCaption(const Caption& cap, Canvas& c) {
  float w = fw(c), h = fh(c);
  if (cap.style == 0) {
    if (std::strcmp(cap.name, "WInPopText_1.png") == 0 || std::strcmp(cap.name, "WInPopText_2.png") == 0 ||
        std::strcmp(cap.name, "WInPopText_3.png") == 0) {
      Col band = cap.name[11] == '1' ? kRed : cap.name[11] == '2' ? kPurple : rgb(0, 110, 200);
      c.rays(w * 0.5f, h * 0.5f, w * 0.5f, 12, 0, withAlpha(kGoldLight, 0.5f), Col{1, 1, 1, 0});
      c.roundRect(20, h * 0.3f, w - 20, h * 0.78f, h * 0.2f, vgrad(h * 0.3f, h * 0.78f, lighten(band, 0.2f), darken(band, 0.5f)), 0.9f);
      c.roundRectStroke(20, h * 0.3f, w - 20, h * 0.78f, h * 0.2f, 4, goldPaint(h * 0.3f, h * 0.78f));
    }
    titleText(c, cap.text, w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f);
  } else if (cap.style == 1) {
    c.text(cap.text, w * 0.5f, h * 0.5f, w * 0.96f, h * 0.78f, vgrad(0, 1, kWhite, rgb(255, 240, 190)),
           rgb(0, 70, 20), std::max(2, (int)(h / 14)));
  } else if (const char* bar = std::strchr(cap.text, '|')) {  // two lines
    whiteText(c, std::string(cap.text, bar), w * 0.5f, h * 0.28f, w * 0.96f, h * 0.42f);
    whiteText(c, bar + 1, w * 0.5f, h * 0.72f, w * 0.96f, h * 0.42f);
  } else {
    whiteText(c, cap.text, w * 0.5f, h * 0.5f, w * 0.96f, h * 0.7f);
  }
}

void paintBackdrop(Canvas& c, Col centre, Col edge, int rayCount, Col rayCol) {
  float w = fw(c), h = fh(c);
  c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, rgrad(w * 0.5f, h * 0.45f, w * 0.65f, centre, edge));
  c.rays(w * 0.5f, h * 0.45f, w * 0.75f, rayCount, 0, rayCol, Col{1, 1, 1, 0});
  // Sparkles at fixed pseudo-random spots.
  unsigned s = 12345;
  for (int i = 0; i < 40; ++i) {
    s = s * 1103515245u + 12345u;
    float x = (s >> 8) % (unsigned)w;
    s = s * 1103515245u + 12345u;
    float y = (s >> 8) % (unsigned)h;
    s = s * 1103515245u + 12345u;
    float r = 3 + (s >> 8) % 8;
    sparkle(c, x, y, r, Col{1, 0.9f, 0.6f, 0.5f});
  }
  // Vignette.
  c.fillSD(0, 0, w, h, [](float, float) { return -1.f; },
           rgrad(w * 0.5f, h * 0.5f, w * 0.75f, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.55f}));
}

void lightRays(Canvas& c, int count, Col col, float rot = 0) {
  c.rays(fw(c) * 0.5f, fh(c) * 0.5f, std::min(fw(c), fh(c)) * 0.5f, count, rot, col, withAlpha(col, 0));
  c.glowCircle(fw(c) * 0.5f, fh(c) * 0.5f, std::min(fw(c), fh(c)) * 0.08f, withAlpha(col, 0.5f), std::min(fw(c), fh(c)) * 0.1f);
}

void starField(Canvas& c, int count, unsigned seed) {
  unsigned s = seed;
  float w = fw(c), h = fh(c);
  for (int i = 0; i < count; ++i) {
    s = s * 1103515245u + 12345u;
    float a = ((s >> 8) % 3600) / 3600.f * 2 * kPi;
    s = s * 1103515245u + 12345u;
    float d = (0.2f + ((s >> 8) % 1000) / 1250.f) * std::min(w, h) * 0.5f;
    s = s * 1103515245u + 12345u;
    float r = 6 + (s >> 8) % 14;
    sparkle(c, w * 0.5f + d * std::cos(a), h * 0.5f + d * std::sin(a), r, i % 2 ? kGoldLight : kWhite);
  }
}

// Coins in a heap (free coins chest, booster art).
void chest(Canvas& c, float t) {
  float w = fw(c), h = fh(c);
  float open = 0.5f + 0.5f * std::sin(t * 2 * kPi);
  c.glowCircle(w * 0.5f, h * 0.45f, h * 0.25f, withAlpha(kGoldLight, 0.35f + 0.3f * open), h * 0.06f);
  c.roundRect(w * 0.2f, h * 0.45f, w * 0.8f, h * 0.95f, 10, vgrad(h * 0.45f, h * 0.95f, rgb(160, 70, 20), rgb(70, 25, 5)));
  for (float x : {0.3f, 0.5f, 0.7f}) c.roundRect(w * x - 6, h * 0.45f, w * x + 6, h * 0.95f, 3, goldPaint(h * 0.45f, h * 0.95f));
  for (int i = 0; i < 9; ++i) coin(c, w * (0.28f + 0.055f * i), h * (0.42f - 0.05f * std::sin(i * 1.3f)), 18, 0.9f);
  coin(c, w * 0.42f, h * 0.3f, 20, std::cos(t * 2 * kPi));
  coin(c, w * 0.58f, h * 0.28f, 20, std::cos(t * 2 * kPi + 1.5f));
  c.roundRect(w * 0.18f, h * 0.2f - 10 * open, w * 0.82f, h * 0.36f - 10 * open, 12,
              vgrad(h * 0.2f, h * 0.36f, rgb(190, 90, 30), rgb(100, 40, 10)));
  c.roundRect(w * 0.46f, h * 0.42f, w * 0.54f, h * 0.58f, 4, goldPaint(h * 0.42f, h * 0.58f));
}

// Booster picture: multiplier with a rocket-like flame.
const char* kBoostText[5] = {"", "x2", "x3", "x5", "x10"};
const Col kBoostCol[5] = {Col{}, rgb(40, 160, 255), rgb(60, 200, 80), rgb(240, 140, 20), rgb(230, 30, 80)};

void helpPage(int page, int frame, int frames, Canvas& c) {
  float w = fw(c), h = fh(c);
  float t = frames > 1 ? float(frame - 1) / float(frames - 1) : 0.f;
  c.roundRect(0, 0, w, h, 24, vgrad(0, h, rgb(70, 14, 70), rgb(30, 4, 40)));
  c.roundRectStroke(3, 3, w - 3, h - 3, 22, 3, goldPaint(0, h));
  switch (page) {
    case 0: {
      titleText(c, "HOW TO PLAY", w * 0.5f, 44, w * 0.6f, 52);
      const char* lines[] = {"Pick your bet with  -  and  +", "Tap SPIN to spin the five reels",
                             "Match symbols from the left reel on a payline", "AUTO spins for you, TURBO spins faster",
                             "Level up with every spin for bigger bets"};
      for (int i = 0; i < 5; ++i) whiteText(c, lines[i], w * 0.5f, 110 + i * 52.f, w * 0.86f, 30);
      break;
    }
    case 1: {
      titleText(c, "9 PAYLINES", w * 0.5f, 40, w * 0.6f, 50);
      // A mini grid with one payline lit per frame group.
      float gx = w * 0.5f - 175, gy = 84;
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k)
          c.roundRect(gx + k * 70 + 4, gy + r * 70 + 4, gx + k * 70 + 66, gy + r * 70 + 66, 10,
                      vgrad(gy, gy + 210, rgb(250, 240, 255), rgb(200, 180, 220)));
      int line = 1 + (int)(t * 8.999f);
      static const int rows[10][5] = {{0}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {2, 1, 0, 1, 2},
                                      {0, 1, 2, 1, 0}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {2, 2, 1, 0, 0}, {0, 0, 1, 2, 2}};
      std::vector<Pt> pts;
      for (int k = 0; k < 5; ++k) pts.push_back({gx + k * 70 + 35, gy + (2 - rows[line][k]) * 70 + 35.f});
      c.glowPolyline(pts, 8, withAlpha(kGoldLight, 0.7f), 6);
      c.polyline(pts, 8, solid(kRed));
      for (const Pt& q : pts) c.circle(q.x, q.y, 8, solid(kRed));
      char buf[32];
      std::snprintf(buf, sizeof buf, "LINE %d", line);
      whiteText(c, buf, w * 0.5f, h - 30, 200, 34);
      break;
    }
    case 2: {
      titleText(c, "SYMBOLS", w * 0.5f, 38, w * 0.5f, 48);
      for (int id = 1; id <= 12; ++id) {
        const Canvas& s = cached("symbol" + std::to_string(id), 150, 142, [&](Canvas& b) { drawSymbol(id, b); });
        int col = (id - 1) % 6, row = (id - 1) / 6;
        float pulse = (id - 1) == (int)(t * 11.999f) ? 1.15f : 0.8f;
        c.drawImage(s, 80 + col * 120.f, 130 + row * 150.f, pulse * 0.75f, pulse * 0.75f);
      }
      whiteText(c, "WILD stands in for every symbol", w * 0.5f, h - 26, w * 0.8f, 28);
      break;
    }
    case 3: {
      titleText(c, "FREE SPINS", w * 0.5f, 44, w * 0.6f, 54);
      const Canvas& s = cached("symbol11", 150, 142, [&](Canvas& b) { drawSymbol(11, b); });
      for (int k = 0; k < 3; ++k) c.drawImage(s, w * 0.5f - 170 + k * 170.f, 160, 0.9f, 0.9f);
      whiteText(c, "3 reels: 5 free spins   4 reels: 10   5 reels: 20", w * 0.5f, 270, w * 0.9f, 30);
      whiteText(c, "Free spins cost no coins", w * 0.5f, 320, w * 0.8f, 30);
      break;
    }
    default: {
      titleText(c, "LUCKY CARD BONUS", w * 0.5f, 44, w * 0.7f, 54);
      const Canvas& s = cached("symbol10", 150, 142, [&](Canvas& b) { drawSymbol(10, b); });
      c.drawImage(s, 140, 180, 0.9f, 0.9f);
      for (int k = 0; k < 4; ++k) {
        float x = 330 + k * 100.f;
        bool up = k < frame;
        Canvas card(88, 114);
        if (up) cardFace(card, 0, 0, 88, 114, k == 3 ? 5 : k + 1); else cardBack(card, 0, 0, 88, 114);
        c.drawImage(card, x, 180, 1, 1);
      }
      whiteText(c, "3 BONUS reels open the card game: turn cards,", w * 0.5f, 280, w * 0.9f, 28);
      whiteText(c, "add their values, the second joker ends it", w * 0.5f, 320, w * 0.9f, 28);
      break;
    }
  }
}

}  // namespace

void paintFallback(const std::string& name, Canvas& c) {
  board(c, 1, 1, fw(c) - 1, fh(c) - 1, std::min(12.f, fh(c) * 0.2f), rgb(120, 30, 120), rgb(46, 6, 56), 3);
  std::string label = name.substr(0, name.rfind('.'));
  whiteText(c, label, fw(c) * 0.5f, fh(c) * 0.5f, fw(c) * 0.9f, std::min(24.f, fh(c) * 0.4f));
}

bool paintImage(const std::string& name, Canvas& c) {
  const float w = fw(c), h = fh(c);
  int a = 0, b = 0;

  // Reel symbols and paylines.
  if (match2(name, "PlayBoxImgaes_%d_%d.png", a, b)) {
    paintSymbolFrame(a, b, c);
    return true;
  }
  if (match2(name, "WhiteLineAnim_%d_%d.png", a, b)) {
    paintPayline(a, b, c);
    return true;
  }
  if (name == "WhiteLineAnim_0.png") {
    c.glowRoundRect(10, 10, w - 10, h - 10, 18, Col{1, 1, 1, 0.35f}, 6, true);
    c.roundRectStroke(8, 8, w - 8, h - 8, 18, 6, solid(kWhite));
    c.roundRectStroke(14, 14, w - 14, h - 14, 14, 2, solid(Col{1, 1, 1, 0.6f}));
    return true;
  }
  for (const Caption& cap : kCaptions)
    if (name == cap.name) {
      paintCaption(cap, c);
      return true;
    }

  // Cards.
  if (match1(name, "CardPlay_%d.png", a)) {
    if (a == 0) cardBack(c, 1, 1, w - 1, h - 1); else cardFace(c, 1, 1, w - 1, h - 1, a);
    return true;
  }
  if (match2(name, "Card_Swip_Animation_%d_%d.png", a, b)) {
    paintCardSwipe(a, b, c);
    return true;
  }
  if (match1(name, "Card_Swip_Animation_%d.png", a)) {
    paintCardSwipe(0, a, c);
    return true;
  }
  if (match1(name, "Left_Card_Animation_%d.png", a)) {
    float t = (a - 1) / 20.f;
    for (int k = 4; k >= 0; --k) cardBack(c, 20 + k * 4.f, 10 + k * 3.f, w - 30 + k * 4.f, h - 20 + k * 3.f);
    shine(c, t, 0.5f);
    return true;
  }
  if (name == "BigJokerImages.png" || name == "SmallJokerImages.png") {
    float s = name[0] == 'B' ? 1.f : 0.42f;
    c.rays(w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f, 10, 0, withAlpha(kGoldLight, 0.5f), Col{1, 1, 1, 0});
    Canvas card(88, 114);
    cardFace(card, 0, 0, 88, 114, 5);
    c.drawImage(card, w * 0.5f - 40 * s, h * 0.5f + 6 * s, 1.4f * s, 1.4f * s, 1.f, -12);
    cardFace(card, 0, 0, 88, 114, 7);
    c.drawImage(card, w * 0.5f + 40 * s, h * 0.5f + 6 * s, 1.4f * s, 1.4f * s, 1.f, 12);
    return true;
  }
  if (name == "CardSwipSpriteBackCircle.png") { lightRays(c, 16, kGoldLight); return true; }
  if (name == "CardSwipSpriteBackStar.png") { starField(c, 26, 77); return true; }

  // Buttons with captions.
  if (match1(name, "GreenButtonAnimation_%d.png", a)) {
    const Canvas& base = cached("greenbtn", c.width(), c.height(), [&](Canvas& k) { pill(k, 4, 4, k.width() - 4.f, k.height() - 6.f, kGreen, ""); });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 21.f, 0.55f);
    return true;
  }
  if (match1(name, "Spin_Round_Btn_%d.png", a)) {
    float cx = w * 0.5f, cy = h * 0.5f;
    if (a == 1) {  // gold ring; the state picture shows through from behind
      c.glowSD(cx - 74, cy - 74, cx + 74, cy + 74, [&](float x, float y) { return sdCircle(x, y, cx, cy + 3, 72); },
               Col{0, 0, 0, 0.5f}, 2, true);
      c.ring(cx, cy, 68, 12, goldPaint(0, h));
      c.ring(cx, cy, 62.5f, 1.5f, solid(rgb(120, 60, 0)));
      c.ring(cx, cy, 72, 1.5f, solid(withAlpha(kGoldLight, 0.8f)));
    } else if (a == 2) {  // glossy highlight on top
      c.ellipse(cx, cy - 30, 44, 22, vgrad(cy - 52, cy - 8, Col{1, 1, 1, 0.55f}, Col{1, 1, 1, 0.02f}));
    } else {
      Col base = a == 3 ? kGreen : a == 4 ? kRed : rgb(30, 110, 220);
      c.circle(cx, cy, 64, rgrad(cx - 18, cy - 24, 90, lighten(base, 0.45f), darken(base, 0.55f)));
      c.ring(cx, cy, 60, 3, solid(withAlpha(kWhite, 0.35f)));
      if (a == 3) whiteText(c, "SPIN", cx, cy + 2, 100, 38, darken(base, 0.7f));
      if (a == 4) whiteText(c, "STOP", cx, cy + 2, 100, 38, darken(base, 0.7f));
    }
    return true;
  }
  if (starts(name, "Play_Auto_Round") || starts(name, "Play_Booster_Round") || name == "PlayMaxBetBtn.png") {
    bool on = ends(name, "1.png");
    bool autoBtn = starts(name, "Play_Auto");
    bool maxBet = name == "PlayMaxBetBtn.png";
    Col base = maxBet ? rgb(220, 120, 0) : on ? kGreen : autoBtn ? kBlue : kPurple;
    pill(c, 4, 10, w - 4, h - 10, base, maxBet ? "MAX BET" : autoBtn ? "AUTO" : "TURBO", (h - 20) * 0.42f);
    if (on) c.glowRoundRect(6, 12, w - 6, h - 12, 28, withAlpha(kGoldLight, 0.35f), 4, true);
    return true;
  }
  if (name == "PlayInformationBtn.png" || name == "Spin_Information_Btn.png") {
    roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.45f, kBlue, "i", 0.9f);
    return true;
  }
  if (name == "PlayBackBtn.png" || name == "SettingBtn_0.png") {
    pill(c, 4, 6, w - 4, h - 6, kRed, "");
    c.polygon({{w * 0.22f, h * 0.5f}, {w * 0.5f, h * 0.25f}, {w * 0.5f, h * 0.4f}, {w * 0.78f, h * 0.4f},
               {w * 0.78f, h * 0.6f}, {w * 0.5f, h * 0.6f}, {w * 0.5f, h * 0.75f}},
              solid(kWhite));
    return true;
  }
  if (name == "SettingBtn.png") {
    roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f, kPurple, "");
    float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.26f;
    c.polygon(starPoints(cx, cy, r, r * 0.72f, 8, 0), solid(kWhite));
    c.circle(cx, cy, r * 0.35f, solid(kPurple));
    return true;
  }
  if (match1(name, "SettingBtn_%d.png", a)) {
    const char* labels[6] = {"", "BACK", "MORE", "SHARE", "CONTACT US", "RATE US"};
    Col cols[6] = {kRed, kRed, kBlue, kGreen, rgb(220, 120, 0), kMagenta};
    pill(c, 4, 6, w - 4, h - 6, cols[a], labels[a]);
    return true;
  }
  if (name == "BetpanleMinus.png" || name == "BetpanlePlush.png") {
    roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f, kRed, name == "BetpanleMinus.png" ? "-" : "+", 1.0f);
    return true;
  }
  if (name == "Popup_Close.png") {
    roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.45f, kRed, "");
    float r = std::min(w, h) * 0.17f;
    c.line({w * 0.5f - r, h * 0.5f - r}, {w * 0.5f + r, h * 0.5f + r}, 6, solid(kWhite));
    c.line({w * 0.5f + r, h * 0.5f - r}, {w * 0.5f - r, h * 0.5f + r}, 6, solid(kWhite));
    return true;
  }
  if (name == "BigSpin_Button.png") {
    roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kRed, "SPIN", 0.45f);
    return true;
  }
  if (match1(name, "DoubleCardSelectBtn_%d.png", a)) {
    bool colourBet = a == 1 || a == 4;
    Col base = a <= 3 ? rgb(40, 40, 50) : kRed;
    pill(c, 4, 6, w - 4, h - 6, base, "");
    if (colourBet) {
      whiteText(c, a == 1 ? "BLACK" : "RED", w * 0.4f, h * 0.5f, w * 0.5f, 30);
      whiteText(c, "x2", w * 0.8f, h * 0.5f, w * 0.22f, 30);
    } else {
      int suit = a <= 3 ? a - 1 : a - 2;
      suitShape(c, suit, w * 0.36f, h * 0.5f, 20, suit <= 2 ? solid(kWhite) : solid(rgb(255, 230, 230)));
      whiteText(c, "x3", w * 0.72f, h * 0.5f, w * 0.34f, 26);
    }
    return true;
  }
  if (match1(name, "Double_Up_BtnAnimation_%d.png", a)) {
    float g = a == 2 ? 1.f : a == 3 ? 0.5f : 0.f;
    c.glowRoundRect(12, 14, w - 12, h - 14, 40, withAlpha(kGoldLight, 0.2f + 0.4f * g), 6);
    pill(c, 10, 14, w - 10, h - 14, rgb(230, 130, 0), "DOUBLE UP", 40);
    shine(c, (a - 1) / 2.f, 0.4f);
    return true;
  }
  if (match2(name, "LevelBtn_Animation_%d_%d.png", a, b)) {
    if (a == 2) roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kGreen, "PLAY", 0.4f);
    else roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kMagenta, "RATE", 0.4f);
    return true;
  }
  if (match1(name, "RateUsThumb_%d.png", a)) {
    roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kMagenta, "");
    for (int k = 0; k < 5; ++k) star(c, w * (0.22f + 0.14f * k), h * 0.38f, w * 0.07f, goldPaint(h * 0.3f, h * 0.46f));
    whiteText(c, "RATE US", w * 0.5f, h * 0.62f, w * 0.7f, h * 0.18f);
    return true;
  }
  if (name == "SettingBtnOn.png" || name == "SettingBtnOff.png" || name == "ButtonBackPart.png") {
    if (name == "ButtonBackPart.png") {
      c.roundRect(2, 4, w - 2, h - 4, (h - 8) * 0.5f, vgrad(4, h - 4, rgb(20, 0, 20), rgb(80, 30, 80)));
      c.roundRectStroke(2, 4, w - 2, h - 4, (h - 8) * 0.5f, 3, goldPaint(0, h));
    } else {
      bool on = name == "SettingBtnOn.png";
      c.roundRect(6, 9, w - 6, h - 9, (h - 18) * 0.5f, solid(on ? withAlpha(kGreen, 0.85f) : Col{0.4f, 0.4f, 0.45f, 0.85f}));
      float kx = on ? w - h * 0.5f - 4 : h * 0.5f + 4;
      c.circle(kx, h * 0.5f, h * 0.36f, vgrad(h * 0.14f, h * 0.86f, kWhite, rgb(190, 190, 200)));
      whiteText(c, on ? "ON" : "OFF", on ? w * 0.36f : w * 0.64f, h * 0.5f, w * 0.36f, h * 0.36f, rgb(20, 20, 20));
    }
    return true;
  }
  if (name == "CalenderBtn.png") {
    c.roundRect(2, 4, w - 2, h - 2, 6, solid(kWhite));
    c.roundRect(2, 4, w - 2, h * 0.35f, 6, solid(kRed));
    return true;
  }
  if (name == "StarBtn.png") { star(c, w * 0.5f, h * 0.53f, w * 0.48f, goldPaint(0, h)); return true; }
  if (name == "Spin_Next_Btn.png") {
    c.polygon({{4, 6}, {w * 0.45f, h * 0.5f}, {4, h - 6}}, goldPaint(0, h));
    c.polygon({{w * 0.45f, 6}, {w - 4, h * 0.5f}, {w * 0.45f, h - 6}}, goldPaint(0, h));
    return true;
  }

  // Symbol-like icons.
  if (name == "CoinIcon.png" || name == "RedBtnCoin.png" || name == "SP_Coin.png") {
    coin(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f);
    return true;
  }
  if (match1(name, "Doller_Animation_%d.png", a)) {
    coin(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, std::cos((a - 1) / 18.f * 2 * kPi));
    return true;
  }
  if (match1(name, "Gems_Animation_%d.png", a)) {
    const Canvas& base = cached("gem", c.width(), c.height(), [&](Canvas& k) { gem(k, w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, rgb(60, 220, 120)); });
    pulseShine(c, base, a, 19, 0.06f);
    return true;
  }
  if (match1(name, "Progress_Star_Animation_%d.png", a)) {
    float t = (a - 1) / 11.f;
    star(c, w * 0.5f, h * 0.53f, std::min(w, h) * 0.48f, goldPaint(0, h), 8 * std::sin(t * 2 * kPi));
    shine(c, t, 0.5f);
    return true;
  }
  if (match1(name, "Spark_Particle_%d.png", a)) {
    float t = (a - 1) / 9.f;
    float r = std::min(w, h) * 0.5f * (0.3f + 0.7f * std::sin(t * kPi));
    sparkle(c, w * 0.5f, h * 0.5f, std::max(4.f, r), Col{1, 0.95f, 0.7f, 1.f - 0.5f * t});
    return true;
  }
  if (name == "LineStarAnimation_1.png" || name == "LineStarAnimation_2.png") {
    bool second = name == "LineStarAnimation_2.png";
    c.polygon({{w * 0.5f - 5, h * 0.3f}, {w * 0.5f + 5, h * 0.3f}, {w * 0.5f, h}}, vgrad(h * 0.3f, h, withAlpha(kGoldLight, 0.8f), Col{1, 1, 1, 0}));
    sparkle(c, w * 0.5f, h * 0.28f, second ? 16 : 12, second ? kWhite : kGoldLight);
    return true;
  }
  if (match1(name, "PlayUseBoosterImages_%d.png", a)) {
    pill(c, 2, 2, w - 2, h - 2, kBoostCol[a], kBoostText[a], h * 0.55f);
    return true;
  }
  if (match1(name, "BoostBox_%d.png", a)) {
    board(c, 2, 2, w - 2, h - 2, 18, lighten(kBoostCol[a], 0.1f), darken(kBoostCol[a], 0.6f), 5);
    c.rays(w * 0.5f, h * 0.35f, w * 0.45f, 10, 0, Col{1, 1, 1, 0.3f}, Col{1, 1, 1, 0});
    titleText(c, kBoostText[a], w * 0.5f, h * 0.33f, w * 0.8f, 70);
    whiteText(c, "BOOSTER", w * 0.5f, h * 0.55f, w * 0.7f, 20);
    c.roundRect(20, h - 98, w - 20, h - 54, 12, solid(Col{0, 0, 0, 0.4f}));
    return true;
  }
  if (match1(name, "Booster_Use_Btn_Animation_%d.png", a) || match1(name, "Booster_Cancle_Btn_Animation_%d.png", a)) {
    bool use = starts(name, "Booster_Use");
    const Canvas& base = cached(use ? "useBtn" : "cancelBtn", c.width(), c.height(), [&](Canvas& k) {
      pill(k, 22, k.height() - 50.f, k.width() - 22.f, k.height() - 8.f, use ? kGreen : kRed, use ? "USE" : "CANCEL");
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 15.f, 0.5f);
    return true;
  }
  if (name == "CornerPanleWithArrow.png") {
    c.glowRoundRect(8, 8, w - 8, h - 8, 20, withAlpha(kGoldLight, 0.5f), 5, true);
    c.roundRectStroke(6, 6, w - 6, h - 6, 20, 6, goldPaint(0, h));
    c.polygon({{w * 0.5f - 16, 0}, {w * 0.5f + 16, 0}, {w * 0.5f, 22}}, goldPaint(0, 22));
    return true;
  }
  if (match1(name, "PlayBoosterBtn_%d.png", a)) {
    const Canvas& base = cached("boostbtn", c.width(), c.height(), [&](Canvas& k) { pill(k, 4, 6, k.width() - 4.f, k.height() - 6.f, rgb(230, 120, 0), "BOOSTER"); });
    pulseShine(c, base, a, 29, 0.03f);
    return true;
  }
  if (match1(name, "Spin_Button_Animation_%d.png", a)) {
    const Canvas& base = cached("minispinbtn", c.width(), c.height(), [&](Canvas& k) { roundButton(k, w * 0.5f, h * 0.5f, w * 0.45f, kRed, "SPIN", 0.42f); });
    pulseShine(c, base, a, 20, 0.04f);
    return true;
  }
  if (match1(name, "Mission_Btn_Animation_%d.png", a)) {
    const Canvas& base = cached("missionbtn", c.width(), c.height(), [&](Canvas& k) {
      roundButton(k, w * 0.5f, h * 0.44f, h * 0.4f, kPurple, "");
      // A scroll with a tick.
      k.roundRect(w * 0.36f, h * 0.24f, w * 0.64f, h * 0.62f, 6, vgrad(0, h, rgb(255, 245, 220), rgb(230, 210, 170)));
      k.polyline({{w * 0.42f, h * 0.44f}, {w * 0.48f, h * 0.52f}, {w * 0.59f, h * 0.34f}}, 5, solid(kGreen));
      k.text("MISSIONS", w * 0.5f, h * 0.88f, w * 0.9f, 24, titleFill(), kOutline, 2);
    });
    pulseShine(c, base, a, 38, 0.03f);
    return true;
  }
  if (match1(name, "MissionRedBtnAnimation_%d.png", a)) {
    const Canvas& base = cached("redplate", c.width(), c.height(), [&](Canvas& k) { pill(k, 2, 2, k.width() - 2.f, k.height() - 2.f, kRed, ""); });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 16.f, 0.5f);
    return true;
  }
  if (name == "FinishedSprite.png") {
    c.roundRect(4, 4, w - 4, h - 4, 14, solid(withAlpha(kGreenDark, 0.9f)));
    c.roundRectStroke(4, 4, w - 4, h - 4, 14, 4, goldPaint(0, h));
    whiteText(c, "DONE", w * 0.58f, h * 0.5f, w * 0.6f, h * 0.5f);
    c.polyline({{14, h * 0.5f}, {24, h * 0.66f}, {40, h * 0.3f}}, 6, solid(kGoldLight));
    return true;
  }
  if (name == "MissonCirle.png") {
    c.circle(w * 0.5f, h * 0.5f, w * 0.46f, vgrad(0, h, rgb(255, 80, 80), rgb(170, 0, 10)));
    c.ring(w * 0.5f, h * 0.5f, w * 0.43f, 2.5f, solid(kWhite));
    return true;
  }
  if (name == "MissonLevelOff.png" || name == "MissonLevelOn.png") {
    bool on = name == "MissonLevelOn.png";
    if (!on) c.circle(w * 0.5f, h * 0.5f, w * 0.46f, solid(rgb(40, 10, 40)));
    else c.circle(w * 0.5f, h * 0.5f, w * 0.4f, vgrad(0, h, rgb(120, 255, 120), rgb(0, 140, 40)));
    if (!on) c.ring(w * 0.5f, h * 0.5f, w * 0.43f, 4, goldPaint(0, h));
    star(c, w * 0.5f, h * 0.53f, w * 0.2f, solid(on ? Col{1, 1, 1, 0.8f} : Col{1, 1, 1, 0.2f}));
    return true;
  }
  if (name == "Help_penal_Dot1.png") { c.circle(w * 0.5f, h * 0.5f, w * 0.42f, goldPaint(0, h)); return true; }
  if (name == "PlayNumberPanle.png") {
    c.circle(w * 0.5f, h * 0.5f, w * 0.47f, goldPaint(0, h));
    c.circle(w * 0.5f, h * 0.5f, w * 0.38f, solid(rgb(30, 0, 30)));
    return true;
  }

  // Bars, plates and panels.
  if (name == "MainPenal.png" || name == "PlayDownPanle.png") {
    bool top = name == "MainPenal.png";
    c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, vgrad(0, h, rgb(110, 10, 40), rgb(40, 0, 20)));
    c.roundRect(0, top ? h - 6 : 0, w, top ? h : 6, 0, goldPaint(0, 6));
    c.roundRect(0, top ? 0 : 8, w, top ? h * 0.4f : h * 0.4f, 0, vgrad(0, h * 0.4f, Col{1, 1, 1, 0.15f}, Col{1, 1, 1, 0}));
    return true;
  }
  if (name == "MainPenalSingleLine.png") {
    c.roundRect(1, 2, w - 1, h - 2, 2, vgrad(0, h, Col{1, 0.85f, 0.4f, 0}, kGold));
    c.roundRect(1, h * 0.5f, w - 1, h - 2, 2, vgrad(h * 0.5f, h, kGold, Col{1, 0.85f, 0.4f, 0}));
    return true;
  }
  if (name == "Progress_BackSprite.png" || name == "Spin_Progress_Back_Penal.png" || name == "Progress_bar_back.png") {
    c.roundRect(1, 1, w - 1, h - 1, (h - 2) * 0.5f, goldPaint(0, h));
    c.roundRect(4, 4, w - 4, h - 4, (h - 8) * 0.5f, vgrad(0, h, rgb(20, 0, 10), rgb(70, 20, 40)));
    return true;
  }
  if (name == "Progress_UpSprite.png" || name == "Spin_Progress_Front_Panle.png" || name == "Progress_bar_Front.png") {
    Col base = name == "Progress_UpSprite.png" ? rgb(60, 200, 255) : kGreen;
    c.roundRect(1, 1, w - 1, h - 1, (h - 2) * 0.5f, vgrad(0, h, lighten(base, 0.4f), darken(base, 0.4f)));
    c.roundRect(6, 3, w - 6, h * 0.45f, h * 0.2f, solid(Col{1, 1, 1, 0.35f}));
    return true;
  }
  if (name == "GemsPanle.png" || name == "DollerPenal.png" || name == "Win_Prize_Penal.png" ||
      name == "LuckyCardTotalPanl.png" || name == "NormalWinPenal.png" || name == "WinPppTextPanle.png" ||
      name == "BetpanleBack.png") {
    c.roundRect(2, 2, w - 2, h - 2, (h - 4) * 0.5f, goldPaint(0, h));
    c.roundRect(5, 5, w - 5, h - 5, (h - 10) * 0.5f, vgrad(0, h, rgb(50, 0, 30), rgb(110, 20, 60)));
    if (name == "Win_Prize_Penal.png") whiteText(c, "WIN", 34, h * 0.5f, 50, 20);
    return true;
  }
  if (match1(name, "DoubleTotalPenal_%d.png", a) || match1(name, "DoubleGemsPenal_%d.png", a)) {
    bool total = starts(name, "DoubleTotal");
    const Canvas& base = cached(total ? "dtotal" : "dgems", c.width(), c.height(), [&](Canvas& k) {
      k.roundRect(2, 2, k.width() - 2.f, k.height() - 2.f, 30, goldPaint(0, h));
      k.roundRect(6, 6, k.width() - 6.f, k.height() - 6.f, 26, vgrad(0, h, total ? rgb(120, 20, 40) : rgb(20, 90, 60), rgb(30, 0, 20)));
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / (total ? 27.f : 24.f), 0.45f);
    return true;
  }
  if (name == "PlayDownPanle.png") return false;
  if (name == "CenterPanleBack.png") {
    float left = (w - 801) * 0.5f, top = (h - 450) * 0.5f;
    c.roundRect(left - 12, top - 12, w - left + 12, h - top + 12, 22, vgrad(0, h, rgb(60, 0, 40), rgb(20, 0, 16)));
    for (int i = 0; i < 5; ++i)
      c.roundRect(left + i * 160 + 4, top + 2, left + i * 160 + 158, h - top - 2, 10,
                  vgrad(top, h - top, rgb(255, 246, 232), rgb(222, 200, 190)));
    return true;
  }
  if (name == "CenterPanleUp.png") {
    // A gold rim hugging the 801 x 450 reel window; the margins stay clear for
    // the bars above and below the machine.
    float left = (w - 801) * 0.5f, top = (h - 450) * 0.5f;
    c.glowRoundRect(left - 14, top - 14, w - left + 14, h - top + 14, 24, Col{0, 0, 0, 0.35f}, 5, true);
    c.fillSD(left - 16, top - 16, w - left + 16, h - top + 16, [&](float x, float y) {
      float outer = sdRoundRect(x, y, left - 14, top - 14, w - left + 14, h - top + 14, 24);
      float inner = sdRoundRect(x, y, left, top, w - left, h - top, 12);
      return std::max(outer, -inner);
    }, goldPaint(top - 14, h - top + 14));
    c.roundRectStroke(left - 7, top - 7, w - left + 7, h - top + 7, 18, 1.5f, solid(withAlpha(kGoldLight, 0.8f)));
    c.roundRectStroke(left, top, w - left, h - top, 12, 3, solid(rgb(120, 60, 0)));
    // Shadow at the top and bottom of the window so symbols roll in and out.
    c.roundRect(left, top, w - left, top + 40, 12, vgrad(top, top + 40, Col{0, 0, 0, 0.45f}, Col{0, 0, 0, 0}));
    c.roundRect(left, h - top - 40, w - left, h - top, 12, vgrad(h - top - 40, h - top, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.45f}));
    for (int i = 1; i < 5; ++i) c.roundRect(left + i * 160 - 1, top, left + i * 160 + 1, h - top, 1, solid(withAlpha(kGoldDark, 0.8f)));
    return true;
  }
  if (match1(name, "Level_Spin_Fornt_panle_%d.png", a)) {
    const Canvas& base = cached("minifront", c.width(), c.height(), [&](Canvas& k) {
      float W = k.width(), H = k.height();
      k.fillSD(0, 0, W, H, [&](float x, float y) {
        return std::max(sdRoundRect(x, y, 0, 0, W, H, 14), -sdRoundRect(x, y, 8, 8, W - 8, H - 8, 8));
      }, goldPaint(0, H));
      for (int i = 1; i < 3; ++i) k.roundRect(6 + i * 57.f, 8, 8 + i * 57.f, H - 8, 1, solid(kGoldDark));
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 18.f, 0.6f);
    return true;
  }
  if (name == "Level_Spin_Back1_panle.png") {
    c.roundRect(0, 0, w, h, 8, vgrad(0, h, rgb(230, 230, 235), rgb(255, 255, 255)));
    c.roundRect(0, 0, w, 14, 8, vgrad(0, 14, Col{0, 0, 0, 0.4f}, Col{0, 0, 0, 0}));
    c.roundRect(0, h - 14, w, h, 8, vgrad(h - 14, h, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.4f}));
    return true;
  }
  if (name == "Level_Spin_Back_panle.png") {
    board(c, 2, 2, w - 2, h - 2, 26, rgb(130, 20, 60), rgb(50, 0, 30), 5);
    return true;
  }
  if (match1(name, "Spin_Number_%d.png", a)) {
    char d[4];
    std::snprintf(d, sizeof d, "%d", a);
    c.text(d, w * 0.5f, h * 0.5f, w * 0.9f, h * 0.92f, a == 7 ? vgrad(0, 1, rgb(255, 80, 60), rgb(160, 0, 10)) : vgrad(0, 1, rgb(60, 20, 60), rgb(20, 0, 20)),
           Col{0, 0, 0, 0}, 0, false);
    return true;
  }
  if (name == "Spine_Pay_Table.png") {
    popupBoard(c);
    titleText(c, "MINI SPIN PAYS", w * 0.5f, 56, w * 0.6f, 54);
    const char* rows[] = {"0 0 0   =   5,000,000", "7 7 7   =   7,777,000", "Three alike   =   digit x 1,111,000",
                          "Any other   =   the number x 1,000"};
    for (int i = 0; i < 4; ++i) whiteText(c, rows[i], w * 0.5f, 140 + i * 66.f, w * 0.8f, 36);
    return true;
  }

  // Large popups.
  if (name == "AdsPopup.png" || name == "Plane_Back_Panle.png" || name == "Misson_Back_Panle.png" ||
      name == "FreeCoinPenal.png" || name == "Daily_Bonus_Popup.png" || name == "OutOffCoinPenal.png" ||
      name == "Boost_Panle.png" || name == "BounusSereenPenal.png" || name == "BounusWinSereenPenal.png" ||
      name == "LostPopup.png") {
    popupBoard(c);
    if (name == "Misson_Back_Panle.png") titleText(c, "MISSIONS", w * 0.5f, 40, 320, 50);
    if (name == "Boost_Panle.png") titleText(c, "BOOSTERS", w * 0.5f, 40, 320, 50);
    if (name == "FreeCoinPenal.png") titleText(c, "FREE COINS", w * 0.5f, 40, 320, 50);
    if (name == "OutOffCoinPenal.png") titleText(c, "OUT OF COINS", w * 0.5f, 60, 420, 60);
    if (name == "AdsPopup.png") titleText(c, "NOTICE", w * 0.5f, 36, 260, 44);
    return true;
  }
  if (match1(name, "Help_Popup_Animation_Penal_%d.png", a)) {
    glowingFrameBoard(c, a == 1 ? 0.f : 0.5f, rgb(110, 24, 110), rgb(40, 4, 50));
    return true;
  }
  if (name == "HelpBackPenal1.png" || name == "MissonBackPenal.png") {
    c.roundRect(2, 2, w - 2, h - 2, 20, solid(Col{0.08f, 0, 0.08f, 0.75f}));
    c.roundRectStroke(2, 2, w - 2, h - 2, 20, 3, solid(withAlpha(kGold, 0.7f)));
    return true;
  }
  if (name == "Quest_Panle.png") {
    board(c, 4, 4, w - 4, h - 4, 20, rgb(120, 40, 120), rgb(60, 10, 70), 4);
    return true;
  }
  if (match2(name, "HelpScreenAnimation_%d_%d.png", a, b)) {
    const int frames[5] = {1, 21, 24, 1, 5};
    helpPage(a, b, frames[std::clamp(a, 0, 4)], c);
    return true;
  }
  if (name == "SettingPenal.png") {
    board(c, 118, 120, w - 118, h - 110, 36, rgb(120, 30, 120), rgb(46, 6, 56), 8);
    const char* rows[3] = {"MUSIC", "SOUND", "NOTIFICATIONS"};
    const float ys[3] = {495, 415, 325};
    for (int i = 0; i < 3; ++i) {
      c.roundRect(260, h - ys[i] - 32, 960, h - ys[i] + 32, 18, solid(Col{0, 0, 0, 0.25f}));
      c.text(rows[i], 480, h - ys[i], 400, 40, titleFill(), kOutline, 2);
    }
    return true;
  }
  if (name == "SettingPenalUp.png") {
    pill(c, 4, 6, w - 4, h - 6, kRed, "");
    titleText(c, "SETTINGS", w * 0.5f, h * 0.5f, w * 0.8f, h * 0.6f);
    return true;
  }
  if (name == "SettingPenalUp1.png") {
    c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, rgrad(w * 0.5f, h * 0.5f, w * 0.7f, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.6f}));
    return true;
  }

  // Backdrops.
  if (name == "SP_Bg.png") { paintBackdrop(c, rgb(170, 30, 90), rgb(30, 0, 40), 18, Col{1, 0.7f, 0.3f, 0.12f}); return true; }
  if (name == "Spin_BackGround.png") { paintBackdrop(c, rgb(150, 20, 30), rgb(30, 0, 10), 24, Col{1, 0.8f, 0.3f, 0.1f}); return true; }
  if (name == "DoublePenalBaground.png") { paintBackdrop(c, rgb(20, 120, 70), rgb(0, 30, 20), 16, Col{1, 0.9f, 0.5f, 0.08f}); return true; }
  if (name == "DoublePenalDownPenal.png") {
    board(c, 10, h - 390, w - 10, h - 10, 40, rgb(30, 90, 60), rgb(10, 40, 25), 8);
    return true;
  }
  if (name == "DoublePenalUpPenal.png") {
    c.roundRect(10, 10, w - 10, 120, 30, vgrad(10, 120, rgb(110, 10, 40), rgb(50, 0, 20)));
    c.roundRectStroke(10, 10, w - 10, 120, 30, 5, goldPaint(10, 120));
    titleText(c, "DOUBLE UP", w * 0.5f, 66, 360, 60);
    return true;
  }
  if (name == "Ad_Size.png") {
    c.roundRect(0, 0, w, h, 0, vgrad(0, h, rgb(60, 60, 70), rgb(30, 30, 36)));
    whiteText(c, "ADVERTISEMENT", w * 0.5f, h * 0.5f, w * 0.6f, 30, rgb(0, 0, 0));
    return true;
  }
  if (name == "AdsLine.png") { c.roundRect(0, 1, w, h - 1, 2, lgrad(0, 0, w, 0, Col{1, 0.8f, 0.3f, 0}, kGold)); c.roundRect(w * 0.5f, 1, w, h - 1, 2, lgrad(w * 0.5f, 0, w, 0, kGold, Col{1, 0.8f, 0.3f, 0})); return true; }

  // Splash.
  if (name == "SP_Star.png") {
    c.rays(w * 0.5f, h * 0.5f, h * 0.5f, 10, 0, withAlpha(kGoldLight, 0.6f), Col{1, 1, 1, 0});
    star(c, w * 0.5f, h * 0.55f, h * 0.4f, goldPaint(0, h));
    sparkle(c, w * 0.2f, h * 0.3f, 18, kWhite);
    sparkle(c, w * 0.82f, h * 0.4f, 14, kWhite);
    return true;
  }
  if (name == "SP_LightRoundAnimation.png" || name == "Level_Round_Animation.png" || name == "Icon_Round_Animation.png" ||
      name == "FreeCoinIconBackLight.png") {
    c.ring(w * 0.5f, h * 0.5f, w * 0.4f, 10, solid(withAlpha(kGoldLight, 0.35f)));
    lightRays(c, 14, Col{1, 0.85f, 0.4f, 0.55f});
    return true;
  }
  if (match1(name, "SP_Title_Animation_%d.png", a)) {
    const Canvas& base = cached("title", c.width(), c.height(), [&](Canvas& k) {
      k.roundRect(40, 40, k.width() - 40.f, k.height() - 30.f, 40, vgrad(40, h - 30, rgb(160, 10, 50), rgb(70, 0, 40)), 0.9f);
      k.roundRectStroke(40, 40, k.width() - 40.f, k.height() - 30.f, 40, 6, goldPaint(40, h - 30));
      titleText(k, "MARIGOLD", w * 0.5f, 88, w * 0.74f, 74);
      k.text("REELS", w * 0.5f, 146, w * 0.4f, 44, solid(kWhite), kOutline, 3);
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 3.f, 0.6f);
    return true;
  }
  if (match1(name, "Loading_%d.png", a)) {
    whiteText(c, "LOADING", w * 0.38f, h * 0.5f, w * 0.6f, h * 0.6f);
    for (int k = 0; k < 3; ++k) c.circle(w * 0.75f + k * 16.f, h * 0.62f, 5, solid(k < a ? kGoldLight : Col{1, 1, 1, 0.25f}));
    return true;
  }

  // Home screen.
  if (name == "FreeCoinIcon.png") {
    chest(c, 0.2f);
    return true;
  }
  if (name == "FreeCoinIconUppenal.png" || name == "FreeCoinIconUppenal1.png") {
    bool offered = name == "FreeCoinIconUppenal1.png";
    float y = h * 0.5f;
    c.roundRect(8, y - 18, w - 8, y + 18, 18, solid(offered ? withAlpha(kGreen, 0.92f) : Col{0.1f, 0, 0.1f, 0.8f}));
    c.roundRectStroke(8, y - 18, w - 8, y + 18, 18, 3, goldPaint(y - 18, y + 18));
    if (offered) whiteText(c, "FREE!", w * 0.5f, y, w * 0.7f, 24, kGreenDark);
    return true;
  }
  if (match1(name, "Coin_Box_Animation_%d.png", a)) { chest(c, (a - 1) / 3.f); return true; }
  if (match1(name, "Back_Panle_Animation_%d.png", a)) {
    const Canvas& base = cached("homepanel2", c.width(), c.height(), [&](Canvas& k) {
      board(k, 6, 6, k.width() - 6.f, k.height() - 6.f, 34, rgb(170, 30, 60), rgb(60, 0, 30), 7);
      k.rays(w * 0.5f, h * 0.5f, w * 0.45f, 12, 0, Col{1, 0.9f, 0.5f, 0.18f}, Col{1, 1, 1, 0});
      const Canvas& s7 = cached("symbol5bare", 150, 142, [&](Canvas& b) { drawSymbol(5, b, false); });
      k.drawImage(s7, w * 0.5f - 110, h * 0.3f, 0.6f, 0.6f, 0.9f, -15);
      const Canvas& s9 = cached("symbol9bare", 150, 142, [&](Canvas& b) { drawSymbol(9, b, false); });
      k.drawImage(s9, w * 0.5f + 110, h * 0.3f, 0.6f, 0.6f, 0.9f, 15);
    });
    c.blit(base, 0, 0);
    marquee(c, (a - 1) / 41.f);
    return true;
  }
  if (match1(name, "RateUsPenal_%d.png", a)) {
    const Canvas& base = cached("ratepanel", c.width(), c.height(), [&](Canvas& k) {
      board(k, 6, 6, k.width() - 6.f, k.height() - 6.f, 30, rgb(90, 30, 150), rgb(30, 0, 60), 7);
      k.rays(w * 0.5f, h * 0.45f, w * 0.45f, 12, 8, Col{1, 0.85f, 1, 0.16f}, Col{1, 1, 1, 0});
      for (int i = 0; i < 6; ++i)
        sparkle(k, w * (0.18f + 0.13f * i), h * (i % 2 ? 0.82f : 0.14f), 7, Col{1, 0.95f, 0.7f, 0.8f});
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 41.f, 0.35f);
    return true;
  }
  if (name == "BigSpin_Wheel.png") {
    float cx = w * 0.5f, cy = h * 0.5f, r = w * 0.48f;
    const Col segCols[4] = {kRed, kPurple, rgb(230, 140, 0), rgb(20, 130, 90)};
    const char* prizes[16] = {"15K", "80K", "110K", "40K", "90K", "220K", "10K", "200K",
                              "60K", "210K", "50K", "230K", "5K", "20K", "100K", "250K"};
    c.circle(cx, cy, r, goldPaint(0, h));
    for (int s = 0; s < 16; ++s) {
      float a0 = (s * 22.5f - 90.f) * kPi / 180.f, a1 = ((s + 1) * 22.5f - 90.f) * kPi / 180.f;
      std::vector<Pt> seg = {{cx, cy}};
      for (int k = 0; k <= 8; ++k) {
        float aa = a0 + (a1 - a0) * k / 8.f;
        seg.push_back({cx + (r - 8) * std::cos(aa), cy + (r - 8) * std::sin(aa)});
      }
      c.polygon(seg, rgrad(cx, cy, r, lighten(segCols[s % 4], 0.3f), darken(segCols[s % 4], 0.3f)));
    }
    // Prize labels along each segment's middle.
    for (int s = 0; s < 16; ++s) {
      Canvas lab(120, 30);
      whiteText(lab, prizes[s], 60, 15, 110, 24);
      float am = (s * 22.5f + 11.25f);
      float ar = (am - 90.f) * kPi / 180.f;
      c.drawImage(lab, cx + r * 0.66f * std::cos(ar), cy + r * 0.66f * std::sin(ar), 1, 1, 1, am + 90.f);
    }
    c.circle(cx, cy, r * 0.18f, goldPaint(cy - r * 0.18f, cy + r * 0.18f));
    return true;
  }
  if (name == "Big_Spin_Back_Part.png") {
    float cx = w * 0.5f, cy = h * 0.5f;
    c.glowCircle(cx, cy, w * 0.46f, Col{0, 0, 0, 0.5f}, 8);
    c.circle(cx, cy, w * 0.48f, vgrad(0, h, rgb(170, 20, 50), rgb(60, 0, 20)));
    c.ring(cx, cy, w * 0.455f, 8, goldPaint(0, h));
    for (int k = 0; k < 24; ++k) {
      float aa = k * 15.f * kPi / 180.f;
      float bx = cx + w * 0.465f * std::cos(aa), by = cy + w * 0.465f * std::sin(aa);
      c.circle(bx, by, 6, solid(k % 2 ? kGoldLight : kWhite));
    }
    return true;
  }
  if (name == "BigSpinHihlight.png") {
    c.ellipse(w * 0.5f, h * 0.3f, w * 0.32f, h * 0.16f, vgrad(h * 0.14f, h * 0.46f, Col{1, 1, 1, 0.35f}, Col{1, 1, 1, 0}));
    c.ring(w * 0.5f, h * 0.5f, w * 0.47f, 3, solid(Col{1, 1, 1, 0.35f}));
    return true;
  }
  if (name == "BigSpinArrow.png") {
    float cx = w * 0.5f;
    c.polygon({{cx - 26, 2}, {cx + 26, 2}, {cx, 64}}, goldPaint(0, 64));
    c.polygon({{cx - 16, 8}, {cx + 16, 8}, {cx, 50}}, vgrad(0, 50, rgb(255, 80, 80), rgb(160, 0, 10)));
    return true;
  }
  if (match1(name, "BigSpinLigthAnimation_%d.png", a)) {
    if (a == 3) c.glowCircle(w * 0.5f, h * 0.5f, w * 0.3f, Col{1, 0.8f, 0.3f, 0.15f}, w * 0.08f);
    else lightRays(c, a == 1 ? 12 : 18, a == 1 ? Col{1, 0.85f, 0.4f, 0.5f} : Col{1, 0.5f, 0.8f, 0.35f}, a == 1 ? 0 : 7);
    return true;
  }
  if (match1(name, "BigSpinTitleAnimation_%d.png", a)) {
    const Canvas& base = cached("wheeltitle", c.width(), c.height(), [&](Canvas& k) {
      pill(k, 60, 16, k.width() - 60.f, k.height() - 16.f, kRed, "");
    });
    c.blit(base, 0, 0);
    if (a > 0) {
      titleText(c, "SPIN THE WHEEL!", w * 0.5f, h * 0.5f, w * 0.7f, h * 0.5f);
      shine(c, (a - 1) / 21.f, 0.5f);
    }
    return true;
  }
  if (match1(name, "DailyBonusAnimation_%d.png", a)) {
    const Canvas& base = cached("dailytitle", c.width(), c.height(), [&](Canvas& k) {
      k.rays(w * 0.5f, h * 0.5f, w * 0.5f, 12, 0, withAlpha(kGoldLight, 0.35f), Col{1, 1, 1, 0});
      titleText(k, "DAILY BONUS", w * 0.5f, h * 0.5f, w * 0.9f, h * 0.72f);
    });
    pulseShine(c, base, a, 20, 0.04f);
    return true;
  }

  // Level-up, win, award popups.
  if (match1(name, "LevelUpPenalAnimation_%d.png", a)) {
    glowingFrameBoard(c, (a - 1) / 45.f, rgb(130, 30, 130), rgb(40, 4, 60));
    return true;
  }
  if (match1(name, "LevelUpText_%d.png", a)) {
    const Canvas& base = cached("leveluptext", c.width(), c.height(), [&](Canvas& k) { titleText(k, "LEVEL UP!", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
    pulseShine(c, base, a, 35, 0.05f);
    return true;
  }
  if (match1(name, "LevelUpStarAnimation_%d.png", a)) {
    const Canvas& base = cached("levelupstar", c.width(), c.height(), [&](Canvas& k) {
      star(k, w * 0.5f, h * 0.54f, h * 0.5f, goldPaint(0, h));
      star(k, w * 0.5f, h * 0.54f, h * 0.36f, vgrad(0, h, rgb(255, 130, 60), rgb(200, 40, 10)));
    });
    pulseShine(c, base, a, 14, 0.06f);
    return true;
  }
  if (match1(name, "BonusCoinTextAnimation_%d.png", a)) {
    const Canvas& base = cached("bonuscoins", c.width(), c.height(), [&](Canvas& k) { titleText(k, "BONUS COINS", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
    pulseShine(c, base, a, 12, 0.04f);
    return true;
  }
  if (name == "LevelUpPenalBackCircle.png" || name == "WinPopRoundAnimation.png" || name == "BonusPopRoundAnimation.png" ||
      name == "FreeSpinPopRoundAnimation.png" || name == "StarBackCircle.png") {
    Col col = name[0] == 'B' ? Col{1, 0.4f, 0.9f, 0.55f} : name[0] == 'F' ? Col{0.4f, 0.8f, 1, 0.55f} : Col{1, 0.85f, 0.4f, 0.55f};
    lightRays(c, 16, col);
    return true;
  }
  if (name == "WinPopStarAnimation.png" || name == "BonusPopStarAnimation.png" || name == "FreeSpinPopStarAnimation.png") {
    starField(c, 34, (unsigned)name.size() * 977u);
    return true;
  }
  if (name == "FreeSpinBackRound.png") {
    c.ellipse(w * 0.5f, h * 0.5f, w * 0.48f, h * 0.46f, goldPaint(0, h));
    c.ellipse(w * 0.5f, h * 0.5f, w * 0.45f, h * 0.43f, rgrad(w * 0.5f, h * 0.4f, w * 0.5f, rgb(60, 170, 255), rgb(0, 30, 110)));
    return true;
  }
  if (name == "FreeSpinUpRound.png") {
    c.ring(w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, 4, solid(withAlpha(kGoldLight, 0.8f)));
    c.ellipse(w * 0.5f, h * 0.24f, w * 0.3f, h * 0.1f, vgrad(h * 0.14f, h * 0.34f, Col{1, 1, 1, 0.35f}, Col{1, 1, 1, 0}));
    return true;
  }
  if (match1(name, "FreeSpin10Animation_%d.png", a) || match1(name, "FreeSpin5Animation_%d.png", a)) {
    bool ten = starts(name, "FreeSpin10");
    const Canvas& base = cached(ten ? "fs10" : "fs5", c.width(), c.height(), [&](Canvas& k) {
      titleText(k, ten ? "10" : "5", w * 0.5f, h * 0.42f, w * 0.6f, h * 0.62f);
      whiteText(k, "FREE SPINS", w * 0.5f, h * 0.84f, w * 0.8f, h * 0.2f);
    });
    pulseShine(c, base, a, ten ? 26 : 17, 0.07f);
    return true;
  }
  if (match1(name, "BounusTitleAnimation_%d.png", a)) {
    const Canvas& base = cached("bonustitle", c.width(), c.height(), [&](Canvas& k) {
      k.rays(w * 0.5f, h * 0.5f, w * 0.45f, 12, 0, withAlpha(kGoldLight, 0.4f), Col{1, 1, 1, 0});
      titleText(k, "BONUS", w * 0.5f, h * 0.38f, w * 0.8f, h * 0.46f);
      k.text("GAME", w * 0.5f, h * 0.76f, w * 0.5f, h * 0.28f, solid(kWhite), kOutline, 3);
    });
    pulseShine(c, base, a, 36, 0.05f);
    return true;
  }
  if (match1(name, "YouWinTextAnimation_%d.png", a)) {
    const Canvas& base = cached("youwin", c.width(), c.height(), [&](Canvas& k) { titleText(k, "YOU WIN", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
    pulseShine(c, base, a, 27, 0.05f);
    return true;
  }
  if (match1(name, "CongratulationTextAnimation_%d.png", a)) {
    const Canvas& base = cached("congrats", c.width(), c.height(), [&](Canvas& k) { titleText(k, "CONGRATULATIONS", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.75f); });
    pulseShine(c, base, a, 37, 0.04f);
    return true;
  }
  if (match1(name, "ComplateNotifacationAnimation_%d.png", a)) {
    const Canvas& base = cached("questdone", c.width(), c.height(), [&](Canvas& k) {
      pill(k, 8, 8, k.width() - 8.f, k.height() - 8.f, kPurple, "");
      star(k, 60, h * 0.5f, 30, goldPaint(h * 0.5f - 30, h * 0.5f + 30));
      titleText(k, "MISSION COMPLETE!", w * 0.54f, h * 0.5f, w * 0.76f, h * 0.5f);
    });
    c.blit(base, 0, 0);
    shine(c, (a - 1) / 24.f, 0.5f);
    return true;
  }
  if (name == "FirstPopText.png") {
    whiteText(c, "Turn the cards: their numbers add up.", w * 0.5f, h * 0.28f, w * 0.96f, h * 0.36f);
    whiteText(c, "The second joker ends the game!", w * 0.5f, h * 0.72f, w * 0.96f, h * 0.36f);
    return true;
  }
  return false;
}

}  // namespace assetgen
