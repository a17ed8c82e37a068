/*
 * Checks the clock and the device services through process-wide static calls, so a setting made in
 * one test stays until something replaces it. The clock tests put Clock into a mode and read it
 * back with nowMs(). The link tests replace the program that opens links: a small script records
 * what it was given, and the test reads the recording back from disk. Where the outcome is a
 * refusal or a failure, a log capture counts the lines that the call wrote.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestSupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"

using engine::Clock;
using engine::Device;

TEST(Clock, ManualOffsetAndStart) {
  // A manual time stands still, so both reads can be exact: 1766440000000 plus one day of 86400000
  // ms gives 1766526400000.
  Clock::setManual(1766440000000LL);
  EXPECT_EQ(Clock::nowMs(), 1766440000000LL);
  Clock::advance(86400000LL);
  EXPECT_EQ(Clock::nowMs(), 1766526400000LL);

  // A fixed start runs on with the steady clock: never before the start, and
  // not far past it in the moment this test takes.
  Clock::setStart(1000);
  // Later reads are compared with this one rather than with 1000, because time has already run on.
  // After advance(500) only a lower bound holds, for the same reason.
  int64_t a = Clock::nowMs();
  EXPECT_GE(a, 1000);
  EXPECT_LT(a, 1000 + 60000);
  Clock::advance(500);
  EXPECT_GE(Clock::nowMs(), a + 500);

  Clock::useSystem();
  int64_t sys = Clock::nowMs();
  // An offset shifts the system time, here one day back. The two reads happen at different
  // moments, so their difference is a day less the time between them; the tolerance of a minute
  // absorbs that.
  Clock::setOffset(-86400000LL);
  int64_t shifted = Clock::nowMs();
  EXPECT_NEAR(static_cast<double>(sys - shifted), 86400000.0, 60000.0);
  EXPECT_GT(sys, 1700000000000LL);  // a plausible epoch time in milliseconds
  Clock::useSystem();
}

// Extreme starts, offsets and advances neither overflow (UBSan) nor give a time
// a wall clock cannot show.
TEST(Clock, StaysInTheWallClockRangeAtTheEdges) {
  // In the last row the expected result is kMaxMs and not kMaxMs - 1000. The held time keeps its
  // raw value and is limited only when read: INT64_MAX - 1000 is still past the end. The row with
  // two advances needs sums that stop at the limit, since adding INT64_MAX twice would overflow.
  const struct {
    const char* label;
    // A plain function pointer is enough because the lambdas capture nothing; each works on
    // Clock's static state.
    void (*set)();
    int64_t want;  // -1: only in range
  } cases[] = {
      {"start at the largest int64", [] { Clock::setStart(INT64_MAX); }, Clock::kMaxMs},
      {"manual at the smallest int64", [] { Clock::setManual(INT64_MIN); }, 0},
      {"offset of the largest int64", [] { Clock::setOffset(INT64_MAX); }, Clock::kMaxMs},
      {"offset of the smallest int64", [] { Clock::setOffset(INT64_MIN); }, 0},
      {"advance past the end", [] { Clock::setManual(Clock::kMaxMs); Clock::advance(INT64_MAX); }, Clock::kMaxMs},
      {"advance before the epoch", [] { Clock::setManual(5); Clock::advance(INT64_MIN); }, 0},
      {"twice the largest advance", [] { Clock::setManual(0); Clock::advance(INT64_MAX); Clock::advance(INT64_MAX); }, Clock::kMaxMs},
      {"back again from a held end", [] { Clock::setManual(INT64_MAX); Clock::advance(-1000); }, Clock::kMaxMs},
  };
  for (const auto& c : cases) {
    c.set();
    const int64_t now = Clock::nowMs();
    EXPECT_TRUE(Clock::isWallClockMs(now)) << c.label << ": " << now;
    if (c.want >= 0) {
      EXPECT_EQ(now, c.want) << c.label;
    }
  }
  // Both ends of the range are inclusive: 0 and kMaxMs are accepted results above, while one step
  // outside either end is not.
  EXPECT_FALSE(Clock::isWallClockMs(-1));
  EXPECT_FALSE(Clock::isWallClockMs(Clock::kMaxMs + 1));
  Clock::useSystem();
}

class OpenUrlTest : public ::testing::Test {
 protected:
  // The script writes to a .tmp file and renames it when complete. A rename within one folder is
  // atomic, so args() finds either no file or the whole of it, never half the arguments.
  void SetUp() override {
    // An opener that writes its arguments, one per line, to a file.
    out = dir.file("args.txt");
    std::string script = dir.write("opener.sh",
                                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                       out + ".tmp\"\nmv \"" + out + ".tmp\" \"" + out + "\"\n");
    ::chmod(script.c_str(), 0755);
    Device::setOpener(script);
  }
  void TearDown() override { Device::setOpener(""); }
  // Waits for the opener (a separate process) to have written its file.
  std::string args() {
    // Polls up to 5000 times with a pause of 1 ms, so at least five seconds pass before it gives
    // up. The text returned then matches no link and makes the comparison fail readably.
    for (int i = 0; i < 5000; ++i) {
      std::ifstream in(out);
      if (in) return std::string(std::istreambuf_iterator<char>(in), {});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "(opener never ran)";
  }
  mgtest::ScratchDir dir;
  std::string out;
};

TEST_F(OpenUrlTest, LinkReachesOpenerAsOneArgumentWithoutShell) {
  // The link holds spaces, a command substitution, backquotes, a semicolon and a pipe. A shell
  // would split or run these.
  const std::string link =
      "mailto:to=support@example.com?cc=&subject=Marigold Reels Review &body=$(touch x); `id` | rm";
  EXPECT_TRUE(Device::openURL(link));
  // The script prints one line per argument, so a link split at its spaces would come back as
  // several lines and not equal the link plus one newline.
  EXPECT_EQ(args(), link + "\n");
  EXPECT_FALSE(std::ifstream(dir.file("x")).good());
}

TEST_F(OpenUrlTest, OnlyWebAndMailLinks) {
  struct Case {
    const char* url;
    bool ok;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=x", true},
      {"HTTP://example.com", true},
      {"mailto:a@b.c", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x", false},
      {"-e http://x", false},
      {"http://", false},
      {"https://x\n--help", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Device::isOpenableURL(c.url), c.ok);
    if (!c.ok) {
      // A new capture for each link makes the count of one apply to that link alone.
      mgtest::LogCapture logs;
      EXPECT_FALSE(Device::openURL(c.url));
      EXPECT_EQ(logs.count("open url: refused"), 1) << logs.all();
    }
  }
}

TEST(OpenUrl, MissingOpenerReportsFailure) {
  Device::setOpener("no-such-opener-program");
  mgtest::LogCapture logs;
  EXPECT_FALSE(Device::openURL("https://example.com"));
  EXPECT_EQ(logs.count("cannot start no-such-opener-program"), 1) << logs.all();
  Device::setOpener("");
}

// xdg-open ends with a failure status when nothing handles the link (no mail
// application): the link counts as not opened.
TEST(OpenUrl, AnOpenerThatEndsWithAFailureDidNotOpenTheLink) {
  mgtest::LogCapture logs;
  // The standard programs false and true do nothing but end with status 1 and 0. The differing
  // results show that openURL() looks at how the opener ended, not just whether it started.
  Device::setOpener("false");
  EXPECT_FALSE(Device::openURL("mailto:to=a@b.c?cc="));
  EXPECT_EQ(logs.count("could not open the mailto link"), 1) << logs.all();
  EXPECT_EQ(logs.count("a@b.c"), 0) << "the address stays out of the log";
  Device::setOpener("true");
  EXPECT_TRUE(Device::openURL("https://example.com"));
  Device::setOpener("");
}

TEST(MessageBox, WithoutWindowGoesToLog) {
  Device::setWindowAvailable(false);
  mgtest::LogCapture logs;
  // The message comes first and the title second in the call, but the log line puts the title
  // before the message.
  Device::messageBox("Please Try After Sometime", "No Ads To Display");
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0], "message box: No Ads To Display: Please Try After Sometime");
}
