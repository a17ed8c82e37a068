// The pure rules of the ad flow, as tables.
#include <gtest/gtest.h>

#include "ads/rules/AdRules.h"

namespace {

using ads::AdKind;
using ads::WalkStep;

// Names match exactly: "admob" in lower case and "ADMOB " with a trailing space both give End for
// each kind. UNITY is the one row where the kinds differ, End for a banner but PassOver for the
// other two.
TEST(AdRules, EachNetworkNameActsByAdKind) {
  const struct {
    const char* entry;
    WalkStep banner, interstitial, reward;
  } cases[] = {
      {"ADMOB", WalkStep::AskAdMob, WalkStep::AskAdMob, WalkStep::AskAdMob},
      {"APPLOVIN", WalkStep::PassOver, WalkStep::PassOver, WalkStep::PassOver},
      {"STARTAPP", WalkStep::PassOver, WalkStep::PassOver, WalkStep::PassOver},
      {"FACEBOOK", WalkStep::PassOver, WalkStep::PassOver, WalkStep::PassOver},
      {"UNITY", WalkStep::End, WalkStep::PassOver, WalkStep::PassOver},
      {"admob", WalkStep::End, WalkStep::End, WalkStep::End},
      {"", WalkStep::End, WalkStep::End, WalkStep::End},
      {"ADMOB ", WalkStep::End, WalkStep::End, WalkStep::End},
  };
  for (const auto& c : cases) {
    // The same three expectations run for each entry, so the trace is what names the failing row.
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(ads::StepFor(AdKind::Banner, c.entry), c.banner);
    EXPECT_EQ(ads::StepFor(AdKind::Interstitial, c.entry), c.interstitial);
    EXPECT_EQ(ads::StepFor(AdKind::Reward, c.entry), c.reward);
  }
}

// The limit is inclusive: 1000 - 965 = 35 s passes with a counter of 35 and fails with 36. A
// counter of 0 allows an ad in the very second of the last one.
TEST(AdRules, InterstitialsAtLeastTheCounterApart) {
  const struct {
    long long now, last;
    int counter;
    bool allowed;
  } cases[] = {
      {1000, 990, 35, false},  // 10 s after a close
      {1000, 966, 35, false},  // 34 s
      {1000, 965, 35, true},   // exactly 35 s
      {1000, 965, 25, true},
      {1000, 1000, 0, true},   // no pacing
      {1000, 965, 36, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ads::FullAdAllowed(c.now, c.last, c.counter), c.allowed) << c.now - c.last << " s, " << c.counter;
}

TEST(AdRules, BannerViewScale) {
  // 1 - 100 / 1080 = 0.9074, the share of the height left beside the banner; no banner leaves the
  // full 1.
  EXPECT_NEAR(ads::BannerViewScale(100, 1080), 0.9074f, 0.0001f);
  EXPECT_FLOAT_EQ(ads::BannerViewScale(0, 1080), 1.0f);
  // Usable means above 0 and at most 1. A height of 1079 leaves 1/1080 and passes; 2000 gives a
  // negative scale and -50 one above 1, so both fail. A screen height of 0 must come out unusable
  // too.
  const struct {
    float height, screen;
    bool usable;
  } cases[] = {
      {100, 1080, true}, {0, 1080, true}, {1079, 1080, true},
      {1080, 1080, false},  // the banner would take the whole screen
      {2000, 1080, false}, {-50, 1080, false}, {100, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ads::IsUsableViewScale(ads::BannerViewScale(c.height, c.screen)), c.usable)
        << c.height << " on " << c.screen;
}

TEST(AdRules, AdBreakCondition) {
  // The first-launch values: 10 spins, one day before ads, 25 a day.
  const ads::AdBreakPacing secondDay{10, 10, true, 1, 2, 25, 0};
  struct Case {
    const char* what;
    ads::AdBreakPacing p;
    bool endOfFreeSpins, due;
  };
  // Copies the second-day values and changes the copy, so each row differs from the due case by
  // one field and a new result can be put down to that field.
  auto with = [&](auto change) {
    ads::AdBreakPacing p = secondDay;
    change(p);
    return p;
  };
  // A plain spin must hit the count exactly, so 11 of 10 is not due, while the end of free spins
  // also accepts a count already past it. The daily limit is inclusive: 25 shown is still due, 26
  // is not.
  const Case cases[] = {
      {"tenth spin on the second day", secondDay, false, true},
      {"first day", with([](auto& p) { p.daysPlayed = 1; }), false, false},
      {"ninth spin", with([](auto& p) { p.spinsSinceAdBreak = 9; }), false, false},
      {"eleventh spin", with([](auto& p) { p.spinsSinceAdBreak = 11; }), false, false},
      {"eleventh spin, end of free spins", with([](auto& p) { p.spinsSinceAdBreak = 11; }), true, true},
      {"ninth spin, end of free spins", with([](auto& p) { p.spinsSinceAdBreak = 9; }), true, false},
      {"reward pause running", with([](auto& p) { p.rewardPauseOver = false; }), false, false},
      {"25 interstitials today", with([](auto& p) { p.interstitialsToday = 25; }), false, true},
      {"26 interstitials today", with([](auto& p) { p.interstitialsToday = 26; }), false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ads::AdBreakDue(c.p, c.endOfFreeSpins), c.due) << c.what;
}

}  // namespace
