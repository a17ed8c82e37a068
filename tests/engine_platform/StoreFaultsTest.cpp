// The store under faults: batches across a crash and a full disk, integers of
// every stored type, and every way opening a file can go wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "TestSupport.h"
#include "engine/platform/UserDefault.h"
#include "tests/support/StoreFile.h"

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

UserDefault& ud() { return UserDefault::getInstance(); }

// Runs SQL on a file with a connection of its own.
void Sql(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// A store file holding TotalCoin = 555, closed cleanly.
void MakeStore(const std::string& p, int coins = 555) {
  UserDefault::setStorePath(p);
  ud().setIntegerForKey("TotalCoin", coins);
  ud().setStringForKey("unique_id", "abcd1234");
  ud().flush();
  UserDefault::reset();
}

class StoreFaults : public ::testing::Test {
 protected:
  void SetUp() override { UserDefault::setStorePath(path()); }
  void TearDown() override {
    UserDefault::setBusyTimeout(2000);
    UserDefault::setStorePath(dir.file("unused.sqlite"));
  }
  std::string path() const { return dir.file("store.sqlite"); }
  mgtest::ScratchDir dir;
};

// A child process dies inside a batch: none of its writes reach the file,
// while every write of the batch before it does, flushes or not.
TEST_F(StoreFaults, ABatchCommitsAllOrNothingAcrossACrash) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ud().setIntegerForKey("single", 1);
    ud().flush();
    ud().beginBatch();
    ud().setIntegerForKey("a", 2);
    ud().flush();  // waits for the batch
    ud().beginBatch();
    ud().setIntegerForKey("b", 3);
    ud().endBatch();
    ud().setIntegerForKey("c", 4);
    ud().endBatch();
    ud().beginBatch();
    ud().setIntegerForKey("d", 5);
    ud().flush();
    ud().setIntegerForKey("a", 6);
    _exit(0);  // dies inside the second batch
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(mgtest::StoredValue(path(), "single"), "1");
  EXPECT_EQ(mgtest::StoredValue(path(), "a"), "2");
  EXPECT_EQ(mgtest::StoredValue(path(), "b"), "3");
  EXPECT_EQ(mgtest::StoredValue(path(), "c"), "4");
  EXPECT_EQ(mgtest::StoredValue(path(), "d"), "absent");
}

TEST_F(StoreFaults, ReadsInsideABatchSeeItsWritesAndOthersSeeThemOnlyAtTheEnd) {
  ud().beginBatch();
  ud().beginBatch();
  ud().setIntegerForKey("x", 9);
  ud().flush();
  EXPECT_TRUE(ud().endBatch());
  EXPECT_EQ(ud().getIntegerForKey("x"), 9);
  EXPECT_EQ(mgtest::StoredValue(path(), "x"), "absent");
  EXPECT_TRUE(ud().endBatch());
  EXPECT_EQ(mgtest::StoredValue(path(), "x"), "9");
}

// Disk full: SQLite's page limit on every connection, reached in the middle of
// a batch. The batch fails with a log line, the file keeps what it had, and
// the store goes on serving and taking writes that fit.
int g_pageLimit = 0;
int LimitPages(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_exec(db, ("PRAGMA max_page_count=" + std::to_string(g_pageLimit)).c_str(), nullptr,
               nullptr, nullptr);
  return SQLITE_OK;
}

