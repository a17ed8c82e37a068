// The win presentation's and the help panel's plain rules: the long-strip
// stars, the payline pictures, the star paths and where help pages rest.
#include <gtest/gtest.h>

#include "slot/rules/Presentation.h"

using namespace slot;

namespace {

TEST(LongStripStars, OnlyTheLongStripsOfReelsFourAndFive) {
  struct Case {
    int reel, loop;
    bool stars;
  } cases[] = {{4, 55, false}, {4, 56, true}, {4, 65, true}, {5, 80, false}, {5, 81, true},
               {5, 95, true},  {3, 95, false}, {1, 99, false}};
  for (const Case& c : cases) EXPECT_EQ(HasLongStripStars(c.reel, c.loop), c.stars) << c.reel << " " << c.loop;
}

TEST(Paylines, PicturesAndStarsOfEachPayline) {
  // Paylines 1 to 3 share payline 1's pictures; past 9 there are none of their own.
  const int picture[16] = {0, 1, 1, 1, 4, 5, 6, 7, 8, 9, 1, 1, 1, 1, 1, 1};
  for (int line = 1; line <= 15; ++line) {
    EXPECT_EQ(LinePicture(line), picture[line]) << line;
    EXPECT_EQ(HasLineStars(line), line <= 9) << line;
  }
  EXPECT_FLOAT_EQ(PresentationCycleSeconds(1), 4.3f);
  EXPECT_FLOAT_EQ(PresentationCycleSeconds(3), 8.9f);
}

TEST(StarPaths, EveryPaylinesStarsAreGoneBeforeItsPaylineIsShownAlone) {
  // The stars wait 0.5 s and run their path while all paylines show (2.0 s):
  // a star still running would be hidden with its payline and jump on the next cycle.
  for (int line = 1; line <= 9; ++line) {
    const StarPath p = LineStarPath(line);
    EXPECT_GT(p.count, 0) << line;
    EXPECT_LE(kLineStarDelay + StarPathSeconds(p), kAllLinesSeconds + 1e-6f) << line;
  }
  EXPECT_EQ(LineStarPath(10).count, 0);
  // A lap around a long strip takes one second.
  for (int reel : {4, 5}) {
    const StarPath p = LongStripStarPath(reel);
    EXPECT_FLOAT_EQ(StarPathSeconds(p), 1.0f) << reel;
  }
}

TEST(HelpPages, WhereTheDraggedPagesComeToRest) {
  struct Case {
    float page0X, page4X;  // after the drag
    int touched;
    float d;  // the drag's length, left negative
    int rest;
  } cases[] = {
      {432 + 10, 432 + 3790, 0, 10, 0},        // page 0 pulled right: back to page 0
      {432 - 349, 432 + 3431, 0, -349, 0},      // short: springs back
      {432 - 351, 432 + 3429, 0, -351, 1},      // long: the next page
      {432 - 945 - 200, 432 + 2635, 1, +200, 1},
      {432 - 945 + 351, 432 + 3186, 1, +351, 0},
      {432 - 1890 - 900, 432 + 990, 2, -900, 3},  // one page per drag
      {432 - 3780 - 1, 431, 4, -1, 4},          // page 4 pulled left: stays on page 4
      {432 - 3780 + 351, 432 + 351, 4, +351, 3},
      {432 - 3780 - 351, 432 - 351, 3, -351, 4},  // past the end: page 4
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelpPageAfterDrag(c.page0X, c.page4X, c.touched, c.d), c.rest) << c.touched << " " << c.d;
  EXPECT_FLOAT_EQ(HelpPageX(0, 0), 432);
  EXPECT_FLOAT_EQ(HelpPageX(4, 1), 432 + 3 * 945);
  EXPECT_FLOAT_EQ(HelpPageX(0, 4), 432 - 4 * 945);
}

}  // namespace
