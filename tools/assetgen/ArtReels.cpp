// Painters of the reels: symbol frames, paylines and the text-only captions.
#include "ArtKit.h"

#include <cmath>
#include <cstring>

#include "app/resources/ResourceCatalog.h"

namespace assetgen::art {
namespace {

// Frame 0 is the blurred picture, 1 to n the animation and anything above n the lit one. The first
// two branches return, so the motion at the end sees frames 1 to n.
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
    // The brightening works on a copy: the cached picture must stay as it is for other frames, and
    // brightening c itself would change the halo as well.
    tmp.drawImage(base, fw(c) * 0.5f, fh(c) * 0.5f, 1.04f, 1.04f);
    tmp.brighten(1.35f);
    c.drawImage(tmp, fw(c) * 0.5f, fh(c) * 0.5f, 1.f, 1.f);
    return;
  }
  // Divides by n, not n - 1, so the loop closes: with n 10, t runs from 0 to 0.9 and the next step
  // is frame 1 again. Reaching 1 would show the first pose twice.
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

// Run 0 draws the plain full path; runs 1 to 5 draw the path over that many reels, with rings on
// them. The run must not exceed 5, the number of rows a line holds.
void paintPayline(int line, int run, Canvas& c) {
  LineGeom g = lineGeom(line);
  // Machine-frame coordinates (y up) into picture pixels: the picture is
  // centred at x 426 and at the payline's place.
  auto px = [&](float x) { return x + 54.f; };
  auto py = [&](float y) { return fh(c) * 0.5f - (y - g.centreY); };
  std::vector<Pt> pts;
  float rowY[3] = {122, 269, 416};
  if (line == 1) {  // straight rows share one picture
    // Puts rows and badges at centreY, so the line is flat through the picture's middle and one
    // picture can serve a straight line at any height.
    for (int i = 0; i < 3; ++i) rowY[i] = g.centreY;
    g.badgeLeft = g.badgeRight = g.centreY;
  }
  pts.push_back({px(-43), py(g.badgeLeft)});
  int last = run == 0 ? 5 : run;
  for (int r = 0; r < last; ++r) pts.push_back({px(105.5f + 160.f * r), py(rowY[g.rows[r]])});
  // A run of 3 stops at the third reel's centre with 4 points in all; a full path has 7, the last
  // being the right badge.
  if (run == 0 || run == 5) pts.push_back({px(892), py(g.badgeRight)});
  c.glowPolyline(pts, 8, Col{1, 1, 1, 0.45f}, 5);
  c.polyline(pts, 9, solid(Col{1, 1, 1, 0.75f}));
  c.polyline(pts, 4, solid(kWhite));
  for (size_t i = 1; i < pts.size(); ++i) {
    // Leaves the right badge without a ring; the loop already starts after the left one.
    bool cell = !(i == pts.size() - 1 && (run == 0 || run == 5));
    if (cell && run > 0) {
      c.ring(pts[i].x, pts[i].y, 16, 4, solid(kWhite));
      c.glowCircle(pts[i].x, pts[i].y, 6, Col{1, 1, 1, 0.6f}, 5);
    }
  }
  c.circle(pts.front().x, pts.front().y, 7, solid(kWhite));
  if (run == 0 || run == 5) c.circle(pts.back().x, pts.back().y, 7, solid(kWhite));
}

// Text-only pictures: captions and titles.
struct Caption {
  const char* name;
  const char* text;
  int style;  // 0 title gold, 1 white caption on buttons, 2 small white
};
// A new caption needs just a row here: its name serves both as the painter's pattern and as the
// key captionNamed looks up. Keep %d and '*' out of the name, since that lookup compares the text
// exactly.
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
      // The prefix WInPopText_ is 11 characters long, so index 11 is the digit, which the tests
      // above limit to 1, 2 or 3.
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
    // The range stops before the bar, so the bar isn't drawn. The lines take at most 0.07 to 0.49
    // and 0.51 to 0.93 of the height and don't overlap.
    whiteText(c, std::string(cap.text, bar), w * 0.5f, h * 0.28f, w * 0.96f, h * 0.42f);
    whiteText(c, bar + 1, w * 0.5f, h * 0.72f, w * 0.96f, h * 0.42f);
  } else {
    whiteText(c, cap.text, w * 0.5f, h * 0.5f, w * 0.96f, h * 0.7f);
  }
}

std::vector<const char*> captionNames() {
  std::vector<const char*> v;
  for (const Caption& cap : kCaptions) v.push_back(cap.name);
  return v;
}

const Caption& captionNamed(const std::string& name) {
  for (const Caption& cap : kCaptions)
    if (name == cap.name) return cap;
  // Not reached for the names captionNames hands out, as they come from this same table; it gives
  // the function something to return.
  return kCaptions[0];
}

}  // namespace

std::vector<Painter> reelPainters() {
  return {
      {{"PlayBoxImgaes_%d_%d.png"},
       [](const Match& m, Canvas& c) {
         paintSymbolFrame(m.a, m.b, c);
       }},
      {{"WhiteLineAnim_%d_%d.png"},
       [](const Match& m, Canvas& c) {
         paintPayline(m.a, m.b, c);
       }},
      {{"WhiteLineAnim_0.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.glowRoundRect(10, 10, w - 10, h - 10, 18, Col{1, 1, 1, 0.35f}, 6, true);
         c.roundRectStroke(8, 8, w - 8, h - 8, 18, 6, solid(kWhite));
         c.roundRectStroke(14, 14, w - 14, h - 14, 14, 2, solid(Col{1, 1, 1, 0.6f}));
       }},
      {captionNames(), [](const Match& m, Canvas& c) { paintCaption(captionNamed(m.name), c); }},
  };
}

}  // namespace assetgen::art
