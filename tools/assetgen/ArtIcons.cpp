// Painters of the symbol-like icons: coins, gems, boosters, stars.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>

namespace assetgen::art {
namespace {

// Booster picture: multiplier with a rocket-like flame.
const char* kBoostText[5] = {"", "x2", "x3", "x5", "x10"};
// Both tables are indexed straight by the number in the file name, so index 0 is a blank filler
// and m.a has to stay within 1 to 4.
const Col kBoostCol[5] = {Col{}, rgb(40, 160, 255), rgb(60, 200, 80), rgb(240, 140, 20), rgb(230, 30, 80)};

}  // namespace

// Each entry pairs file names or patterns with the painter that fills them; m.a is the number from
// the name and counts from 1 in the frame formulas. Pictures drawn through cached() are shared
// between frames, so nothing inside those lambdas may depend on m.a.
std::vector<Painter> iconPainters() {
  return {
      {{"CoinIcon.png", "RedBtnCoin.png", "SP_Coin.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         coin(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f);
       }},
      {{"Doller_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The cosine of a full turn is the coin's width factor: with 12 frames a step is 30
         // degrees, so frame 4 is edge-on at 0 and frame 7 is full width again at -1, which coin()
         // treats like 1. The last frame stops one step before frame 1's pose.
         coin(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, std::cos((m.a - 1) / float(lastFrame("Doller_Animation_%d.png")) * 2 * kPi));
       }},
      {{"Gems_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The gem's base is drawn once per thread under a key without a size; pulseShine scales
         // whatever size was kept to the output.
         const Canvas& base = cached("gem", c.width(), c.height(), [&](Canvas& k) { gem(k, w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, rgb(60, 220, 120)); });
         pulseShine(c, base, m.a, lastFrame("Gems_Animation_%d.png"), 0.06f);
       }},
      {{"Progress_Star_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         float t = (m.a - 1) / float(lastFrame("Progress_Star_Animation_%d.png"));
         star(c, w * 0.5f, h * 0.53f, std::min(w, h) * 0.48f, goldPaint(0, h), 8 * std::sin(t * 2 * kPi));
         shine(c, t, 0.5f);
       }},
      {{"Spark_Particle_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Unlike the looping icons, this divides by one less than the last frame, so t reaches 1
         // and the burst plays out fully; the set needs at least two frames for that division.
         float t = (m.a - 1) / float(lastFrame("Spark_Particle_%d.png") - 1);
         // The radius goes from 30 % of half the shorter side to 100 % in the middle of the set
         // and back to 30 %, while the colour's alpha falls steadily from 1 to 0.5.
         float r = std::min(w, h) * 0.5f * (0.3f + 0.7f * std::sin(t * kPi));
         sparkle(c, w * 0.5f, h * 0.5f, std::max(4.f, r), Col{1, 0.95f, 0.7f, 1.f - 0.5f * t});
       }},
      // A running star: a golden head near the top (the anchor the screen turns
      // it about) trailing an orange tail, saturated so that it shows on the
      // white reels as well as on the dark panels; the two frames twinkle.
      {{"LineStarAnimation_1.png", "LineStarAnimation_2.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c), cx = w * 0.5f, hy = h * 0.22f;
         bool second = m.name == "LineStarAnimation_2.png";
         c.polygon({{cx - 7, hy}, {cx + 7, hy}, {cx, h}}, vgrad(hy, h, withAlpha(rgb(255, 150, 20), 0.95f), Col{1, 0.4f, 0, 0}));
         c.circle(cx, hy, 15, rgrad(cx, hy, 15, withAlpha(rgb(255, 120, 0), 0.9f), Col{1, 0.4f, 0, 0}));
         // The outline is a dark star 2 px larger painted underneath, so it has to come before the
         // gold one and share its rotation.
         star(c, cx, hy, second ? 13 : 11, solid(kOutline), second ? 0.3f : 0.f);
         star(c, cx, hy, second ? 11 : 9, solid(second ? kGoldLight : kGold), second ? 0.3f : 0.f);
         sparkle(c, cx, hy, second ? 16 : 12, kWhite);
       }},
      // The engaged booster's badge hangs on the spin button's lower rim: it
      // fills the lower part of its picture only, clear of the counter above.
      {{"PlayUseBoosterImages_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The text height is passed because pill's default, half its own height, would be
         // smaller: with h = 100 the pill is 60 high and would get 30, not 42.
         pill(c, 4, h * 0.38f, w - 4, h - 2, kBoostCol[m.a], kBoostText[m.a], h * 0.42f);
       }},
      {{"BoostBox_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         board(c, 2, 2, w - 2, h - 2, 18, lighten(kBoostCol[m.a], 0.1f), darken(kBoostCol[m.a], 0.6f), 5);
         c.rays(w * 0.5f, h * 0.35f, w * 0.45f, 10, 0, Col{1, 1, 1, 0.3f}, Col{1, 1, 1, 0});
         titleText(c, kBoostText[m.a], w * 0.5f, h * 0.33f, w * 0.8f, 70);
         whiteText(c, "BOOSTER", w * 0.5f, h * 0.55f, w * 0.7f, 20);
         // Measured from the bottom edge in pixels, so the strip stays 44 px high whatever the
         // picture's height.
         c.roundRect(20, h - 98, w - 20, h - 54, 12, solid(Col{0, 0, 0, 0.4f}));
       }},
      {{"Booster_Use_Btn_Animation_%d.png", "Booster_Cancle_Btn_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         bool use = starts(m.name, "Booster_Use");
         // The two buttons need separate keys, as cached() returns the first picture stored under
         // a key whatever the lambda would draw.
         const Canvas& base = cached(use ? "useBtn" : "cancelBtn", c.width(), c.height(), [&](Canvas& k) {
           pill(k, 22, k.height() - 50.f, k.width() - 22.f, k.height() - 8.f, use ? kGreen : kRed, use ? "USE" : "CANCEL");
         });
         c.blit(base, 0, 0);
         shine(c, (m.a - 1) / float(lastFrame("Booster_Use_Btn_Animation_%d.png") - 1), 0.5f);
       }},
      {{"CornerPanleWithArrow.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.glowRoundRect(8, 8, w - 8, h - 8, 20, withAlpha(kGoldLight, 0.5f), 5, true);
         c.roundRectStroke(6, 6, w - 6, h - 6, 20, 6, goldPaint(0, h));
         c.polygon({{w * 0.5f - 16, 0}, {w * 0.5f + 16, 0}, {w * 0.5f, 22}}, goldPaint(0, 22));
       }},
      {{"PlayBoosterBtn_%d.png"},
       [](const Match& m, Canvas& c) {
         const Canvas& base = cached("boostbtn", c.width(), c.height(), [&](Canvas& k) { pill(k, 4, 6, k.width() - 4.f, k.height() - 6.f, rgb(230, 120, 0), "BOOSTER"); });
         pulseShine(c, base, m.a, lastFrame("PlayBoosterBtn_%d.png"), 0.03f);
       }},
      {{"Spin_Button_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("minispinbtn", c.width(), c.height(), [&](Canvas& k) { roundButton(k, w * 0.5f, h * 0.5f, w * 0.45f, kRed, "SPIN", 0.42f); });
         pulseShine(c, base, m.a, lastFrame("Spin_Button_Animation_%d.png"), 0.04f);
       }},
      {{"Mission_Btn_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("missionbtn", c.width(), c.height(), [&](Canvas& k) {
           // The empty label makes roundButton skip its text, leaving the face free for the scroll
           // and the word below it.
           roundButton(k, w * 0.5f, h * 0.44f, h * 0.4f, kPurple, "");
           // A scroll with a tick.
           k.roundRect(w * 0.36f, h * 0.24f, w * 0.64f, h * 0.62f, 6, vgrad(0, h, rgb(255, 245, 220), rgb(230, 210, 170)));
           k.polyline({{w * 0.42f, h * 0.44f}, {w * 0.48f, h * 0.52f}, {w * 0.59f, h * 0.34f}}, 5, solid(kGreen));
           k.text("MISSIONS", w * 0.5f, h * 0.88f, w * 0.9f, 24, titleFill(), kOutline, 2);
         });
         // The frame count is a literal here, so t runs from 0 at frame 1 to 1 at frame 38 and the
         // literal must follow the number of frames.
         pulseShine(c, base, m.a, 38, 0.03f);
       }},
      {{"MissionRedBtnAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const Canvas& base = cached("redplate", c.width(), c.height(), [&](Canvas& k) { pill(k, 2, 2, k.width() - 2.f, k.height() - 2.f, kRed, ""); });
         c.blit(base, 0, 0);
         shine(c, (m.a - 1) / float(lastFrame("MissionRedBtnAnimation_%d.png") - 1), 0.5f);
       }},
      {{"FinishedSprite.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(4, 4, w - 4, h - 4, 14, solid(withAlpha(kGreenDark, 0.9f)));
         c.roundRectStroke(4, 4, w - 4, h - 4, 14, 4, goldPaint(0, h));
         whiteText(c, "DONE", w * 0.58f, h * 0.5f, w * 0.6f, h * 0.5f);
         c.polyline({{14, h * 0.5f}, {24, h * 0.66f}, {40, h * 0.3f}}, 6, solid(kGoldLight));
       }},
      {{"MissonCirle.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.circle(w * 0.5f, h * 0.5f, w * 0.46f, vgrad(0, h, rgb(255, 80, 80), rgb(170, 0, 10)));
         c.ring(w * 0.5f, h * 0.5f, w * 0.43f, 2.5f, solid(kWhite));
       }},
      {{"MissonLevelOff.png", "MissonLevelOn.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         bool on = m.name == "MissonLevelOn.png";
         // The off state is a dark disc reaching 0.46 w with a gold ring over its rim; the on
         // state is a smaller green disc without the ring.
         if (!on) c.circle(w * 0.5f, h * 0.5f, w * 0.46f, solid(rgb(40, 10, 40)));
         else c.circle(w * 0.5f, h * 0.5f, w * 0.4f, vgrad(0, h, rgb(120, 255, 120), rgb(0, 140, 40)));
         if (!on) c.ring(w * 0.5f, h * 0.5f, w * 0.43f, 4, goldPaint(0, h));
         star(c, w * 0.5f, h * 0.53f, w * 0.2f, solid(on ? Col{1, 1, 1, 0.8f} : Col{1, 1, 1, 0.2f}));
       }},
      {{"Help_penal_Dot1.png"}, [](const Match&, Canvas& c) { const float w = fw(c), h = fh(c); c.circle(w * 0.5f, h * 0.5f, w * 0.42f, goldPaint(0, h)); }},
      {{"PlayNumberPanle.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.circle(w * 0.5f, h * 0.5f, w * 0.47f, goldPaint(0, h));
         // The smaller dark disc leaves 0.09 w of the gold one visible as a ring, 9 px at w = 100.
         c.circle(w * 0.5f, h * 0.5f, w * 0.38f, solid(rgb(30, 0, 30)));
       }},
  };
}

}  // namespace assetgen::art
