#pragma once
// Rules of the win presentation and the help panel that need no screen: when
// the long-strip stars run, how long a payline cycle lasts, which picture a
// payline is drawn with, the paths of the running stars, and where the help
// pages come to rest after a drag.
#include <array>

#include "slot/rules/SlotTypes.h"

namespace slot {

// --- long-strip stars (the anticipation of the last reels) ---

// Reels 4 and 5 get their stars when their strips are long enough to keep the
// player waiting: 56 positions or more on reel 4, 81 or more on reel 5. The
// earlier reels never do.
constexpr bool HasLongStripStars(int reel, int reelLoopCount) {
  return (reel == 4 && reelLoopCount >= 56) || (reel == 5 && reelLoopCount >= 81);
}
// The five stars of reel 4 carry the tags 2001..2005, those of reel 5 3001..3005.
constexpr int LongStripStarTag(int reel) { return reel == 4 ? 2001 : 3001; }
constexpr int kLongStripStars = 5;

// --- payline cycles ---

// A cycle shows every winning payline at once for 2.0 s (with its stars), then
// each one alone for 2.3 s.
constexpr float kAllLinesSeconds = 2.0f;
constexpr float kOneLineSeconds = 2.3f;
constexpr float PresentationCycleSeconds(int winningLines) {
  return kAllLinesSeconds + kOneLineSeconds * static_cast<float>(winningLines);
}
// Only paylines 1 to 9 have star paths (and positions and colours).
constexpr int kLinesWithStars = 9;
constexpr bool HasLineStars(int payline) { return payline >= 1 && payline <= kLinesWithStars; }
// Paylines 1 to 3 are straight rows that differ only in their place: they share
// the pictures of payline 1. Paylines past 9 have no pictures of their own and
// are drawn as payline 1 too.
constexpr int LinePicture(int payline) { return payline <= 3 || payline > kLinesWithStars ? 1 : payline; }

// --- star paths ---

// One step of a star's path. Move: in `seconds` to (x, y); Jump: to (x, y) at
// once; Turn: the rotation becomes `angle` at once; Pause: `seconds` still.
struct StarStep {
  enum Kind { Move, Jump, Turn, Pause };
  Kind kind;
  float seconds;
  float x, y;
  float angle;
};
constexpr StarStep StarMove(float s, float x, float y) { return {StarStep::Move, s, x, y, 0}; }
constexpr StarStep StarJump(float x, float y) { return {StarStep::Jump, 0, x, y, 0}; }
constexpr StarStep StarTurn(float angle) { return {StarStep::Turn, 0, 0, 0, angle}; }
constexpr StarStep StarPause(float s) { return {StarStep::Pause, s, 0, 0, 0}; }

constexpr int kMaxStarSteps = 14;
struct StarPath {
  float startX, startY;
  int count;
  std::array<StarStep, kMaxStarSteps> steps;
};

// A path from its start and its steps (at most kMaxStarSteps).
template <size_t N>
constexpr StarPath MakeStarPath(float x, float y, const StarStep (&steps)[N]) {
  static_assert(N <= kMaxStarSteps, "a star path has at most kMaxStarSteps steps");
  StarPath p{x, y, static_cast<int>(N), {}};
  for (size_t i = 0; i < N; ++i) p.steps[i] = steps[i];
  return p;
}

constexpr float StarPathSeconds(const StarPath& p) {
  float s = 0;
  for (int i = 0; i < p.count; ++i) s += p.steps[static_cast<size_t>(i)].seconds;
  return s;
}

// The stars of a payline wait 0.5 s, are shown, run their path over the
// payline's picture (its own coordinates) and remove themselves; rotation 90
// at the start. Paylines 1 to 9 only.
constexpr float kLineStarDelay = 0.5f;
constexpr float kLineStarStartAngle = 90.0f;
constexpr int kLineStarsPerLine = 3;
constexpr StarPath LineStarPath(int payline) {
  switch (payline) {
    case 1:
    case 2:
    case 3:
      return MakeStarPath(79, 77, {StarMove(1.0f, 900, 77)});
    case 4:
      return MakeStarPath(
          67, 414,
          {StarMove(0.3f, 97, 414), StarTurn(135), StarJump(110, 374), StarMove(0.5f, 460, 50), StarTurn(45),
           StarJump(534, 173), StarMove(0.5f, 820, 430), StarTurn(90), StarMove(0.1f, 939, 412)});
    case 5:
      return MakeStarPath(
          26, 34,
          {StarMove(0.3f, 106, 35), StarTurn(45), StarJump(137, 103), StarMove(0.5f, 452, 393), StarTurn(135),
           StarJump(518, 295), StarMove(0.5f, 833, 23), StarTurn(90), StarJump(932, 34), StarPause(0.2f)});
    case 6:
      return MakeStarPath(
          43, 124,
          {StarMove(0.3f, 153, 122), StarTurn(40), StarJump(193, 213), StarMove(0.2f, 221, 245), StarTurn(90),
           StarJump(350, 223), StarMove(0.5f, 704, 223), StarTurn(140), StarJump(760, 125),
           StarMove(0.3f, 785, 95), StarTurn(90), StarJump(900, 121), StarPause(0.2f)});
    case 7:
      return MakeStarPath(
          50, 180,
          {StarMove(0.3f, 153, 180), StarTurn(140), StarJump(203, 80), StarMove(0.2f, 224, 56), StarTurn(90),
           StarJump(350, 80), StarMove(0.5f, 698, 80), StarTurn(40), StarJump(748, 175),
           StarMove(0.3f, 768, 202), StarTurn(90), StarJump(900, 180), StarPause(0.2f)});
    case 8:
      return MakeStarPath(
          53, 324,
          {StarMove(0.5f, 389, 326), StarTurn(140), StarJump(440, 222), StarMove(0.5f, 544, 97), StarTurn(90),
           StarJump(658, 122), StarMove(0.5f, 962, 122)});
    case 9:
      return MakeStarPath(
          63, 123,
          {StarMove(0.5f, 383, 123), StarTurn(40), StarJump(440, 229), StarMove(0.5f, 534, 347), StarTurn(90),
           StarJump(660, 324), StarMove(0.5f, 965, 324)});
    default:
      return StarPath{0, 0, 0, {}};
  }
}

// The long-strip stars circle their reel (in the centre panel's coordinates),
// over and over: up the left side, along the top, down the right side, back
// along the bottom, turning a quarter at each corner.
constexpr StarPath LongStripStarPath(int reel) {
  if (reel == 4)
    return MakeStarPath(500, 177,
                        {StarTurn(0), StarMove(0.3f, 500, 507), StarTurn(90), StarJump(642, 478),
                         StarMove(0.2f, 694, 478), StarTurn(180), StarJump(668, 422), StarMove(0.3f, 668, 4),
                         StarTurn(270), StarJump(533, 38), StarMove(0.2f, 470, 38)});
  if (reel == 5)
    return MakeStarPath(658, 133,
                        {StarTurn(0), StarMove(0.3f, 658, 500), StarTurn(90), StarJump(808, 480),
                         StarMove(0.2f, 844, 477), StarTurn(180), StarJump(827, 394), StarMove(0.3f, 827, 18),
                         StarTurn(270), StarJump(705, 38), StarMove(0.2f, 637, 38)});
  return StarPath{0, 0, 0, {}};
}

// --- help panel ---

constexpr int kHelpPages = 5;
// Pages stand side by side, one page width apart; the one shown rests at the
// middle of the page frame.
constexpr float kHelpPageWidth = 945.0f;
constexpr float kHelpRestX = 432.0f;
// A drag of more than this (in the play screen's units) turns the page.
constexpr float kHelpTurnDistance = 350.0f;

// The page that comes to rest after a drag that began on page `touched`:
// dragged past either end, the end page; otherwise the next page for a drag of
// more than 350 units to the left (d < -350), the previous one for more than
// 350 to the right, else the touched page again. Never outside 0..4.
constexpr int HelpPageAfterDrag(float page0X, float page4X, int touched, float d) {
  if (page0X >= kHelpRestX) return 0;
  if (page4X <= kHelpRestX) return kHelpPages - 1;
  int page = touched;
  if (d > kHelpTurnDistance) page = touched - 1;
  if (d < -kHelpTurnDistance) page = touched + 1;
  return page < 0 ? 0 : (page > kHelpPages - 1 ? kHelpPages - 1 : page);
}
// Where page `page` stands while page `current` rests.
constexpr float HelpPageX(int page, int current) {
  return kHelpRestX + kHelpPageWidth * static_cast<float>(page - current);
}

}  // namespace slot
