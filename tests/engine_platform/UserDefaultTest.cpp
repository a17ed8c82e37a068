/*
 * Exercises the key-value store against real files: defaults, typed round trips, crashes, damaged
 * files and the fallback to memory. setStorePath chooses the file, the first access afterwards
 * opens it, flush commits, and reset closes the store so that the next access reads from disk
 * again. The store is a process-wide singleton, so each fixture test points it at its own scratch
 * folder and away again at the end. Crash tests do their writing in a forked child and check the
 * file from the parent.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;
namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { UserDefault::setStorePath(path()); }
  // Leaves the test's file while the scratch folder still exists; dir is destroyed with the
  // fixture, which happens after TearDown.
  void TearDown() override { UserDefault::setStorePath(dir.file("unused.sqlite")); }
  std::string path() const { return dir.file("store.sqlite"); }
  static UserDefault& ud() { return UserDefault::getInstance(); }
  // Skips the -wal and -shm companions that SQLite keeps beside a database, so one store moved
  // aside counts once.
  std::vector<std::string> brokenFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path())) {
      std::string n = e.path().filename().string();
      if (n.rfind("store.sqlite.broken-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(n);
    }
    return out;
  }

  mgtest::ScratchDir dir;
};

TEST_F(StoreTest, DefaultsForKeysNeverWritten) {
  EXPECT_EQ(ud().getIntegerForKey("nope"), 0);
  EXPECT_EQ(ud().getIntegerForKey("nope", 7), 7);
  EXPECT_FALSE(ud().getBoolForKey("nope"));
  EXPECT_TRUE(ud().getBoolForKey("nope", true));
  EXPECT_EQ(ud().getFloatForKey("nope"), 0.0f);
  EXPECT_EQ(ud().getDoubleForKey("nope", 1.5), 1.5);
  EXPECT_EQ(ud().getStringForKey("nope"), "");
  EXPECT_EQ(ud().getStringForKey("nope", "d"), "d");
  EXPECT_FALSE(ud().hasKey("nope"));
  EXPECT_EQ(ud().storePath(), path());
  EXPECT_TRUE(fs::exists(path()));
}

TEST_F(StoreTest, RoundTripsEveryTypeAcrossReopen) {
  ud().setIntegerForKey("TotalCoin", 100000);
  // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
  // int.
  ud().setIntegerForKey("neg", -2147483647 - 1);
  ud().setBoolForKey("isMusicOn", true);
  ud().setFloatForKey("vol", 0.25f);
  ud().setDoubleForKey("d", 1e300);
  ud().setStringForKey("timer", "1766440000000");
  ud().setStringForKey("lead0", "007");  // text stays text
  ud().setStringForKey("quote'; DROP TABLE kv; --", "x\0y");
  ud().setStringForKey("emptyText", "");
  ud().flush();
  // Closes the store, so the reads below have to come from the file and not from the instance that
  // wrote the values.
  UserDefault::reset();
  EXPECT_EQ(ud().getIntegerForKey("TotalCoin"), 100000);
  EXPECT_EQ(ud().getIntegerForKey("neg"), -2147483647 - 1);
  EXPECT_TRUE(ud().getBoolForKey("isMusicOn"));
  EXPECT_EQ(ud().getFloatForKey("vol"), 0.25f);
  EXPECT_EQ(ud().getDoubleForKey("d"), 1e300);
  EXPECT_EQ(ud().getStringForKey("timer"), "1766440000000");
  EXPECT_EQ(ud().getStringForKey("lead0"), "007");
  EXPECT_EQ(ud().getStringForKey("quote'; DROP TABLE kv; --"), "x");
  EXPECT_TRUE(ud().hasKey("emptyText"));
  // Empty text is a stored value, so the default "d" must not take its place.
  EXPECT_EQ(ud().getStringForKey("emptyText", "d"), "");
  // A later write replaces the value and its type.
  ud().setStringForKey("TotalCoin", "many");
  EXPECT_EQ(ud().getStringForKey("TotalCoin"), "many");
  ud().deleteValueForKey("TotalCoin");
  ud().flush();
  EXPECT_EQ(ud().getIntegerForKey("TotalCoin", -1), -1);
}

TEST_F(StoreTest, ListsAllEntriesWithTypes) {
  ud().setIntegerForKey("b", 3);
  ud().setBoolForKey("a", false);
  ud().setFloatForKey("c", 0.5f);
  ud().setDoubleForKey("d", 0.1);
  ud().setStringForKey("e", "hi");
  // Entries come back ordered by key, not by time of writing: "b" was written first, yet "a" is
  // expected at index 0.
  auto all = ud().allEntries();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[0].type, UserDefault::Type::Bool);
  EXPECT_EQ(all[0].value, "false");
  EXPECT_EQ(all[1].type, UserDefault::Type::Integer);
  EXPECT_EQ(all[1].value, "3");
  EXPECT_EQ(all[2].type, UserDefault::Type::Float);
  EXPECT_EQ(std::atof(all[2].value.c_str()), 0.5);
  // Comparing through atof leaves the text format open but demands enough digits for 0.1 to come
  // back as the same double.
  EXPECT_EQ(std::atof(all[3].value.c_str()), 0.1);
  EXPECT_EQ(all[4].type, UserDefault::Type::String);
  EXPECT_STREQ(UserDefault::typeName(all[4].type), "string");
}

// A process that dies right after a flush loses nothing; what it wrote after
// the last flush may be lost, but the store stays readable.
TEST_F(StoreTest, CommittedValuesSurviveACrash) {
  // The second round adds 1000 to each value, so k3 goes from 3 to 1003 and leftovers of the first
  // round cannot pass for its result.
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how == 0 ? "_exit" : "abort");
    // The store is closed before the fork because an open SQLite connection must not be carried
    // into a child process.
    UserDefault::reset();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      UserDefault& u = UserDefault::getInstance();
      for (int i = 0; i < 50; ++i) {
        u.setIntegerForKey("k" + std::to_string(i), i + how * 1000);
        u.flush();
      }
      u.setStringForKey("unflushed", "maybe");
      // _exit skips destructors and exit handlers, so the store gets no chance to close in an
      // orderly way.
      if (how == 0) _exit(0);
      // Restores the default action, so that abort ends the child directly even if a SIGABRT
      // handler was inherited.
      signal(SIGABRT, SIG_DFL);
      abort();
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(ud().getIntegerForKey("k" + std::to_string(i)), i + how * 1000);
    EXPECT_TRUE(brokenFiles().empty());
  }
}

// Files that are not a readable store are moved aside, logged, and a fresh
// store starts; the next open keeps the fresh store.
TEST_F(StoreTest, BrokenFilesAreMovedAside) {
  // Builds a valid SQLite database with a foreign table, so it is turned down for its schema and
  // not for its file format.
  auto makeForeign = [](const std::string& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, pts INT); INSERT INTO scores VALUES('a',1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  // Stores 400 values of 200 bytes, about 80 kB, so halving the file cuts off pages in use. The
  // reset must come first to bring the data into the main file, and the log is removed so that it
  // cannot supply the lost pages.
  auto makeTruncatedStore = [](const std::string& p) {
    {
      UserDefault::setStorePath(p);
      for (int i = 0; i < 400; ++i)
        UserDefault::getInstance().setStringForKey("key" + std::to_string(i), std::string(200, 'x'));
      UserDefault::getInstance().flush();
      UserDefault::reset();  // closing checkpoints the log into the file
    }
    fs::remove(p + "-wal");
    fs::resize_file(p, fs::file_size(p) / 2);
  };
  // Overwrites bytes 4106 to 7105 and leaves the SQLite header at the start intact, so the file
  // still looks like a database and the damage shows only further in.
  auto makeScribbled = [](const std::string& p) {
    UserDefault::setStorePath(p);
    for (int i = 0; i < 400; ++i)
      UserDefault::getInstance().setStringForKey("key" + std::to_string(i), std::string(200, 'x'));
    UserDefault::reset();
    FILE* f = std::fopen(p.c_str(), "r+b");
    std::fseek(f, 4096 + 10, SEEK_SET);  // inside the table's pages
    std::string junk(3000, '\xA5');
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
  };
  struct Case {
    const char* label;
    std::function<void(const std::string&)> make;
    const char* expect;
  };
  const Case cases[] = {
      {"random bytes",
       [](const std::string& p) {
         std::string junk;
         // The formula gives the same bytes on every run (0, 239, 222 and so on), so a failure can
         // be repeated.
         for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 7919) & 0xff);
         std::ofstream(p, std::ios::binary) << junk;
       },
       "not a database"},
      {"text file", [](const std::string& p) { std::ofstream(p) << "TotalCoin=5\n"; },
       "not a database"},
      {"other schema", makeForeign, "another kind"},
      {"truncated store", makeTruncatedStore, ""},
      {"scribbled store", makeScribbled, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case has its own folder, so files moved aside by one case are not counted in the next.
    mgtest::ScratchDir d;
    std::string p = d.file("store.sqlite");
    c.make(p);
    UserDefault::setStorePath(p);
    mgtest::LogCapture logs;
    // This first access opens the bad file and moves it aside, so the log capture has to exist
    // already. The fresh store lacks the key and gives the default 5.
    EXPECT_EQ(ud().getIntegerForKey("TotalCoin", 5), 5);
    ud().setIntegerForKey("TotalCoin", 9);
    ud().flush();
    EXPECT_EQ(logs.count("moved it to " + p + ".broken-", c.expect), 1) << logs.all();
    int moved = 0;
    for (auto& e : fs::directory_iterator(d.path()))
      if (e.path().filename().string().rfind("store.sqlite.broken-2", 0) == 0 &&
          e.path().extension() != ".sqlite-wal")
        ++moved;
    EXPECT_GE(moved, 1);
    UserDefault::reset();
    // The second open must find 9 and log nothing, which shows that the replacement is itself a
    // valid store at the original path.
    mgtest::LogCapture again;
    EXPECT_EQ(ud().getIntegerForKey("TotalCoin"), 9);
    EXPECT_TRUE(again.lines().empty()) << again.all();
    // Lets go of the file before d is destroyed at the end of this iteration.
    UserDefault::setStorePath(dir.file("unused.sqlite"));
  }
}

TEST_F(StoreTest, EmptyFileStartsFreshInPlace) {
  std::ofstream(path()).close();
  UserDefault::reset();
  mgtest::LogCapture logs;
  ud().setIntegerForKey("x", 1);
  ud().flush();
  EXPECT_EQ(logs.count("holds no data"), 1) << logs.all();
  UserDefault::reset();
  EXPECT_EQ(ud().getIntegerForKey("x"), 1);
  EXPECT_TRUE(brokenFiles().empty());
}

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  // A regular file in the place of a parent folder blocks creation even for root, whom permission
  // bits would not stop.
  std::string blocker = dir.write("file", "x");
  UserDefault::setStorePath(blocker + "/sub/store.sqlite");  // a folder under a file
  mgtest::LogCapture logs;
  ud().setIntegerForKey("x", 3);
  ud().flush();
  EXPECT_EQ(ud().getIntegerForKey("x"), 3);
  EXPECT_EQ(ud().storePath(), "");
  EXPECT_EQ(logs.count("in memory"), 1) << logs.all();
}

TEST(StoreDefaults, DefaultPathFollowsXdg) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copies the value, because the pointer from getenv may become invalid once setenv changes the
  // variable.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/data/x", 1);
  UserDefault::setDataFolderName("marigold-reels");
  EXPECT_EQ(UserDefault::defaultStorePath(), "/data/x/marigold-reels/store.sqlite");
  unsetenv("XDG_DATA_HOME");
  // Keeps HOME as it is, or sets "/h" when it is unset, so the expected paths below can be built
  // from it.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/h", 1);
  EXPECT_EQ(UserDefault::defaultStorePath(),
            std::string(std::getenv("HOME")) + "/.local/share/marigold-reels/store.sqlite");
  // The folder is the application's, given to the engine.
  UserDefault::setDataFolderName("other-game");
  EXPECT_EQ(UserDefault::defaultStorePath(),
            std::string(std::getenv("HOME")) + "/.local/share/other-game/store.sqlite");
  UserDefault::setDataFolderName("");
  // Only a variable that was set before is put back; otherwise it stays unset, as it was at the
  // start.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
