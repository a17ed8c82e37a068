// Painters of the bars, plates and panels, the large popups and the help pages.
#include "ArtKit.h"

#include <algorithm>
#include <cstdio>

namespace assetgen::art {
namespace {

// Draws the shared board and gold rim first, then the page's own content over them. Pages 1 and 2
// move with t and the last page with the frame number, while pages 0 and 3 look the same on every
// frame.
void helpPage(int page, int frame, int frames, Canvas& c) {
  float w = fw(c), h = fh(c);
  // Runs from 0 on frame 1 to exactly 1 on the last: of 9 frames, frame 5 gives 4 / 8 = 0.5. A
  // single frame takes 0, which avoids dividing by zero.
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
      // Rows count upwards but pixels downwards, hence 2 - row: a top cell is centred at 84 + 35 =
      // 119, a bottom one at 84 + 140 + 35 = 259.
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
        // The pages below and paintSymbolFrame use this key too, so what is drawn under it has to
        // stay the plain captioned symbol in each place.
        const Canvas& s = cached("symbol" + std::to_string(id), 150, 142, [&](Canvas& b) { drawSymbol(id, b); });
        int col = (id - 1) % 6, row = (id - 1) / 6;
        // Enlarges one symbol at a time, from id 1 at t 0 to id 12 at t 1; a factor of 12 would
        // leave the last frame with none enlarged. The final scales are 1.15 x 0.75 = 0.86 against
        // 0.6.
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
        // One more card is turned with each frame: frame 1 shows the first face up, frame 4 the
        // whole row. With fewer than four frames the last card would never turn.
        bool up = k < frame;
        Canvas card(88, 114);
        // The faces are kinds 1, 2, 3 and then 5. Back and face fill the same 88 x 114 canvas, so
        // a card turns without shifting.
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

// A painter stores a plain function pointer, so these lambdas can capture nothing: what varies
// between pictures has to come from the Match, the canvas size or the catalogue.
std::vector<Painter> panelPainters() {
  return {
      {{"MainPenal.png", "PlayDownPanle.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         bool top = m.name == "MainPenal.png";
         // A distance of -1 everywhere counts each pixel as inside the shape, so the fill reaches
         // the picture's edges with no rounding.
         c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, vgrad(0, h, rgb(110, 10, 40), rgb(40, 0, 20)));
         c.roundRect(0, top ? h - 6 : 0, w, top ? h : 6, 0, goldPaint(0, 6));
         c.roundRect(0, top ? 0 : 8, w, top ? h * 0.4f : h * 0.4f, 0, vgrad(0, h * 0.4f, Col{1, 1, 1, 0.15f}, Col{1, 1, 1, 0}));
       }},
      {{"MainPenalSingleLine.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(1, 2, w - 1, h - 2, 2, vgrad(0, h, Col{1, 0.85f, 0.4f, 0}, kGold));
         c.roundRect(1, h * 0.5f, w - 1, h - 2, 2, vgrad(h * 0.5f, h, kGold, Col{1, 0.85f, 0.4f, 0}));
       }},
      {{"Progress_BackSprite.png", "Spin_Progress_Back_Penal.png", "Progress_bar_back.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // The radius is half the drawn height, which gives fully round ends. The groove is inset
         // 3 px more with its own half height, so the rim stays even: at h 30 the radii are 14 and
         // 11.
         c.roundRect(1, 1, w - 1, h - 1, (h - 2) * 0.5f, goldPaint(0, h));
         c.roundRect(4, 4, w - 4, h - 4, (h - 8) * 0.5f, vgrad(0, h, rgb(20, 0, 10), rgb(70, 20, 40)));
       }},
      {{"Progress_UpSprite.png", "Spin_Progress_Front_Panle.png", "Progress_bar_Front.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         Col base = m.name == "Progress_UpSprite.png" ? rgb(60, 200, 255) : kGreen;
         c.roundRect(1, 1, w - 1, h - 1, (h - 2) * 0.5f, vgrad(0, h, lighten(base, 0.4f), darken(base, 0.4f)));
         c.roundRect(6, 3, w - 6, h * 0.45f, h * 0.2f, solid(Col{1, 1, 1, 0.35f}));
       }},
      {{"GemsPanle.png", "DollerPenal.png", "Win_Prize_Penal.png", "LuckyCardTotalPanl.png", "NormalWinPenal.png", "WinPppTextPanle.png", "BetpanleBack.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(2, 2, w - 2, h - 2, (h - 4) * 0.5f, goldPaint(0, h));
         c.roundRect(5, 5, w - 5, h - 5, (h - 10) * 0.5f, vgrad(0, h, rgb(50, 0, 30), rgb(110, 20, 60)));
         if (m.name == "Win_Prize_Penal.png") whiteText(c, "WIN", 34, h * 0.5f, 50, 20);
       }},
      {{"DoubleTotalPenal_%d.png", "DoubleGemsPenal_%d.png"},
       [](const Match& m, Canvas& c) {
         const float h = fh(c);
         bool total = starts(m.name, "DoubleTotal");
         // The board is drawn once per thread and reused by later frames. The two animations need
         // separate keys, or the one drawn second would get the other's colours.
         const Canvas& base = cached(total ? "dtotal" : "dgems", c.width(), c.height(), [&](Canvas& k) {
           k.roundRect(2, 2, k.width() - 2.f, k.height() - 2.f, 30, goldPaint(0, h));
           k.roundRect(6, 6, k.width() - 6.f, k.height() - 6.f, 26, vgrad(0, h, total ? rgb(120, 20, 40) : rgb(20, 90, 60), rgb(30, 0, 20)));
         });
         c.blit(base, 0, 0);
         // Sweeps from 0 on frame 1 to 1 on the last frame, whose number must be above 1 for the
         // division. The band lights opaque parts, so it comes after the board is in place.
         shine(c, (m.a - 1) / float(lastFrame(total ? "DoubleTotalPenal_%d.png" : "DoubleGemsPenal_%d.png") - 1), 0.45f);
       }},
      {{"CenterPanleBack.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Centres the 801 x 450 reel window in the picture. CenterPanleUp.png uses the same sums,
         // so the two fit when laid centre on centre; change both together.
         float left = (w - 801) * 0.5f, top = (h - 450) * 0.5f;
         c.roundRect(left - 12, top - 12, w - left + 12, h - top + 12, 22, vgrad(0, h, rgb(60, 0, 40), rgb(20, 0, 16)));
         // Reels stand 160 px apart and are 154 px wide, which leaves gaps of 6 px: the first ends
         // at 158 and the second starts at 164.
         for (int i = 0; i < 5; ++i)
           c.roundRect(left + i * 160 + 4, top + 2, left + i * 160 + 158, h - top - 2, 10,
                       vgrad(top, h - top, rgb(255, 246, 232), rgb(222, 200, 190)));
       }},
      {{"CenterPanleUp.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // A gold rim hugging the 801 x 450 reel window; the margins stay clear for
         // the bars above and below the machine.
         float left = (w - 801) * 0.5f, top = (h - 450) * 0.5f;
         c.glowRoundRect(left - 14, top - 14, w - left + 14, h - top + 14, 24, Col{0, 0, 0, 0.35f}, 5, true);
         c.fillSD(left - 16, top - 16, w - left + 16, h - top + 16, [&](float x, float y) {
           // The larger of outer and negated inner is negative only between the two outlines,
           // which cuts the window out. Halfway up and 7 px left of the window both are -7, so it
           // is gold; at the window's centre the result is +225, so it stays clear.
           float outer = sdRoundRect(x, y, left - 14, top - 14, w - left + 14, h - top + 14, 24);
           float inner = sdRoundRect(x, y, left, top, w - left, h - top, 12);
           return std::max(outer, -inner);
         }, goldPaint(top - 14, h - top + 14));
         c.roundRectStroke(left - 7, top - 7, w - left + 7, h - top + 7, 18, 1.5f, solid(withAlpha(kGoldLight, 0.8f)));
         c.roundRectStroke(left, top, w - left, h - top, 12, 3, solid(rgb(120, 60, 0)));
         // Shadow at the top and bottom of the window so symbols roll in and out.
         c.roundRect(left, top, w - left, top + 40, 12, vgrad(top, top + 40, Col{0, 0, 0, 0.45f}, Col{0, 0, 0, 0}));
         c.roundRect(left, h - top - 40, w - left, h - top, 12, vgrad(h - top - 40, h - top, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.45f}));
         // Dividers 2 px wide: the first covers 159 to 161, inside the gap from 158 to 164 between
         // the reels of CenterPanleBack.png.
         for (int i = 1; i < 5; ++i) c.roundRect(left + i * 160 - 1, top, left + i * 160 + 1, h - top, 1, solid(withAlpha(kGoldDark, 0.8f)));
       }},
      {{"Level_Spin_Fornt_panle_%d.png"},
       [](const Match& m, Canvas& c) {
         const Canvas& base = cached("minifront", c.width(), c.height(), [&](Canvas& k) {
           float W = k.width(), H = k.height();
           k.fillSD(0, 0, W, H, [&](float x, float y) {
             return std::max(sdRoundRect(x, y, 0, 0, W, H, 14), -sdRoundRect(x, y, 8, 8, W - 8, H - 8, 8));
           }, goldPaint(0, H));
           // Two dividers, centred at 64 and 121, make three windows. Their pitch is fixed at 57
           // px while the rim follows the picture's size, so a new width needs a new pitch.
           for (int i = 1; i < 3; ++i) k.roundRect(6 + i * 57.f, 8, 8 + i * 57.f, H - 8, 1, solid(kGoldDark));
         });
         c.blit(base, 0, 0);
         shine(c, (m.a - 1) / float(lastFrame("Level_Spin_Fornt_panle_%d.png") - 1), 0.6f);
       }},
      {{"Level_Spin_Back1_panle.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(0, 0, w, h, 8, vgrad(0, h, rgb(230, 230, 235), rgb(255, 255, 255)));
         c.roundRect(0, 0, w, 14, 8, vgrad(0, 14, Col{0, 0, 0, 0.4f}, Col{0, 0, 0, 0}));
         c.roundRect(0, h - 14, w, h, 8, vgrad(h - 14, h, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.4f}));
       }},
      {{"Level_Spin_Back_panle.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         board(c, 2, 2, w - 2, h - 2, 26, rgb(130, 20, 60), rgb(50, 0, 30), 5);
       }},
      {{"Spin_Number_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         char d[4];
         std::snprintf(d, sizeof d, "%d", m.a);
         c.text(d, w * 0.5f, h * 0.5f, w * 0.9f, h * 0.92f, m.a == 7 ? vgrad(0, 1, rgb(255, 80, 60), rgb(160, 0, 10)) : vgrad(0, 1, rgb(60, 20, 60), rgb(20, 0, 20)),
                Col{0, 0, 0, 0}, 0, false);
       }},
      {{"Spine_Pay_Table.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c);
         popupBoard(c);
         titleText(c, "MINI SPIN PAYS", w * 0.5f, 56, w * 0.6f, 54);
         // Three alike pays digit x 1,111,000, so 7 7 7 follows the rule with 7,777,000. Three
         // zeros would come to nothing by it, hence their own row.
         const char* rows[] = {"0 0 0   =   5,000,000", "7 7 7   =   7,777,000", "Three alike   =   digit x 1,111,000",
                               "Any other   =   the number x 1,000"};
         for (int i = 0; i < 4; ++i) whiteText(c, rows[i], w * 0.5f, 140 + i * 66.f, w * 0.8f, 36);
       }},
      {{"Plane_Back_Panle.png", "Misson_Back_Panle.png", "FreeCoinPenal.png", "Daily_Bonus_Popup.png", "OutOffCoinPenal.png", "Boost_Panle.png", "BounusSereenPenal.png", "BounusWinSereenPenal.png", "LostPopup.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c);
         popupBoard(c);
         if (m.name == "Misson_Back_Panle.png") titleText(c, "MISSIONS", w * 0.5f, 40, 320, 50);
         if (m.name == "Boost_Panle.png") titleText(c, "BOOSTERS", w * 0.5f, 40, 320, 50);
         if (m.name == "FreeCoinPenal.png") titleText(c, "FREE COINS", w * 0.5f, 40, 320, 50);
         if (m.name == "OutOffCoinPenal.png") {
           // Under the screen's line of text (at 360 of 640, the panel's middle
           // 25 units higher): an empty purse between two low stacks of coins.
           const float h = fh(c), base = h - 90;
           titleText(c, "OUT OF COINS", w * 0.5f, 60, 420, 60);
           for (float x : {w * 0.5f - 190, w * 0.5f + 190}) {
             // Coins go from the bottom up, 14 px apart, so a higher one covers the one below. The
             // dark ellipse 4 px lower shows as the coin's thickness.
             for (int k = 0; k < 3; ++k) {
               const float y = base + 10 - k * 14.f;
               c.ellipse(x, y + 4, 40, 13, solid(kGoldDark));
               c.ellipse(x, y, 40, 13, vgrad(y - 13, y + 13, kGoldLight, kGold));
             }
           }
           c.roundRect(w * 0.5f - 70, base - 70, w * 0.5f + 70, base + 30, 30, vgrad(base - 70, base + 30, rgb(170, 90, 40), rgb(90, 40, 16)));
           c.roundRect(w * 0.5f - 56, base - 84, w * 0.5f + 56, base - 62, 10, solid(rgb(120, 60, 24)));
           whiteText(c, "0", w * 0.5f, base - 18, 60, 56);
         }
       }},
      // The ad break's notice: its text lies along the top edge, so the panel
      // carries no title; between the two divider lines the screen places
      // (from 135 to 310 px down) sits a video screen with a play button.
      {{"AdsPopup.png"},
       [](const Match&, Canvas& c) {
         // 222 is about the middle of the gap from 135 to 310; the frame, 70 px either way, spans
         // 152 to 292 and its shadow ends at 300.
         const float w = fw(c), cx = w * 0.5f, cy = 222;
         popupBoard(c);
         c.roundRect(cx - 116, cy - 62, cx + 124, cy + 78, 18, solid(rgb(0, 0, 0, 0.35f)));  // shadow
         c.roundRect(cx - 120, cy - 70, cx + 120, cy + 70, 18, goldPaint(cy - 70, cy + 70));
         c.roundRect(cx - 110, cy - 60, cx + 110, cy + 60, 12, vgrad(cy - 60, cy + 60, rgb(40, 50, 90), rgb(10, 12, 30)));
         c.circle(cx, cy, 40, vgrad(cy - 40, cy + 40, rgb(255, 90, 90), kRed));
         // The tip reaches 24 px right against 13 px left, which puts the triangle's centre of
         // mass within 1 px of the circle's centre.
         c.polygon({{cx - 13, cy - 22}, {cx - 13, cy + 22}, {cx + 24, cy}}, solid(kWhite));
         c.roundRect(cx + 62, cy - 56, cx + 106, cy - 30, 6, solid(kGold));
         whiteText(c, "AD", cx + 84, cy - 43, 40, 22);
       }},
      // The help frame; the page dots sit on a dark plate in its lower rim
      // (the screen puts them 10 units above the frame's lower edge, from 68
      // units left of its middle to 52 right).
      {{"Help_Popup_Animation_Penal_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Frame 1 takes t 0 and any other number t 0.5, so the animation has two poses.
         glowingFrameBoard(c, m.a == 1 ? 0.f : 0.5f, rgb(110, 24, 110), rgb(40, 4, 50));
         const float x0 = w * 0.5f - 84, x1 = w * 0.5f + 68;
         c.roundRect(x0, h - 24, x1, h - 1, 11, solid(rgb(30, 2, 36)));
         c.roundRectStroke(x0, h - 24, x1, h - 1, 11, 2, solid(withAlpha(kGold, 0.8f)));
       }},
      {{"HelpBackPenal1.png", "MissonBackPenal.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.roundRect(2, 2, w - 2, h - 2, 20, solid(Col{0.08f, 0, 0.08f, 0.75f}));
         c.roundRectStroke(2, 2, w - 2, h - 2, 20, 3, solid(withAlpha(kGold, 0.7f)));
       }},
      {{"Quest_Panle.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         board(c, 4, 4, w - 4, h - 4, 20, rgb(120, 40, 120), rgb(60, 10, 70), 4);
       }},
      {{"HelpScreenAnimation_%d_%d.png"},
       [](const Match& m, Canvas& c) {
         // The catalogue pattern takes a single %d, so the page number is written in first: frame
         // 3 of page 2 asks for HelpScreenAnimation_2_%d.png and gets that page's own frame count.
         helpPage(m.a, m.b, lastFrame("HelpScreenAnimation_" + std::to_string(m.a) + "_%d.png"), c);
       }},
      {{"SettingPenal.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         board(c, 118, 98, w - 118, h - 110, 36, rgb(120, 30, 120), rgb(46, 6, 56), 8);
         const char* rows[3] = {"MUSIC", "SOUND", "NOTIFICATIONS"};
         // Measured up from the picture's lower edge, hence h - ys below: in a picture 640 high
         // the rows lie at 145, 225 and 315. The steps are uneven, 80 and then 90.
         const float ys[3] = {495, 415, 325};
         for (int i = 0; i < 3; ++i) {
           c.roundRect(260, h - ys[i] - 32, 960, h - ys[i] + 32, 18, solid(Col{0, 0, 0, 0.25f}));
           c.text(rows[i], 480, h - ys[i], 400, 40, titleFill(), kOutline, 2);
         }
       }},
      {{"SettingPenalUp.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         pill(c, 4, 6, w - 4, h - 6, kRed, "");
         titleText(c, "SETTINGS", w * 0.5f, h * 0.5f, w * 0.8f, h * 0.6f);
       }},
      {{"SettingPenalUp1.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Clear in the middle and darker outwards. The gradient is 0.7 of the width long, so the
         // side edges lie about 71 percent of the way to the full 0.6 black.
         c.fillSD(0, 0, w, h, [](float, float) { return -1.f; }, rgrad(w * 0.5f, h * 0.5f, w * 0.7f, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.6f}));
       }},
  };
}

}  // namespace assetgen::art
