// Painters of the cards of the bonus and double-up games.
#include "ArtKit.h"

#include <cmath>

namespace assetgen::art {
namespace {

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
  // At frame 12 the cosine and at frame 13 the sine both come to about 0; the floor keeps a sliver
  // 0.04 * 160 = 6.4 px wide, before lift, so the card does not vanish between its two sides.
  sx = std::max(sx, 0.04f);
  // Back and face each cover half of one sine arch, so the card grows from 1.0 at frame 1 to 1.08
  // at frames 12 and 13 and is back at 1.0 by frame 20.
  float lift = 1.f + 0.08f * std::sin((face ? 0.5f + t * 0.5f : t * 0.5f) * kPi);
  // The card is painted flat with a 4 px margin all round, then squashed as one picture by
  // drawImage, so its pattern narrows with it.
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

}  // namespace

std::vector<Painter> cardPainters() {
  return {
      {{"CardPlay_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         if (m.a == 0) cardBack(c, 1, 1, w - 1, h - 1); else cardFace(c, 1, 1, w - 1, h - 1, m.a);
       }},
      {{"Card_Swip_Animation_%d_%d.png"},
       [](const Match& m, Canvas& c) {
         paintCardSwipe(m.a, m.b, c);
       }},
      {{"Card_Swip_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         paintCardSwipe(0, m.a, c);
       }},
      {{"Left_Card_Animation_%d.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         // Dividing by the last frame number, not by one less, leaves t short of 1, so the loop
         // does not show its first position twice.
         float t = (m.a - 1) / float(lastFrame("Left_Card_Animation_%d.png"));
         // Counting down paints the deepest card first, 16 px right and 12 px down, and leaves the
         // unshifted one on top.
         for (int k = 4; k >= 0; --k) cardBack(c, 20 + k * 4.f, 10 + k * 3.f, w - 30 + k * 4.f, h - 20 + k * 3.f);
         shine(c, t, 0.5f);
       }},
      {{"BigJokerImages.png", "SmallJokerImages.png"},
       [](const Match& m, Canvas& c) {
         const float w = fw(c), h = fh(c);
         float s = m.name[0] == 'B' ? 1.f : 0.42f;
         c.rays(w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f, 10, 0, withAlpha(kGoldLight, 0.5f), Col{1, 1, 1, 0});
         // One canvas serves both jokers: the first is already composited into c when the second
         // is painted over it.
         Canvas card(88, 114);
         cardFace(card, 0, 0, 88, 114, 5);
         c.drawImage(card, w * 0.5f - 40 * s, h * 0.5f + 6 * s, 1.4f * s, 1.4f * s, 1.f, -12);
         cardFace(card, 0, 0, 88, 114, 7);
         c.drawImage(card, w * 0.5f + 40 * s, h * 0.5f + 6 * s, 1.4f * s, 1.4f * s, 1.f, 12);
       }},
      {{"CardSwipSpriteBackCircle.png"}, [](const Match&, Canvas& c) { lightRays(c, 16, kGoldLight); }},
      {{"CardSwipSpriteBackStar.png"}, [](const Match&, Canvas& c) { starField(c, 26, 77); }},
  };
}

}  // namespace assetgen::art
