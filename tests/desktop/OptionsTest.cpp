// The runner's command line.
#include <gtest/gtest.h>

#include <vector>

#include "desktop/Options.h"

using desktop::Options;

namespace {
// Runs the runner's option parser on argument lists and checks either the fields it fills or that
// it refuses with a message. The helper puts a program name in front, as a real argv has, so the
// tests list just the options. Good values, bad values and the limits themselves each have a test,
// and the last two meet at the same borders.
bool parse(std::vector<const char*> args, Options& o, std::string& err) {
  args.insert(args.begin(), "marigold");
  return desktop::parseOptions(static_cast<int>(args.size()), args.data(), o, err);
}
}  // namespace

TEST(RunnerOptions, ParsesEveryOption) {
  Options o;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--fixed-step", "--fast", "--seed", "42", "--window", "1920x1080", "--resources",
                     "res", "--store", "s.db", "--settings", "set.plist", "--clock-start", "1700000000000",
                     "--script", "a.txt", "--seconds", "12.5", "--scene", "DoubleScreen"},
                    o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fixedStep);
  EXPECT_TRUE(o.fast);
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.windowWidth, 1920);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_EQ(o.resources, "res");
  EXPECT_EQ(o.store, "s.db");
  EXPECT_EQ(o.settings, "set.plist");
  EXPECT_TRUE(o.hasClockStart);
  EXPECT_EQ(o.clockStartMs, 1700000000000LL);
  EXPECT_EQ(o.script, "a.txt");
  EXPECT_DOUBLE_EQ(o.seconds, 12.5);
  EXPECT_EQ(o.scene, "DoubleScreen");

  Options defaults;
  ASSERT_TRUE(parse({}, defaults, err));
  EXPECT_FALSE(defaults.headless);
  // A negative value marks a run without --seconds; the option itself cannot produce one, since
  // "-2" is refused.
  EXPECT_LT(defaults.seconds, 0);
}

TEST(RunnerOptions, RejectsBadInputWithAMessage) {
  // Several rows sit just past a border: 4294967296 is one more than 32 unsigned bits hold, and
  // 31536001 is one second over kMaxRunSeconds.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},          {"--seed"},          {"--seed", "-1"},       {"--seed", "4294967296"},
      {"--seed", "12abc"},  {"--window", "800"}, {"--window", "0x600"},  {"--window", "axb"},
      {"--seconds", "-2"},  {"--seconds", "nan"}, {"--clock-start", "x"}, {"--store", ""}, {"--scene", ""},
      {"headless"},
      // Numbers are decimal: no sign, space or other base.
      {"--seed", "+5"},     {"--seed", " 5"},    {"--seconds", "0x10"},  {"--window", "+800x600"},
      // Values no run or wall clock can have.
      {"--seconds", "1e300"}, {"--seconds", "31536001"}, {"--clock-start", "9223372036854775807"},
      {"--clock-start", "253402300800000"}, {"--clock-start", "-1"},
  };
  for (const auto& args : bad) {
    Options o;
    // A new string for each row, so a message left by an earlier one cannot pass for this one's.
    std::string err;
    EXPECT_FALSE(parse(args, o, err)) << args[0];
    EXPECT_FALSE(err.empty()) << args[0];
  }
}

TEST(RunnerOptions, LimitsThemselvesAreAccepted) {
  Options o;
  std::string err;
  // Each value is one below a refused one: 31536000 against 31536001, and 253402300799999 against
  // 253402300800000.
  ASSERT_TRUE(parse({"--seconds", "31536000", "--clock-start", "253402300799999"}, o, err)) << err;
  EXPECT_DOUBLE_EQ(o.seconds, desktop::kMaxRunSeconds);
  EXPECT_EQ(o.clockStartMs, 253402300799999LL);
  // The lower end: 0 is a valid start, while -1 is refused above.
  ASSERT_TRUE(parse({"--clock-start", "0"}, o, err)) << err;
}
