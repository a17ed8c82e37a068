/*
 * Runs the FileUtils singleton over two scratch folders that act as search paths. A relative name
 * is tried in each folder in turn and the first hit wins, while an absolute path skips the search.
 * The tests also pin what a refused or missing name gives: an empty result, with one log line
 * however often it is read.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/platform/FileUtils.h"

using engine::FileUtils;
using engine::Value;

class FileUtilsTest : public ::testing::Test {
 protected:
  // a.txt exists in both folders with different text, so its content tells which folder answered.
  void SetUp() override {
    std::filesystem::create_directories(first.path() + "/sub");
    first.write("a.txt", "first");
    first.write("sub/b.txt", "nested");
    second.write("a.txt", "second");
    second.write("only2.txt", "two");
    second.write("cfg.plist", "<plist><dict><key>n</key><integer>7</integer></dict></plist>");
    FileUtils::getInstance().setSearchPaths({first.path(), second.path()});
  }
  // The search paths belong to the singleton and would otherwise carry over into later tests.
  void TearDown() override { FileUtils::getInstance().resetSearchPaths(); }

  mgtest::ScratchDir first, second;
};

TEST_F(FileUtilsTest, SearchPathsInOrder) {
  auto& fu = FileUtils::getInstance();
  EXPECT_EQ(fu.getStringFromFile("a.txt"), "first");
  EXPECT_EQ(fu.getStringFromFile("only2.txt"), "two");
  EXPECT_EQ(fu.getStringFromFile("sub/b.txt"), "nested");
  EXPECT_EQ(fu.fullPathForFilename("only2.txt"), second.file("only2.txt"));
  // Absolute paths pass through.
  EXPECT_EQ(fu.fullPathForFilename(second.file("a.txt")), second.file("a.txt"));
  EXPECT_EQ(Value(fu.getValueMapFromFile("cfg.plist"))["n"].asInt(), 7);
  // With true the folder goes to the front. The same name now gives "second", so the earlier
  // answer for a.txt must not be kept across a change of search paths.
  fu.addSearchPath(second.path(), true);
  EXPECT_EQ(fu.getStringFromFile("a.txt"), "second");
}

TEST_F(FileUtilsTest, RefusesNamesThatClimbOut) {
  auto& fu = FileUtils::getInstance();
  // A file that exists just outside the first search path.
  std::string outside = std::filesystem::path(first.path()).filename().string();
  // "sub/.." never leaves the folder, yet it is refused as well: a ".." component is enough,
  // wherever the path would end.
  const char* names[] = {"../a.txt", "sub/../../x", "..", "sub/..", "a/../../b"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    mgtest::LogCapture logs;
    EXPECT_EQ(fu.fullPathForFilename(n), "");
    EXPECT_FALSE(fu.isFileExist(n));
    EXPECT_TRUE(fu.getDataFromFile(n).empty());
    // Three calls were made with the name, but the refusal is logged once.
    EXPECT_EQ(logs.count("refused", n), 1) << logs.all();
  }
  // This climbs out of the first folder and straight back in by its own name, where a.txt does
  // exist. An empty result therefore means refused, not missing.
  EXPECT_EQ(fu.getStringFromFile("../" + outside + "/a.txt"), "");
  // Dots inside names are fine.
  EXPECT_TRUE(FileUtils::isSafeRelativeName("a..b/..c/d.."));
}

TEST_F(FileUtilsTest, MissingFilesLogOnceAndGiveEmpty) {
  auto& fu = FileUtils::getInstance();
  mgtest::LogCapture logs;
  // Must come before the reads, which add the log line that this check expects to be absent.
  EXPECT_FALSE(fu.isFileExist("nope.png"));
  EXPECT_TRUE(logs.lines().empty());  // asking is not an error
  EXPECT_EQ(fu.getStringFromFile("nope.png"), "");
  EXPECT_EQ(fu.getStringFromFile("nope.png"), "");
  EXPECT_EQ(logs.count("not found", "nope.png"), 1) << logs.all();
  EXPECT_TRUE(fu.getValueMapFromFile("nope.plist").empty());
  // The plist reader adds no complaint of its own after the missing file has been logged.
  EXPECT_EQ(logs.count("nope.plist"), 1) << logs.all();
  EXPECT_EQ(fu.fullPathForFilename(""), "");
  // An absolute path passes through even when nothing is there yet; reading it
  // is logged once.
  std::string abs = first.file("later.txt");
  EXPECT_EQ(fu.fullPathForFilename(abs), abs);
  EXPECT_FALSE(fu.isFileExist(abs));
  EXPECT_TRUE(fu.getDataFromFile(abs).empty());
  EXPECT_EQ(logs.count("not found", abs), 1) << logs.all();
}

TEST(FileUtilsDefault, UsesBuiltResourceFolder) {
  auto& fu = FileUtils::getInstance();
  fu.resetSearchPaths();
  ASSERT_EQ(fu.getSearchPaths().size(), 1u);
  EXPECT_EQ(fu.getSearchPaths()[0], FileUtils::defaultResourceDir() + "/");
}
