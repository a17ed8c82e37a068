// Painters of the backdrops, the splash screen and the home screen.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen::art {
namespace {

// Layers, bottom to top: radial gradient, rays, sparkles, vignette. The gradient and rays share a
// centre at 45% of the height, a little above the middle, while the vignette is centred at 50%.
void paintBackdrop(Canvas& c, Col centre, Col edge, int rayCount, Col rayCol) {
  float w = fw(c), h = fh(c);
  // The constant distance of -1 gives clamp(0.5 + 1, 0, 1) = 1, full coverage at each pixel, so
  // fillSD paints the whole canvas and the shape has no edge to soften. Beyond 0.65 of the width
  // from the centre the gradient holds at the edge colour.
  c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, rgrad(w * 0.5f, h * 0.45f, w * 0.65f, centre, edge));
  c.rays(w * 0.5f, h * 0.45f, w * 0.75f, rayCount, 0, rayCol, Col{1, 1, 1, 0});
  // Sparkles at fixed pseudo-random spots.
  unsigned s = 12345;
  // The seed is a constant and unsigned arithmetic wraps, so the same canvas size gets the same 40
  // sparkles on each run. Adding or dropping a draw inside the loop moves all the sparkles after
  // it.
  for (int i = 0; i < 40; ++i) {
    s = s * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short cycles, so they are shifted out before
    // the remainder is taken. The canvas must be at least one pixel wide and high, or the
    // remainder divides by zero.
    float x = (s >> 8) % (unsigned)w;
    s = s * 1103515245u + 12345u;
    float y = (s >> 8) % (unsigned)h;
    s = s * 1103515245u + 12345u;
    // The remainder is 0 to 7, so the radius runs from 3 to 10.
    float r = 3 + (s >> 8) % 8;
    sparkle(c, x, y, r, Col{1, 0.9f, 0.6f, 0.5f});
  }
  // Vignette.
  c.fillSD(0, 0, w, h, [](float, float) { return -1.f; },
           rgrad(w * 0.5f, h * 0.5f, w * 0.75f, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.55f}));
}

// Coins in a heap (free coins chest, booster art).
void chest(Canvas& c, float t) {
  float w = fw(c), h = fh(c);
  // t counts whole cycles: open is 0.5 at t = 0, 1 at 0.25 and 0 at 0.75. As t = 1 gives the same
  // picture as t = 0, frames spaced evenly over [0, 1) loop without a jump.
  float open = 0.5f + 0.5f * std::sin(t * 2 * kPi);
  c.glowCircle(w * 0.5f, h * 0.45f, h * 0.25f, withAlpha(kGoldLight, 0.35f + 0.3f * open), h * 0.06f);
  c.roundRect(w * 0.2f, h * 0.45f, w * 0.8f, h * 0.95f, 10, vgrad(h * 0.45f, h * 0.95f, rgb(160, 70, 20), rgb(70, 25, 5)));
  for (float x : {0.3f, 0.5f, 0.7f}) c.roundRect(w * x - 6, h * 0.45f, w * x + 6, h * 0.95f, 3, goldPaint(h * 0.45f, h * 0.95f));
  // The nine coins spread from 0.28 to 0.72 of the width, and the sine of the index gives each its
  // own height. They come after the chest body so that they cover its top edge.
  for (int i = 0; i < 9; ++i) coin(c, w * (0.28f + 0.055f * i), h * (0.42f - 0.05f * std::sin(i * 1.3f)), 18, 0.9f);
  // Two loose coins get the cosine of the phase as their last argument, running between 1 and -1
  // once per cycle; the offset of 1.5 radians keeps them out of step.
  coin(c, w * 0.42f, h * 0.3f, 20, std::cos(t * 2 * kPi));
  coin(c, w * 0.58f, h * 0.28f, 20, std::cos(t * 2 * kPi + 1.5f));
  // The lid rises by up to 10 pixels with open. Its gradient is in canvas coordinates and stays
  // put, so the shading shifts slightly across the lid as it moves.
  c.roundRect(w * 0.18f, h * 0.2f - 10 * open, w * 0.82f, h * 0.36f - 10 * open, 12,
              vgrad(h * 0.2f, h * 0.36f, rgb(190, 90, 30), rgb(100, 40, 10)));
  c.roundRect(w * 0.46f, h * 0.42f, w * 0.54f, h * 0.58f, 4, goldPaint(h * 0.42f, h * 0.58f));
}

}  // namespace

