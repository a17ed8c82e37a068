// Painters of the buttons: captioned pills, round buttons and switches.
#include "ArtKit.h"

#include <algorithm>

namespace assetgen::art {

// Order matters within this list: SettingBtn_0.png is named outright beside the back button, ahead
// of SettingBtn_%d.png, which would otherwise take it. Most sizes are shares of the canvas, while
// margins, some strokes and the round spin button are in fixed pixels, so resizing a picture in
// the catalogue does not scale those parts.
std::vector<Painter> buttonPainters() {
  return {
      {{"GreenButtonAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const Canvas& base = cached("greenbtn", c.width(), c.height(), [&](Canvas& k) { pill(k, 4, 4, k.width() - 4.f, k.height() - 6.f, kGreen, ""); });
         c.blit(base, 0, 0);
         // The sweep position goes from 0 on frame 1 to 1 on the last frame, so the set needs at
         // least two frames.
         shine(c, (m.a - 1) / float(lastFrame("GreenButtonAnimation_%d.png") - 1), 0.55f);
       }},
      {{"Spin_Round_Btn_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         float cx = w * 0.5f, cy = h * 0.5f;
         if (m.a == 1) {  // gold ring; the state picture shows through from behind
           // The dark glow follows a circle 3 pixels lower than the ring, which makes it read as a
           // drop shadow; it has to come before the gold.
           c.glowSD(cx - 74, cy - 74, cx + 74, cy + 74, [&](float x, float y) { return sdCircle(x, y, cx, cy + 3, 72); },
                    Col{0, 0, 0, 0.5f}, 2, true);
           c.ring(cx, cy, 68, 12, goldPaint(0, h));
           c.ring(cx, cy, 62.5f, 1.5f, solid(rgb(120, 60, 0)));
           c.ring(cx, cy, 72, 1.5f, solid(withAlpha(kGoldLight, 0.8f)));
         } else if (m.a == 2) {  // glossy highlight on top
           c.ellipse(cx, cy - 30, 44, 22, vgrad(cy - 52, cy - 8, Col{1, 1, 1, 0.55f}, Col{1, 1, 1, 0.02f}));
         } else {
           // Number 3 is the green SPIN face and 4 the red STOP face; any other number reaching
           // this branch gets a blue face without a caption.
           Col base = m.a == 3 ? kGreen : m.a == 4 ? kRed : rgb(30, 110, 220);
           c.circle(cx, cy, 64, rgrad(cx - 18, cy - 24, 90, lighten(base, 0.45f), darken(base, 0.55f)));
           c.ring(cx, cy, 60, 3, solid(withAlpha(kWhite, 0.35f)));
           if (m.a == 3) whiteText(c, "SPIN", cx, cy + 2, 100, 38, darken(base, 0.7f));
           if (m.a == 4) whiteText(c, "STOP", cx, cy + 2, 100, 38, darken(base, 0.7f));
         }
       }},
      {{"Play_Auto_Round*", "Play_Booster_Round*", "PlayMaxBetBtn.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         bool on = ends(m.name, "1.png");
         bool autoBtn = starts(m.name, "Play_Auto");
         bool maxBet = m.name == "PlayMaxBetBtn.png";
         // The tests run in order of priority: max bet is always orange, then a name ending in
         // 1.png is green for the switched-on state, and only the off state tells auto (blue) from
         // turbo (purple). The caption on the pill below does not depend on the state.
         Col base = maxBet ? rgb(220, 120, 0) : on ? kGreen : autoBtn ? kBlue : kPurple;
         pill(c, 4, 10, w - 4, h - 10, base, maxBet ? "MAX BET" : autoBtn ? "AUTO" : "TURBO", (h - 20) * 0.42f);
         if (on) c.glowRoundRect(6, 12, w - 6, h - 12, 28, withAlpha(kGoldLight, 0.35f), 4, true);
       }},
      {{"PlayInformationBtn.png", "Spin_Information_Btn.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.45f, kBlue, "i", 0.9f);
       }},
      {{"PlayBackBtn.png", "SettingBtn_0.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         pill(c, 4, 6, w - 4, h - 6, kRed, "");
         // The seven points run from the tip at the left round the head (0.25h to 0.75h) and the
         // shaft (0.4h to 0.6h), giving an arrow that points left.
         c.polygon({{w * 0.22f, h * 0.5f}, {w * 0.5f, h * 0.25f}, {w * 0.5f, h * 0.4f}, {w * 0.78f, h * 0.4f},
                    {w * 0.78f, h * 0.6f}, {w * 0.5f, h * 0.6f}, {w * 0.5f, h * 0.75f}},
                   solid(kWhite));
       }},
      {{"SettingBtn.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f, kPurple, "");
         float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.26f;
         // An eight-pointed star with shallow notches stands for a gear; the purple circle after
         // it paints the hub in the button's colour and does not cut a hole.
         c.polygon(starPoints(cx, cy, r, r * 0.72f, 8, 0), solid(kWhite));
         c.circle(cx, cy, r * 0.35f, solid(kPurple));
       }},
      {{"SettingBtn_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const char* labels[6] = {"", "BACK", "MORE", "SHARE", "CONTACT US", "RATE US"};
         Col cols[6] = {kRed, kRed, kBlue, kGreen, rgb(220, 120, 0), kMagenta};
         // The number indexes both arrays directly, so it must stay within 0 to 5, and a further
         // button needs an entry in each. Entry 0 only keeps the numbering aligned, as the back
         // button's painter takes that name first.
         pill(c, 4, 6, w - 4, h - 6, cols[m.a], labels[m.a]);
       }},
      {{"BetpanleMinus.png", "BetpanlePlush.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.46f, kRed, m.name == "BetpanleMinus.png" ? "-" : "+", 1.0f);
       }},
      {{"Popup_Close.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, std::min(w, h) * 0.45f, kRed, "");
         float r = std::min(w, h) * 0.17f;
         c.line({w * 0.5f - r, h * 0.5f - r}, {w * 0.5f + r, h * 0.5f + r}, 6, solid(kWhite));
         c.line({w * 0.5f + r, h * 0.5f - r}, {w * 0.5f - r, h * 0.5f + r}, 6, solid(kWhite));
       }},
      {{"BigSpin_Button.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kRed, "SPIN", 0.45f);
       }},
      {{"DoubleCardSelectBtn_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         bool colourBet = m.a == 1 || m.a == 4;
         Col base = m.a <= 3 ? rgb(40, 40, 50) : kRed;
         pill(c, 4, 6, w - 4, h - 6, base, "");
         if (colourBet) {
           whiteText(c, m.a == 1 ? "BLACK" : "RED", w * 0.4f, h * 0.5f, w * 0.5f, 30);
           whiteText(c, "x2", w * 0.8f, h * 0.5f, w * 0.22f, 30);
         } else {
           // Numbers 1 and 4 are the colour bets, so the suits sit at 2, 3, 5 and 6. Subtracting 1
           // in the black half and 2 in the red half closes the gap: 2 and 3 become suits 1 and 2,
           // 5 and 6 become 3 and 4.
           int suit = m.a <= 3 ? m.a - 1 : m.a - 2;
           suitShape(c, suit, w * 0.36f, h * 0.5f, 20, suit <= 2 ? solid(kWhite) : solid(rgb(255, 230, 230)));
           whiteText(c, "x3", w * 0.72f, h * 0.5f, w * 0.34f, 26);
         }
       }},
      {{"Double_Up_BtnAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Frame 2 glows most and frame 3 half as much, which gives alphas of 0.6 and 0.4 against
         // 0.2 for the rest. The glow is drawn before the pill, so it shows around the edge.
         float g = m.a == 2 ? 1.f : m.a == 3 ? 0.5f : 0.f;
         c.glowRoundRect(12, 14, w - 12, h - 14, 40, withAlpha(kGoldLight, 0.2f + 0.4f * g), 6);
         pill(c, 10, 14, w - 10, h - 14, rgb(230, 130, 0), "DOUBLE UP", 40);
         shine(c, (m.a - 1) / float(lastFrame("Double_Up_BtnAnimation_%d.png") - 1), 0.4f);
       }},
      {{"LevelBtn_Animation_%d_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The first number chooses the button; the second does not enter the drawing, so all
         // frames of one button look alike.
         if (m.a == 2) roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kGreen, "PLAY", 0.4f);
         else roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kMagenta, "RATE", 0.4f);
       }},
      {{"RateUsThumb_%d.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         roundButton(c, w * 0.5f, h * 0.5f, w * 0.46f, kMagenta, "");
         // The centres run from 0.22w to 0.78w, even about the middle, and the step of 0.14w is
         // twice the radius, so neighbouring stars do not overlap.
         for (int k = 0; k < 5; ++k) star(c, w * (0.22f + 0.14f * k), h * 0.38f, w * 0.07f, goldPaint(h * 0.3f, h * 0.46f));
         whiteText(c, "RATE US", w * 0.5f, h * 0.62f, w * 0.7f, h * 0.18f);
       }},
      {{"SettingBtnOn.png", "SettingBtnOff.png", "ButtonBackPart.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         if (m.name == "ButtonBackPart.png") {
           c.roundRect(2, 4, w - 2, h - 4, (h - 8) * 0.5f, vgrad(4, h - 4, rgb(20, 0, 20), rgb(80, 30, 80)));
           c.roundRectStroke(2, 4, w - 2, h - 4, (h - 8) * 0.5f, 3, goldPaint(0, h));
         } else {
           bool on = m.name == "SettingBtnOn.png";
           c.roundRect(6, 9, w - 6, h - 9, (h - 18) * 0.5f, solid(on ? withAlpha(kGreen, 0.85f) : Col{0.4f, 0.4f, 0.45f, 0.85f}));
           // The knob sits half a height plus 4 pixels from the right end when on and from the
           // left end when off. The caption takes the opposite side, at 0.36w or 0.64w, so the
           // knob does not cover it.
           float kx = on ? w - h * 0.5f - 4 : h * 0.5f + 4;
           c.circle(kx, h * 0.5f, h * 0.36f, vgrad(h * 0.14f, h * 0.86f, kWhite, rgb(190, 190, 200)));
           whiteText(c, on ? "ON" : "OFF", on ? w * 0.36f : w * 0.64f, h * 0.5f, w * 0.36f, h * 0.36f, rgb(20, 20, 20));
         }
       }},
      {{"CalenderBtn.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(2, 4, w - 2, h - 2, 6, solid(kWhite));
         // The red band goes over the top of the white page, so it must be drawn second.
         c.roundRect(2, 4, w - 2, h * 0.35f, 6, solid(kRed));
       }},
      {{"StarBtn.png"}, [](const Match&, Canvas& c) { const float w = fw(c), h = fh(c); star(c, w * 0.5f, h * 0.53f, w * 0.48f, goldPaint(0, h)); }},
      {{"Spin_Next_Btn.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.polygon({{4, 6}, {w * 0.45f, h * 0.5f}, {4, h - 6}}, goldPaint(0, h));
         // The second triangle starts at 0.45w, where the first one has its tip, so the two read
         // as a double arrow to the right.
         c.polygon({{w * 0.45f, 6}, {w - 4, h * 0.5f}, {w * 0.45f, h - 6}}, goldPaint(0, h));
       }},
  };
}

}  // namespace assetgen::art
