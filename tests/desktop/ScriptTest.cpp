// Automation script parsing.
#include <gtest/gtest.h>

#include "desktop/Script.h"

using desktop::ScriptCommand;

namespace {

// The text puts 12.0 before 11.5, so the tap comes out first although the drag is written first.
// It also mixes in a comment, a blank line, a CRLF ending and leading spaces, none of which may
// become a command or an error.
TEST(RunnerScript, ParsesEveryCommandInTimeOrder) {
  const std::string text =
      "# comment\n"
      "\n"
      "at 12.0 drag 400 300 900 300 0.3\n"
      "at 11.5 tap 568 365\r\n"
      "at 13 key back\n"
      "   at 14.0 background\n"
      "at 14.5 foreground\n"
      "at 15.0 screenshot out/home.png\n"
      "at 15.0 dump out/state.json\n"
      "at 20.0 quit\n";
  std::vector<ScriptCommand> c;
  std::string err;
  ASSERT_TRUE(desktop::parseScript(text, c, err)) << err;
  // Fatal, because the checks below index up to c[7].
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[0].kind, ScriptCommand::Kind::Tap);
  EXPECT_DOUBLE_EQ(c[0].at, 11.5);
  EXPECT_FLOAT_EQ(c[0].x1, 568);
  EXPECT_FLOAT_EQ(c[0].y1, 365);
  // Comment and blank lines count too: comment 1, blank 2, drag 3, tap 4. Sorting must not change
  // the number.
  EXPECT_EQ(c[0].line, 4);
  EXPECT_EQ(c[1].kind, ScriptCommand::Kind::Drag);
  EXPECT_FLOAT_EQ(c[1].x2, 900);
  // The expected value is the float 0.3f widened to double, about 0.30000001, which is not within
  // EXPECT_DOUBLE_EQ's few units of the double 0.3.
  EXPECT_DOUBLE_EQ(c[1].duration, 0.3f);
  EXPECT_EQ(c[2].key, engine::KeyCode::Back);
  EXPECT_EQ(c[3].kind, ScriptCommand::Kind::Background);
  EXPECT_EQ(c[4].kind, ScriptCommand::Kind::Foreground);
  // Same time: file order kept.
  EXPECT_EQ(c[5].kind, ScriptCommand::Kind::Screenshot);
  EXPECT_EQ(c[5].file, "out/home.png");
  EXPECT_EQ(c[6].kind, ScriptCommand::Kind::Dump);
  EXPECT_EQ(c[7].kind, ScriptCommand::Kind::Quit);
}

TEST(RunnerScript, BadLinesNameTheirLineNumber) {
  using namespace std::string_literals;
  // line is a std::string and the NUL cases use the s suffix, because a const char* would end at
  // the NUL and lose the part under test. The time limit is 365 * 86400 = 31536000 seconds, so
  // 31536001 is the first whole second beyond it.
  const struct {
    std::string line;
    const char* says;
  } cases[] = {
      {"tap 1 2", "expected 'at TIME COMMAND'"},
      {"at", "missing command"},
      {"at 1.0", "missing command"},
      {"at soon tap 1 2", "time must be"},
      {"at -1 tap 1 2", "time must be"},
      {"at nan tap 1 2", "time must be"},
      {"at 1 tap 1", "tap takes X Y"},
      {"at 1 tap 1 2 3", "tap takes X Y"},
      {"at 1 tap x 2", "'x' is not a number"},
      {"at 1 drag 1 2 3 4", "drag takes"},
      {"at 1 drag 1 2 3 4 -1", "drag duration"},
      {"at 1 key home", "unknown key 'home'"},
      {"at 1 key", "key takes"},
      {"at 1 quit now", "quit takes no arguments"},
      {"at 1 screenshot", "one file name"},
      {"at 1 dump a b", "one file name"},
      {"at 1 jump", "unknown command 'jump'"},
      // Numbers are decimal and whole tokens; times stay within a year.
      {"at 0x10 quit", "time must be"},
      {"at inf quit", "time must be"},
      {"at 1e300 quit", "time must be"},
      {"at 31536001 quit", "time must be"},
      {"at 1 tap 1 2\0garbage"s, "NUL byte"},
      {"at 1 screenshot a.png\0.txt"s, "NUL byte"},
      {"at 1 tap 0x10 2", "is not a number"},
      {"at 1 drag 1 2 3 4 1e9", "drag duration"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptCommand> out;
    std::string err;
    // The bad line is always the third, between valid ones, so the reported number has to be
    // counted and cannot be a constant 1.
    const std::string text = "# first line\nat 0.5 tap 1 1\n" + c.line + "\nat 9 quit\n";
    EXPECT_FALSE(desktop::parseScript(text, out, err));
    // rfind with position 0 tests only the start of the string, so the message must begin with
    // this prefix.
    EXPECT_EQ(err.rfind("line 3: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_TRUE(out.empty());
  }
}

TEST(RunnerScript, FilesThatCannotBeReadAreErrors) {
  // Opening a folder for reading can succeed on Linux, so it needs its own check. /dev/zero opens
  // and reads well but has no end.
  const struct {
    const char* path;
    const char* says;
  } cases[] = {
      {"/nonexistent/script.txt", "cannot open it"},
      {"/", "is a folder"},
      {"/dev/zero", "larger than"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> out;
    std::string err;
    EXPECT_FALSE(desktop::loadScript(c.path, out, err)) << c.path;
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

}  // namespace