// Each entry pairs file name patterns with the painter for them. The painters capture nothing and
// take all they need from the Match and the Canvas, so they stay valid after this function
// returns. In patterns with %d the painters read m.a as the frame number.
std::vector<Painter> screenPainters() {
  return {
      {{"SP_Bg.png"}, [](const Match&, Canvas& c) { paintBackdrop(c, rgb(170, 30, 90), rgb(30, 0, 40), 18, Col{1, 0.7f, 0.3f, 0.12f}); }},
      {{"Spin_BackGround.png"}, [](const Match&, Canvas& c) { paintBackdrop(c, rgb(150, 20, 30), rgb(30, 0, 10), 24, Col{1, 0.8f, 0.3f, 0.1f}); }},
      {{"DoublePenalBaground.png"}, [](const Match&, Canvas& c) { paintBackdrop(c, rgb(20, 120, 70), rgb(0, 30, 20), 16, Col{1, 0.9f, 0.5f, 0.08f}); }},
      {{"DoublePenalDownPenal.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Placed from the bottom edge: the board is 380 pixels high and ends 10 pixels above the
         // bottom, whatever the height of the canvas.
         board(c, 10, h - 390, w - 10, h - 10, 40, rgb(30, 90, 60), rgb(10, 40, 25), 8);
       }},
      {{"DoublePenalUpPenal.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c);
         c.roundRect(10, 10, w - 10, 120, 30, vgrad(10, 120, rgb(110, 10, 40), rgb(50, 0, 20)));
         c.roundRectStroke(10, 10, w - 10, 120, 30, 5, goldPaint(10, 120));
         titleText(c, "DOUBLE UP", w * 0.5f, 66, 360, 60);
       }},
      {{"Ad_Size.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(0, 0, w, h, 0, vgrad(0, h, rgb(60, 60, 70), rgb(30, 30, 36)));
         whiteText(c, "ADVERTISEMENT", w * 0.5f, h * 0.5f, w * 0.6f, 30, rgb(0, 0, 0));
       }},
      {{"AdsLine.png"}, [](const Match&, Canvas& c) { const float w = fw(c), h = fh(c); c.roundRect(0, 1, w, h - 1, 2, lgrad(0, 0, w, 0, Col{1, 0.8f, 0.3f, 0}, kGold)); c.roundRect(w * 0.5f, 1, w, h - 1, 2, lgrad(w * 0.5f, 0, w, 0, kGold, Col{1, 0.8f, 0.3f, 0})); }},
      {{"SP_Star.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.rays(w * 0.5f, h * 0.5f, h * 0.5f, 10, 0, withAlpha(kGoldLight, 0.6f), Col{1, 1, 1, 0});
         star(c, w * 0.5f, h * 0.55f, h * 0.4f, goldPaint(0, h));
         sparkle(c, w * 0.2f, h * 0.3f, 18, kWhite);
         sparkle(c, w * 0.82f, h * 0.4f, 14, kWhite);
       }},
      {{"SP_LightRoundAnimation.png", "Level_Round_Animation.png", "Icon_Round_Animation.png", "FreeCoinIconBackLight.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.ring(w * 0.5f, h * 0.5f, w * 0.4f, 10, solid(withAlpha(kGoldLight, 0.35f)));
         lightRays(c, 14, Col{1, 0.85f, 0.4f, 0.55f});
       }},
      {{"SP_Title_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The callback holds what is the same in each frame and must not read m, so that one base
         // suits the whole animation. What depends on the frame goes on top afterwards.
         const Canvas& base = cached("title", c.width(), c.height(), [&](Canvas& k) {
           k.roundRect(40, 40, k.width() - 40.f, k.height() - 30.f, 40, vgrad(40, h - 30, rgb(160, 10, 50), rgb(70, 0, 40)), 0.9f);
           k.roundRectStroke(40, 40, k.width() - 40.f, k.height() - 30.f, 40, 6, goldPaint(40, h - 30));
           titleText(k, "MARIGOLD", w * 0.5f, 88, w * 0.74f, 74);
           k.text("REELS", w * 0.5f, 146, w * 0.4f, 44, solid(kWhite), kOutline, 3);
         });
         // blit replaces pixels, alpha included, so it has to come before anything that should
         // stay visible.
         c.blit(base, 0, 0);
         // Dividing by the last frame less one takes the sweep from exactly 0 in frame 1 to
         // exactly 1 in the last frame.
         shine(c, (m.a - 1) / float(lastFrame("SP_Title_Animation_%d.png") - 1), 0.6f);
       }},
      {{"Loading_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The word may fill 0.08 to 0.68 of the width, which leaves room for the dots that start
         // at 0.75.
         whiteText(c, "LOADING", w * 0.38f, h * 0.5f, w * 0.6f, h * 0.6f);
         // Dots with an index below the frame number are lit: frame 2 lights the first two and
         // leaves the third faint.
         for (int k = 0; k < 3; ++k) c.circle(w * 0.75f + k * 16.f, h * 0.62f, 5, solid(k < m.a ? kGoldLight : Col{1, 1, 1, 0.25f}));
       }},
      {{"FreeCoinIcon.png"},
       [](const Match&, Canvas& c) {
         // A still taken near the top of the cycle: sin(0.2 * 2 pi) is about 0.95, so open is
         // about 0.98 and the lid is almost fully raised.
         chest(c, 0.2f);
       }},
      {{"FreeCoinIconUppenal.png", "FreeCoinIconUppenal1.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Both names share this painter and carry no %d number to tell them apart, so the choice
         // goes by the name itself.
         bool offered = m.name == "FreeCoinIconUppenal1.png";
         float y = h * 0.5f;
         c.roundRect(8, y - 18, w - 8, y + 18, 18, solid(offered ? withAlpha(kGreen, 0.92f) : Col{0.1f, 0, 0.1f, 0.8f}));
         c.roundRectStroke(8, y - 18, w - 8, y + 18, 18, 3, goldPaint(y - 18, y + 18));
         if (offered) whiteText(c, "FREE!", w * 0.5f, y, w * 0.7f, 24, kGreenDark);
       }},
      {{"Coin_Box_Animation_%d.png"}, [](const Match& m, Canvas& c) { chest(c, (m.a - 1) / float(lastFrame("Coin_Box_Animation_%d.png"))); }},
      {{"Back_Panle_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("homepanel2", c.width(), c.height(), [&](Canvas& k) {
           board(k, 6, 6, k.width() - 6.f, k.height() - 6.f, 34, rgb(170, 30, 60), rgb(60, 0, 30), 7);
           k.rays(w * 0.5f, h * 0.5f, w * 0.45f, 12, 0, Col{1, 0.9f, 0.5f, 0.18f}, Col{1, 1, 1, 0});
           // This calls cached again while the callback of an outer cached call is still running,
           // so cached has to allow nested calls.
           const Canvas& s7 = cached("symbol5bare", 150, 142, [&](Canvas& b) { drawSymbol(5, b, false); });
           // At scale 0.6 the 150 x 142 picture becomes 90 x 85 pixels. Positive angles turn
           // clockwise, so -15 here and 15 for the other picture lean the two outwards, away from
           // each other.
           k.drawImage(s7, w * 0.5f - 110, h * 0.3f, 0.6f, 0.6f, 0.9f, -15);
           const Canvas& s9 = cached("symbol9bare", 150, 142, [&](Canvas& b) { drawSymbol(9, b, false); });
           k.drawImage(s9, w * 0.5f + 110, h * 0.3f, 0.6f, 0.6f, 0.9f, 15);
         });
         c.blit(base, 0, 0);
         // Here the divisor is the full frame count, so the last frame stops one step short of 1.
         // Phase 1 would look like frame 1 if the phase repeats with period 1, as it does in
         // chest.
         marquee(c, (m.a - 1) / float(lastFrame("Back_Panle_Animation_%d.png")));
       }},
      {{"RateUsPenal_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("ratepanel", c.width(), c.height(), [&](Canvas& k) {
           board(k, 6, 6, k.width() - 6.f, k.height() - 6.f, 30, rgb(90, 30, 150), rgb(30, 0, 60), 7);
           k.rays(w * 0.5f, h * 0.45f, w * 0.45f, 12, 8, Col{1, 0.85f, 1, 0.16f}, Col{1, 1, 1, 0});
           // Odd sparkles sit near the bottom and even ones near the top, giving a zigzag from
           // left to right.
           for (int i = 0; i < 6; ++i)
             sparkle(k, w * (0.18f + 0.13f * i), h * (i % 2 ? 0.82f : 0.14f), 7, Col{1, 0.95f, 0.7f, 0.8f});
         });
         c.blit(base, 0, 0);
         shine(c, (m.a - 1) / float(lastFrame("RateUsPenal_%d.png") - 1), 0.35f);
       }},
      {{"BigSpin_Wheel.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         float cx = w * 0.5f, cy = h * 0.5f, r = w * 0.48f;
         const Col segCols[4] = {kRed, kPurple, rgb(230, 140, 0), rgb(20, 130, 90)};
         // Entry s labels segment s, counted clockwise from the top, so 15K lies just right of the
         // top. Changing the order here moves the prizes on the wheel.
         const char* prizes[16] = {"15K", "80K", "110K", "40K", "90K", "220K", "10K", "200K",
                                   "60K", "210K", "50K", "230K", "5K", "20K", "100K", "250K"};
         c.circle(cx, cy, r, goldPaint(0, h));
         // Each segment spans 22.5 degrees. Angle 0 points right and y grows downwards, so
         // subtracting 90 starts segment 0 at the top and later ones follow clockwise; segment 4
         // starts at 0 degrees, on the right.
         for (int s = 0; s < 16; ++s) {
           float a0 = (s * 22.5f - 90.f) * kPi / 180.f, a1 = ((s + 1) * 22.5f - 90.f) * kPi / 180.f;
           // A segment is the hub point plus nine points on the arc, which makes chords of about
           // 2.8 degrees that pass for a curve. The arc stops 8 pixels short of r, so the gold
           // disc beneath shows as a rim.
           std::vector<Pt> seg = {{cx, cy}};
           for (int k = 0; k <= 8; ++k) {
             float aa = a0 + (a1 - a0) * k / 8.f;
             seg.push_back({cx + (r - 8) * std::cos(aa), cy + (r - 8) * std::sin(aa)});
           }
           // Sixteen segments divide evenly by four colours, so the last one (index 3) also
           // differs from the first (index 0) beside it.
           c.polygon(seg, rgrad(cx, cy, r, lighten(segCols[s % 4], 0.3f), darken(segCols[s % 4], 0.3f)));
         }
         // Prize labels along each segment's middle.
         for (int s = 0; s < 16; ++s) {
           // Canvas::text draws level text, so each label is painted on a small canvas first and
           // then rotated into place. This is a second loop so that no segment is painted over a
           // neighbour's label.
           Canvas lab(120, 30);
           whiteText(lab, prizes[s], 60, 15, 110, 24);
           // The middle of the segment, clockwise from the top. Its direction in canvas terms is
           // am - 90, and turning the label by am + 90 is half a turn from that, so the text runs
           // along the radius from rim to hub.
           float am = (s * 22.5f + 11.25f);
           float ar = (am - 90.f) * kPi / 180.f;
           c.drawImage(lab, cx + r * 0.66f * std::cos(ar), cy + r * 0.66f * std::sin(ar), 1, 1, 1, am + 90.f);
         }
         // Comes last to cover the point where all the segments meet.
         c.circle(cx, cy, r * 0.18f, goldPaint(cy - r * 0.18f, cy + r * 0.18f));
       }},
      {{"Big_Spin_Back_Part.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         float cx = w * 0.5f, cy = h * 0.5f;
         c.glowCircle(cx, cy, w * 0.46f, Col{0, 0, 0, 0.5f}, 8);
         c.circle(cx, cy, w * 0.48f, vgrad(0, h, rgb(170, 20, 50), rgb(60, 0, 20)));
         c.ring(cx, cy, w * 0.455f, 8, goldPaint(0, h));
         // Twenty-four bulbs stand 15 degrees apart, and since the count is even the two colours
         // still alternate where the circle closes.
         for (int k = 0; k < 24; ++k) {
           float aa = k * 15.f * kPi / 180.f;
           float bx = cx + w * 0.465f * std::cos(aa), by = cy + w * 0.465f * std::sin(aa);
           c.circle(bx, by, 6, solid(k % 2 ? kGoldLight : kWhite));
         }
       }},
      {{"BigSpinHihlight.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The gradient runs over exactly the height of the ellipse, 0.3 - 0.16 to 0.3 + 0.16, so
         // the highlight is already clear at its lower edge.
         c.ellipse(w * 0.5f, h * 0.3f, w * 0.32f, h * 0.16f, vgrad(h * 0.14f, h * 0.46f, Col{1, 1, 1, 0.35f}, Col{1, 1, 1, 0}));
         c.ring(w * 0.5f, h * 0.5f, w * 0.47f, 3, solid(Col{1, 1, 1, 0.35f}));
       }},
      {{"BigSpinArrow.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c);
         float cx = w * 0.5f;
         // A triangle pointing down; the smaller red one drawn over it leaves a gold border.
         c.polygon({{cx - 26, 2}, {cx + 26, 2}, {cx, 64}}, goldPaint(0, 64));
         c.polygon({{cx - 16, 8}, {cx + 16, 8}, {cx, 50}}, vgrad(0, 50, rgb(255, 80, 80), rgb(160, 0, 10)));
       }},
      {{"BigSpinLigthAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Frame 3 is a soft glow without rays. Frame 1 has 12 warm rays, and any other frame has
         // 18 pink ones with a last argument of 7 instead of 0.
         if (m.a == 3) c.glowCircle(w * 0.5f, h * 0.5f, w * 0.3f, Col{1, 0.8f, 0.3f, 0.15f}, w * 0.08f);
         else lightRays(c, m.a == 1 ? 12 : 18, m.a == 1 ? Col{1, 0.85f, 0.4f, 0.5f} : Col{1, 0.5f, 0.8f, 0.35f}, m.a == 1 ? 0 : 7);
       }},
      {{"BigSpinTitleAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("wheeltitle", c.width(), c.height(), [&](Canvas& k) {
           pill(k, 60, 16, k.width() - 60.f, k.height() - 16.f, kRed, "");
         });
         c.blit(base, 0, 0);
         // Frame 0 is the bare plate. The title is therefore kept out of the base and drawn for
         // each later frame.
         if (m.a > 0) {
           titleText(c, "SPIN THE WHEEL!", w * 0.5f, h * 0.5f, w * 0.7f, h * 0.5f);
           shine(c, (m.a - 1) / float(lastFrame("BigSpinTitleAnimation_%d.png") - 1), 0.5f);
         }
       }},
      {{"DailyBonusAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("dailytitle", c.width(), c.height(), [&](Canvas& k) {
           k.rays(w * 0.5f, h * 0.5f, w * 0.5f, 12, 0, withAlpha(kGoldLight, 0.35f), Col{1, 1, 1, 0});
           titleText(k, "DAILY BONUS", w * 0.5f, h * 0.5f, w * 0.9f, h * 0.72f);
         });
         // The base is passed on rather than blitted here, together with the frame number and the
         // frame count.
         pulseShine(c, base, m.a, lastFrame("DailyBonusAnimation_%d.png"), 0.04f);
       }},
  };
}

}  // namespace assetgen::art