TEST_F(StoreFaults, AFullDiskFailsTheBatchAndKeepsThePreviousValues) {
  MakeStore(path(), 100);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path().c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(raw, "PRAGMA page_count", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  g_pageLimit = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(raw);
  using Init = void (*)();
  sqlite3_auto_extension(reinterpret_cast<Init>(LimitPages));

  mgtest::LogCapture logs;
  UserDefault::setStorePath(path());
  EXPECT_EQ(ud().getIntegerForKey("TotalCoin"), 100);
  ud().beginBatch();
  ud().setIntegerForKey("TotalCoin", 200);
  for (int i = 0; i < 100; ++i) ud().setStringForKey("big" + std::to_string(i), std::string(400, 'x'));
  ud().setIntegerForKey("TotalGems", 7);
  EXPECT_FALSE(ud().endBatch());
  EXPECT_EQ(logs.count("could not be saved", "previous values"), 1) << logs.all();
  EXPECT_EQ(ud().getIntegerForKey("TotalCoin"), 100);
  EXPECT_FALSE(ud().hasKey("TotalGems"));
  // A write that fits still works.
  ud().beginBatch();
  ud().setIntegerForKey("TotalCoin", 300);
  EXPECT_TRUE(ud().endBatch());

  sqlite3_cancel_auto_extension(reinterpret_cast<Init>(LimitPages));
  UserDefault::reset();
  EXPECT_EQ(mgtest::StoredValue(path(), "TotalCoin"), "300");
  EXPECT_EQ(mgtest::StoredValue(path(), "big0"), "absent");
}

// Every stored type read as an integer: clamped to the int range, never
// wrapped; text read as a leading decimal number.
TEST_F(StoreFaults, IntegersOfEveryStoredTypeAreClampedNeverWrapped) {
  struct Case {
    const char* sqlValue;
    int expect;
    bool clamped;  // logged as outside the range
  };
  const Case cases[] = {
      {"2147483647", INT_MAX, false},
      {"2147483648", INT_MAX, true},
      {"4294967396", INT_MAX, true},
      {"9223372036854775807", INT_MAX, true},
      {"-2147483648", INT_MIN, false},
      {"-2147483649", INT_MIN, true},
      {"-9223372036854775808", INT_MIN, true},
      {"1e30", INT_MAX, true},
      {"-1e30", INT_MIN, true},
      {"1e300", INT_MAX, true},
      {"3.99", 3, false},
      {"-3.99", -3, false},
      {"'12345'", 12345, false},
      {"'  42abc'", 42, false},
      {"'-17'", -17, false},
      {"'abc'", 0, false},
      {"''", 0, false},
      {"'1e5'", 1, false},
      {"'9223372036854775808'", INT_MAX, true},
      {"'99999999999999999999999'", INT_MAX, true},
      {"'-99999999999999999999999'", INT_MIN, true},
      {"NULL", 7, false},
      {"x'00ff'", 7, false},
  };
  ud().setIntegerForKey("seed", 0);  // creates the store
  ud().flush();
  UserDefault::reset();
  std::string sql;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    sql += "INSERT INTO kv VALUES('k" + std::to_string(i) + "', 1, " + cases[i].sqlValue + ");";
  Sql(path(), sql);
  mgtest::LogCapture logs;
  int clamped = 0;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(cases[i].sqlValue);
    const int v = ud().getIntegerForKey("k" + std::to_string(i), 7);
    EXPECT_EQ(v, cases[i].expect);
    clamped += cases[i].clamped;
  }
  EXPECT_EQ(logs.count("outside the integer range"), clamped) << logs.all();
  // Reals beyond the float range and huge text as a flag.
  Sql(path(), "INSERT INTO kv VALUES('f', 3, 1e300); INSERT INTO kv VALUES('nf', 3, -1e300);"
              "INSERT INTO kv VALUES('bt', 2, '99999999999999999999');");
  UserDefault::reset();
  EXPECT_EQ(ud().getFloatForKey("f"), FLT_MAX);
  EXPECT_EQ(ud().getFloatForKey("nf"), -FLT_MAX);
  EXPECT_TRUE(ud().getBoolForKey("bt"));
}

// The open-error table. Each case prepares the file, then a separate process
// (as an unprivileged user where the case needs permissions to count) opens the
// store, reads TotalCoin, writes TotalCoin = 1 and flushes. What the player
// would see, what happened to the file and the log line are checked.
struct Opened {
  std::string mode;
  int coins = -2;
  std::string log;
};

const char* ModeName(UserDefault::Mode m) {
  switch (m) {
    case UserDefault::Mode::File: return "file";
    case UserDefault::Mode::ReadOnlyCopy: return "copy";
    case UserDefault::Mode::Memory: return "memory";
  }
  return "?";
}

Opened OpenInChild(const std::string& p, bool unprivileged) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::string logs;
    engine::setLogHook([&](const std::string& l) { logs += l + "\n"; });
    UserDefault::setBusyTimeout(100);
    UserDefault::setStorePath(p);
    const int coins = ud().getIntegerForKey("TotalCoin", -1);
    const std::string mode = ModeName(ud().mode());
    ud().setIntegerForKey("TotalCoin", 1);
    ud().flush();
    UserDefault::reset();
    const std::string out = mode + " " + std::to_string(coins) + "\n" + logs;
    if (write(fds[1], out.data(), out.size()) < 0) _exit(4);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Opened o;
  std::istringstream in(text);
  in >> o.mode >> o.coins;
  std::getline(in, o.log, '\0');
  return o;
}

// A folder under /tmp that an unprivileged user can enter.
struct OpenFolder {
  OpenFolder() {
    char tmpl[] = "/tmp/marigold-open-XXXXXX";
    path = mkdtemp(tmpl) ? tmpl : "";
    chmod(path.c_str(), 0777);
  }
  ~OpenFolder() {
    chmod(path.c_str(), 0777);
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

int CountBroken(const std::string& folder) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".broken-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      ++n;
  }
  return n;
}

