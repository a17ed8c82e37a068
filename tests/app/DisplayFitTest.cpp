/*
 * Feeds window sizes in pixels to ComputeDisplayFit and compares the policy, view size, layer
 * offset and scales with a table built around the 1136 x 640 design size.
 */
#include <gtest/gtest.h>

#include "app/DisplayFit.h"

namespace {

struct FitCase {
  float w, h;
  FitPolicy policy;
  float viewW, viewH, offX, offY, bgScale, longX, longY;
};

class DisplayFitTable : public ::testing::TestWithParam<FitCase> {};

// For 2340 x 1080 the height stays 640 and the width becomes 640 * 2340 / 1080 = 1386.7. The
// offset is half the surplus, (1386.7 - 1136) / 2 = 125.3, and the background grows by 1386.7 /
// 1136 = 1.2206.
TEST_P(DisplayFitTable, MatchesTheFitTable) {
  const FitCase& c = GetParam();
  DisplayFit f = ComputeDisplayFit(c.w, c.h);
  EXPECT_EQ(f.policy, c.policy);
  EXPECT_NEAR(f.viewW, c.viewW, 0.1);
  EXPECT_NEAR(f.viewH, c.viewH, 0.1);
  EXPECT_NEAR(f.gameLayerX, c.offX, 0.1);
  EXPECT_NEAR(f.gameLayerY, c.offY, 0.1);
  EXPECT_NEAR(f.backgroundScale, c.bgScale, 0.001);
  EXPECT_EQ(f.longDeviceX, c.longX);
  EXPECT_EQ(f.longDeviceY, c.longY);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DisplayFitTable,
    ::testing::Values(
        // The design size itself.
        FitCase{1136, 640, FitPolicy::FixedWidth, 1136, 640, 0, 0, 1.0f, 0, 0},
        // 16:9 is a hair wider than 1136:640, so it takes the fixed-height row.
        FitCase{1920, 1080, FitPolicy::FixedHeight, 1137.8f, 640, 0.9f, 0, 1.0016f, 0, 0},
        // A long phone.
        FitCase{2340, 1080, FitPolicy::FixedHeight, 1386.7f, 640, 125.3f, 0, 1.2206f, 35, 0},
        // 4:3 tablet.
        FitCase{2048, 1536, FitPolicy::FixedWidth, 1136, 852, 0, 106, 1.3313f, 0, 0},
        // Portrait: the long-device value goes to y.
        FitCase{1080, 1920, FitPolicy::FixedWidth, 1136, 2019.6f, 0, 689.8f, 3.1556f, 0, 35}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, and each must be
      // unique, hence whole numbers as in "1920x1080".
      return std::to_string(int(info.param.w)) + "x" + std::to_string(int(info.param.h));
    });

// The design scale is 1136 / 640 = 1.775.
TEST(DisplayFit, ScreenSizeFollowsOrientation) {
  EXPECT_EQ(ComputeDisplayFit(1920, 1080).screenW, 1136);
  EXPECT_EQ(ComputeDisplayFit(1080, 1920).screenW, 640);
  EXPECT_FLOAT_EQ(ComputeDisplayFit(1920, 1080).designResolutionScale, 1.775f);
}

}  // namespace
