/*
 * Checks how settings are declared, parsed, refused and handed on to the HTTP client and the
 * random generator. Text goes in through loadString or loadFile, values come back through getters,
 * and a log capture shows what was reported about refused lines. Settings is one process-wide
 * object, so resets keep loaded values from leaking between tests. Callers' own keys are declared
 * before a load.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"

using engine::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  // HttpClient keeps what applyToPlatform gave it apart from Settings, so both are reset;
  // otherwise a 2500 ms timeout would carry over into later tests.
  void TearDown() override {
    Settings::getInstance().reset();
    engine::HttpClient::getInstance().resetSettings();
  }
};

TEST_F(SettingsTest, Defaults) {
  Settings& s = Settings::getInstance();
  s.reset();
  EXPECT_EQ(s.caFile(), "");
  EXPECT_EQ(s.httpConnectTimeoutMs(), 5000);
  EXPECT_EQ(s.httpTotalTimeoutMs(), 15000);
  EXPECT_EQ(s.httpMaxResponseBytes(), 1048576u);
  EXPECT_EQ(s.storePath(), "");
  EXPECT_FALSE(s.hasSeed());
  // The engine knows no key of a game.
  EXPECT_FALSE(s.isDeclared("server.base_url"));
  EXPECT_FALSE(s.isDeclared("links.store_page"));
}

// A key declared by its user: its default, a value from a file, and the
// whole-number range checked as for the engine's own keys.
TEST_F(SettingsTest, DeclaredKeysOfTheCaller) {
  Settings& s = Settings::getInstance();
  s.declare("test.page", "https://example.com/a");
  s.declareWholeNumber("test.retries", "3", 0, 9);
  EXPECT_EQ(s.get("test.page"), "https://example.com/a");
  EXPECT_EQ(s.getWholeNumber("test.retries"), 3);
  mgtest::LogCapture logs;
  // The first line is taken and the second turned down on its own: 12 lies outside 0 to 9, so
  // test.retries stays at 3.
  s.loadString("test.page = https://example.com/b\ntest.retries = 12\n", "conf");
  EXPECT_EQ(s.get("test.page"), "https://example.com/b");
  EXPECT_EQ(s.getWholeNumber("test.retries"), 3);
  EXPECT_EQ(logs.count("conf:2: test.retries needs a whole number from 0 to 9"), 1) << logs.all();
  // Resetting drops loaded values but keeps declarations, so test.page returns to its declared
  // default.
  s.reset();
  EXPECT_EQ(s.get("test.page"), "https://example.com/a");
  EXPECT_EQ(s.get("test.unknown"), "");
}

TEST_F(SettingsTest, ReadsFileAndAppliesIt) {
  mgtest::ScratchDir dir;
  // The text mixes a space after 8080, an equals sign without spaces and a CRLF ending; the exact
  // comparisons below pass only if the parser strips these.
  std::string p = dir.write("game.conf",
                            "# local server\n"
                            "test.server = http://127.0.0.1:8080 \n"
                            "\n"
                            "http.total_timeout_ms=2500\r\n"
                            "http.ca_file = /etc/ssl/private-ca.pem\n"
                            "test.sdk_key = s3cr3t-key-value\n"
                            "rng.seed = 42\n");
  mgtest::LogCapture logs;
  Settings& s = Settings::getInstance();
  s.declare("test.server", "");
  s.declare("test.sdk_key", "");
  EXPECT_TRUE(s.loadFile(p));
  EXPECT_TRUE(logs.lines().empty()) << logs.all();
  EXPECT_EQ(s.get("test.server"), "http://127.0.0.1:8080");
  EXPECT_EQ(s.httpTotalTimeoutMs(), 2500);
  EXPECT_EQ(s.get("test.sdk_key"), "s3cr3t-key-value");
  EXPECT_EQ(s.seed(), 42u);
  s.applyToPlatform();
  EXPECT_EQ(engine::HttpClient::getInstance().totalTimeoutMs(), 2500);
  EXPECT_EQ(engine::HttpClient::getInstance().caFile(), "/etc/ssl/private-ca.pem");
  // The first draw from the engine must equal the first draw of a fresh mt19937(42), so nothing
  // may draw between applyToPlatform and this check.
  std::mt19937 expect(42);
  EXPECT_EQ(engine::Random::engine()(), expect());
}

// Broken lines are logged by line and key, never with their value, and the
// earlier value stays.
TEST_F(SettingsTest, BadLinesKeepDefaultsAndHideValues) {
  struct Case {
    std::string line;
    const char* logFragment;
  };
  using namespace std::string_literals;
  // The NUL case splits its literal so that the following zeros are not read as part of the octal
  // escape, and the s suffix keeps the text beyond the NUL. 4294967296 is 2^32, one more than 32
  // unsigned bits can hold.
  const Case cases[] = {
      {"http.connect_timeout_ms = soon", "http.connect_timeout_ms needs a whole number"},
      {"http.connect_timeout_ms = 10\0" "000"s, "holds a NUL byte"},
      {"http.connect_timeout_ms = 0x10", "needs a whole number"},
      {"http.connect_timeout_ms = +10", "needs a whole number"},
      {"http.connect_timeout_ms = 10 s", "needs a whole number"},
      {"http.connect_timeout_ms = -5", "needs a whole number"},
      {"http.max_response_bytes = 99999999999999999999", "needs a whole number"},
      {"rng.seed = 4294967296", "rng.seed needs"},
      {"ads.applovin_key = s3cr3t", "unknown key \"ads.applovin_key\""},
      {"s3cr3t", "not a \"key = value\" line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Settings& s = Settings::getInstance();
    s.reset();
    mgtest::LogCapture logs;
    // The comment line in front makes the bad line number 2, which the conf:2: check relies on;
    // the return value counts bad lines.
    EXPECT_EQ(s.loadString("# x\n" + c.line + "\n", "conf"), 1);
    ASSERT_EQ(logs.lines().size(), 1u) << logs.all();
    EXPECT_NE(logs.lines()[0].find("conf:2:"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find(c.logFragment), std::string::npos) << logs.lines()[0];
    EXPECT_EQ(logs.all().find("s3cr3t"), std::string::npos);
    EXPECT_EQ(s.httpConnectTimeoutMs(), 5000);
    EXPECT_EQ(s.httpMaxResponseBytes(), 1048576u);
    EXPECT_FALSE(s.hasSeed());
  }
  mgtest::LogCapture logs;
  EXPECT_FALSE(Settings::getInstance().loadFile("/no/such/settings.conf"));
  EXPECT_EQ(logs.count("/no/such/settings.conf"), 1);
}

// A file that is not a settings file is refused as a whole: the runner then
// stops with an error instead of running on defaults.
TEST_F(SettingsTest, FilesThatCannotBeSettingsAreRefused) {
  mgtest::ScratchDir dir;
  // The garbage literal is split after \x7f because the E that follows is also a hex digit. Its
  // length of 12 cuts the last newline, so the second bad line ends with the file and still
  // counts.
  const struct {
    const char* label;
    std::string path;
    const char* why;
  } cases[] = {
      {"missing", "/no/such/settings.conf", "cannot open it"},
      {"a folder", dir.path(), "it is a folder"},
      {"endless device", "/dev/zero", "larger than"},
      {"too large", dir.write("big.conf", std::string(Settings::kMaxFileBytes + 1, '#')), "larger than"},
      {"garbage", dir.write("garbage.conf", std::string("\x7f" "ELF\x02\x01\n\x89PNG\r\n", 12)),
       "2 bad line(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    mgtest::LogCapture logs;
    std::string why;
    EXPECT_FALSE(Settings::getInstance().loadFile(c.path, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_GE(logs.lines().size(), 1u);
    EXPECT_EQ(Settings::getInstance().httpTotalTimeoutMs(), 15000);
  }
  // Exactly the limit is still read.
  std::string why;
  // The hashes and the newline add up to exactly kMaxFileBytes and form one comment line, so only
  // the size is in question; the too large case above is one byte longer.
  EXPECT_TRUE(Settings::getInstance().loadFile(
      dir.write("limit.conf", std::string(Settings::kMaxFileBytes - 1, '#') + "\n"), &why))
      << why;
}
