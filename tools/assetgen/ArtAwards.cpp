// Painters of the level-up, win and award popups.
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen::art {

// The animated texts and stars share one scheme: the still picture is requested from cached under
// a key and the canvas size, and the frame number m.a goes only into the pulse or shine laid over
// it. Nothing that depends on the frame may therefore be drawn inside the cached lambda. Each
// lastFrame pattern has to name the same set as the painter's own pattern, or the phase would be
// worked out from another set's length.
std::vector<Painter> awardPainters() {
  return {
      {{"LevelUpPenalAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         // Frames count from 1, so the phase starts at 0 and the last of n frames gets (n - 1) /
         // n: with 10 frames it runs 0, 0.1 up to 0.9. It stops short of 1, so a looping set does
         // not show its first picture twice. The float cast keeps the division from dropping to 0.
         glowingFrameBoard(c, (m.a - 1) / float(lastFrame("LevelUpPenalAnimation_%d.png")), rgb(130, 30, 130), rgb(40, 4, 60));
       }},
      {{"LevelUpText_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("leveluptext", c.width(), c.height(), [&](Canvas& k) { titleText(k, "LEVEL UP!", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
         pulseShine(c, base, m.a, lastFrame("LevelUpText_%d.png"), 0.05f);
       }},
      {{"LevelUpStarAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("levelupstar", c.width(), c.height(), [&](Canvas& k) {
           star(k, w * 0.5f, h * 0.54f, h * 0.5f, goldPaint(0, h));
           // The smaller red star goes over the gold one on the same centre, which leaves a gold
           // rim.
           star(k, w * 0.5f, h * 0.54f, h * 0.36f, vgrad(0, h, rgb(255, 130, 60), rgb(200, 40, 10)));
         });
         pulseShine(c, base, m.a, lastFrame("LevelUpStarAnimation_%d.png"), 0.06f);
       }},
      {{"BonusCoinTextAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("bonuscoins", c.width(), c.height(), [&](Canvas& k) { titleText(k, "BONUS COINS", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
         pulseShine(c, base, m.a, lastFrame("BonusCoinTextAnimation_%d.png"), 0.04f);
       }},
      {{"LevelUpPenalBackCircle.png", "WinPopRoundAnimation.png", "BonusPopRoundAnimation.png", "FreeSpinPopRoundAnimation.png", "StarBackCircle.png"},
       [](const Match& m, Canvas& c) {
         // The first letter picks the tint: B pink, F light blue, and the level-up, win and star
         // circles fall through to gold. A new name in this list beginning with B or F takes that
         // tint too.
         Col col = m.name[0] == 'B' ? Col{1, 0.4f, 0.9f, 0.55f} : m.name[0] == 'F' ? Col{0.4f, 0.8f, 1, 0.55f} : Col{1, 0.85f, 0.4f, 0.55f};
         lightRays(c, 16, col);
       }},
      {{"WinPopStarAnimation.png", "BonusPopStarAnimation.png", "FreeSpinPopStarAnimation.png"},
       [](const Match& m, Canvas& c) {
         // The last argument is derived from the name's length, so it is the same on every run yet
         // differs between the three pictures: 23 letters give 22471, 25 give 24425 and 28 give
         // 27356.
         starField(c, 34, (unsigned)m.name.size() * 977u);
       }},
      {{"FreeSpinBackRound.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.ellipse(w * 0.5f, h * 0.5f, w * 0.48f, h * 0.46f, goldPaint(0, h));
         c.ellipse(w * 0.5f, h * 0.5f, w * 0.45f, h * 0.43f, rgrad(w * 0.5f, h * 0.4f, w * 0.5f, rgb(60, 170, 255), rgb(0, 30, 110)));
       }},
      {{"FreeSpinUpRound.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         c.ring(w * 0.5f, h * 0.5f, std::min(w, h) * 0.44f, 4, solid(withAlpha(kGoldLight, 0.8f)));
         // The white fades out between 0.14h and 0.34h, exactly the ellipse's top and bottom
         // (0.24h plus and minus 0.1h), so the highlight has no lower edge.
         c.ellipse(w * 0.5f, h * 0.24f, w * 0.3f, h * 0.1f, vgrad(h * 0.14f, h * 0.34f, Col{1, 1, 1, 0.35f}, Col{1, 1, 1, 0}));
       }},
      {{"FreeSpin10Animation_%d.png", "FreeSpin5Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         bool ten = starts(m.name, "FreeSpin10");
         // One painter serves both sets, so the key must differ with the number; a shared key
         // would mix up the "10" and the "5".
         const Canvas& base = cached(ten ? "fs10" : "fs5", c.width(), c.height(), [&](Canvas& k) {
           titleText(k, ten ? "10" : "5", w * 0.5f, h * 0.42f, w * 0.6f, h * 0.62f);
           whiteText(k, "FREE SPINS", w * 0.5f, h * 0.84f, w * 0.8f, h * 0.2f);
         });
         pulseShine(c, base, m.a, lastFrame(ten ? "FreeSpin10Animation_%d.png" : "FreeSpin5Animation_%d.png"), 0.07f);
       }},
      {{"BounusTitleAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("bonustitle", c.width(), c.height(), [&](Canvas& k) {
           // The rays are drawn first so that both words lie on top of them.
           k.rays(w * 0.5f, h * 0.5f, w * 0.45f, 12, 0, withAlpha(kGoldLight, 0.4f), Col{1, 1, 1, 0});
           titleText(k, "BONUS", w * 0.5f, h * 0.38f, w * 0.8f, h * 0.46f);
           k.text("GAME", w * 0.5f, h * 0.76f, w * 0.5f, h * 0.28f, solid(kWhite), kOutline, 3);
         });
         pulseShine(c, base, m.a, lastFrame("BounusTitleAnimation_%d.png"), 0.05f);
       }},
      {{"YouWinTextAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("youwin", c.width(), c.height(), [&](Canvas& k) { titleText(k, "YOU WIN", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.8f); });
         pulseShine(c, base, m.a, lastFrame("YouWinTextAnimation_%d.png"), 0.05f);
       }},
      {{"CongratulationTextAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("congrats", c.width(), c.height(), [&](Canvas& k) { titleText(k, "CONGRATULATIONS", w * 0.5f, h * 0.5f, w * 0.94f, h * 0.75f); });
         pulseShine(c, base, m.a, lastFrame("CongratulationTextAnimation_%d.png"), 0.04f);
       }},
      {{"ComplateNotifacationAnimation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         const Canvas& base = cached("questdone", c.width(), c.height(), [&](Canvas& k) {
           pill(k, 8, 8, k.width() - 8.f, k.height() - 8.f, kPurple, "");
           // The gradient spans the star's own height, 30 above to 30 below its centre, instead of
           // the whole banner, so the star shows the full range of gold.
           star(k, 60, h * 0.5f, 30, goldPaint(h * 0.5f - 30, h * 0.5f + 30));
           titleText(k, "MISSION COMPLETE!", w * 0.54f, h * 0.5f, w * 0.76f, h * 0.5f);
         });
         c.blit(base, 0, 0);
         // Dividing by n - 1 makes the sweep run the full way from 0 on frame 1 to 1 on the last
         // frame. The set needs at least two frames for this.
         shine(c, (m.a - 1) / float(lastFrame("ComplateNotifacationAnimation_%d.png") - 1), 0.5f);
       }},
      {{"FirstPopText.png"},
       [](const Match&, Canvas& c) {
         const float w = fw(c), h = fh(c);
         whiteText(c, "Turn the cards: their numbers add up.", w * 0.5f, h * 0.28f, w * 0.96f, h * 0.36f);
         whiteText(c, "The second joker ends the game!", w * 0.5f, h * 0.72f, w * 0.96f, h * 0.36f);
       }},
  };
}

}  // namespace assetgen::art