TEST(StoreOpenErrors, EachKindOfFileIsHandledWithoutLosingThePlayersFile) {
  struct Case {
    const char* label;
    std::function<void(const std::string& folder, const std::string& p)> make;
    bool unprivileged;
    const char* mode;       // where the run's values live
    int coins;              // TotalCoin as the run reads it (-1: a fresh store)
    bool movedAside;        // the file went to a ".broken-" name
    const char* fileCoins;  // TotalCoin left in the file afterwards ("" when not a store)
    const char* logLine;
  };
  const Case cases[] = {
      {"garbage",
       [](const std::string&, const std::string& p) {
         std::ofstream(p, std::ios::binary) << std::string(8192, '\x5a');
       },
       false, "file", -1, true, "1", "is not a database"},
      {"other schema",
       [](const std::string&, const std::string& p) { Sql(p, "CREATE TABLE scores(name, pts);"); },
       false, "file", -1, true, "1", "another kind"},
      {"damaged, every value readable",
       [](const std::string&, const std::string& p) {
         MakeStore(p);
         Sql(p, "PRAGMA journal_mode=DELETE;");
         // Pages freed by deleted keys go to the free list; scribbling its first
         // page fails the integrity check but leaves the table readable.
         std::string fill;
         for (int i = 0; i < 200; ++i)
           fill += "INSERT INTO kv VALUES('pad" + std::to_string(i) + "', 5, '" +
                   std::string(300, 'p') + "');";
         Sql(p, fill + "DELETE FROM kv WHERE key LIKE 'pad%';");
         FILE* f = std::fopen(p.c_str(), "r+b");
         unsigned char hdr[100];
         ASSERT_EQ(std::fread(hdr, 1, 100, f), 100u);
         const long pageSize = (hdr[16] << 8 | hdr[17]) == 1 ? 65536 : (hdr[16] << 8 | hdr[17]);
         const long trunk = long(hdr[32]) << 24 | long(hdr[33]) << 16 | long(hdr[34]) << 8 | hdr[35];
         ASSERT_GT(trunk, 1);
         std::fseek(f, (trunk - 1) * pageSize, SEEK_SET);
         const std::string junk(64, '\xA5');
         std::fwrite(junk.data(), 1, junk.size(), f);
         std::fclose(f);
       },
       false, "file", 555, true, "1", "with its 2 values"},
      {"locked by another process", nullptr, false, "memory", -1, false, "555", "is locked"},
      {"read-only file",
       [](const std::string&, const std::string& p) {
         MakeStore(p);
         chmod(p.c_str(), 0444);
       },
       true, "copy", 555, false, "555", "changes will not be kept"},
      {"read-only folder, store left with its log by a crash",
       [](const std::string& folder, const std::string& p) {
         pid_t pid = fork();
         if (pid == 0) {
           UserDefault::setStorePath(p);
           ud().setIntegerForKey("TotalCoin", 555);
           ud().flush();
           _exit(0);  // no close: the log keeps the value, no checkpoint
         }
         int st = 0;
         waitpid(pid, &st, 0);
         ASSERT_TRUE(fs::exists(p + "-wal"));
         fs::remove(p + "-shm");
         chmod(folder.c_str(), 0555);
       },
       true, "copy", 555, false, "555", "changes will not be kept"},
      {"path is a folder",
       [](const std::string&, const std::string& p) { fs::create_directory(p); }, false, "memory",
       -1, false, "", "is a folder"},
  };
  mgtest::ScratchDir unused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenFolder folder;
    const std::string p = folder.path + "/store.sqlite";
    sqlite3* lock = nullptr;
    if (c.make) {
      c.make(folder.path, p);
    } else {
      MakeStore(p);
      ASSERT_EQ(sqlite3_open(p.c_str(), &lock), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(lock, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "UPDATE kv SET value = value WHERE key = 'TotalCoin';",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    const Opened o = OpenInChild(p, c.unprivileged);
    if (lock) {
      sqlite3_exec(lock, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(lock);
    }
    chmod(folder.path.c_str(), 0777);
    EXPECT_EQ(o.mode, c.mode) << o.log;
    EXPECT_EQ(o.coins, c.coins) << o.log;
    EXPECT_NE(o.log.find(c.logLine), std::string::npos) << o.log;
    EXPECT_EQ(CountBroken(folder.path), c.movedAside ? 1 : 0);
    if (c.fileCoins[0]) {
      EXPECT_EQ(mgtest::StoredValue(p, "TotalCoin"), c.fileCoins);
    }
  }
  UserDefault::setStorePath(unused.file("unused.sqlite"));
}

}  // namespace
