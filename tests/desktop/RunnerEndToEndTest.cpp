// The built runner, run headless as a separate process with a script.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "tests/support/StoreFile.h"

// Handed to posix_spawn as the child's environment, so the runner sees the same variables as the
// test process.
extern char** environ;

namespace {

// A file that cannot be opened reads as an empty string, so callers meet it as a JSON parse error
// or as text that is not found.
std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  // Streaming an empty buffer sets failbit on s; that does no harm here, as str() still returns
  // what was collected.
  s << f.rdbuf();
  return s.str();
}

// Each test writes its script and store under dir_, runs the real binary on them and then judges
// it from outside: exit code, stdout.txt, stderr.txt, dumps and the SQLite store. run() is start()
// followed by finish(); a test that must act on the living process calls the two halves itself.
// Both output files are reused by the next start, so read them before running again.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    binary_ = std::string(MG_BINARY_DIR) + "/marigold";
    // X_OK fails for a missing file as well as for one that cannot be executed. A fatal failure in
    // SetUp keeps gtest from running the test body, so no test goes on without a binary.
    ASSERT_EQ(access(binary_.c_str(), X_OK), 0) << "build the marigold target first: " << binary_;
  }
  // Runs the runner with `args` (no shell); stdout and stderr go to files.
  int run(std::vector<std::string> args) { return finish(start(std::move(args))); }
  // Starts the runner and returns its process id (-1 when it could not start).
  pid_t start(std::vector<std::string> args) {
    // The program name has to be argv[0]. It goes in before the pointers below are taken, because
    // a later insert could move the strings they point into.
    args.insert(args.begin(), binary_);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer. The other entries borrow
    // from args, which stays alive until the call has returned.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = dir_ + "/stdout.txt", err = dir_ + "/stderr.txt";
    // O_TRUNC empties the file at each start, so tests that run the runner in a loop see the
    // output of the latest run alone.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The result is an error number, not -1 with errno, and pid is meaningful only when it is 0.
    // The path is used as given, without a search through PATH.
    const int rc = posix_spawn(&pid, binary_.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
  }
  // Its exit code, or 128 + the signal that ended it.
  static int finish(pid_t pid) {
    // waitpid(-1) would wait for any child, so a failed start has to return here. The -1 cannot be
    // mistaken for an exit code, which lies in 0 to 255.
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Without WUNTRACED, waitpid reports only processes that have ended, so one that did not exit
    // was killed by a signal. A crash on SIGSEGV (11) gives 139. A runner that itself exits with
    // 139 gives the same number, so a test that cares about the difference needs further evidence.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string script(const std::string& name, const std::string& text) {
    const std::string p = dir_ + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a runner can open it. A second call with the same name replaces the text.
    std::ofstream(p) << text;
    return p;
  }
  // Failures come back as text starting with '<' instead of an assertion, so the caller can tell
  // them from an id and print which step failed.
  std::string uniqueIdOf(const std::string& dumpFile) {
    rapidjson::Document d;
    d.Parse(ReadFile(dumpFile).c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("store")) return "<no dump>";
    const auto& s = d["store"];
    if (!s.HasMember("unique_id") || !s["unique_id"].IsString()) return "<no unique_id>";
    return s["unique_id"].GetString();
  }
  // gtest builds a new fixture for each TEST_F, so this folder is set up per test and lives
  // through all the runs that test makes.
  mgtest::ScratchDir scratch_{"runner"};
  std::string dir_, binary_;
};

// The tap at 568 320 is the middle of the 1136 x 640 picture checked below. Nothing in the test
// creates out/, so the run can succeed only if the runner makes that folder for the screenshot and
// the dump.
TEST_F(RunnerTest, HeadlessScriptTapsScreenshotsAndDumps) {
  const std::string s = script("s.txt",
                               "at 0.5 tap 568 320\n"
                               "at 0.6 drag 400 300 900 300 0.2\n"
                               "at 1.0 key back\n"
                               "at 1.1 background\n"
                               "at 1.2 foreground\n"
                               "at 1.5 screenshot " + dir_ + "/out/shot.png\n"
                               "at 1.5 dump " + dir_ + "/out/state.json\n"
                               "at 2.0 quit\n");
  ASSERT_EQ(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite", "--seed", "7"}), 0)
      << ReadFile(dir_ + "/stderr.txt");
  SDL_Surface* shot = IMG_Load((dir_ + "/out/shot.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1136);
  EXPECT_EQ(shot->h, 640);
  SDL_FreeSurface(shot);

  rapidjson::Document d;
  d.Parse(ReadFile(dir_ + "/out/state.json").c_str());
  ASSERT_FALSE(d.HasParseError());
  // EXPECT rather than ASSERT, so one run reports every section that is missing.
  for (const char* section : {"time", "scenes", "globals", "store", "nodes"})
    EXPECT_TRUE(d.HasMember(section)) << section;
  // Fatal, because rapidjson's Size() may be called only on an array.
  ASSERT_TRUE(d["scenes"].IsArray());
  EXPECT_GE(d["scenes"].Size(), 1u);
  EXPECT_TRUE(d["globals"].HasMember("TotalCoin"));
  EXPECT_TRUE(d["globals"].HasMember("display"));
  EXPECT_TRUE(d["store"].HasMember("unique_id"));
  EXPECT_STREQ(d["nodes"]["type"].GetString(), "Scene");
  EXPECT_TRUE(d["nodes"].HasMember("children"));
  // The dump has to carry the game time its script line asked for. The tolerance is far below one
  // frame at 60 per second (about 0.0167 s), so being a frame late would fail.
  EXPECT_NEAR(d["time"]["game_seconds"].GetDouble(), 1.5, 1e-6);
}

// Both runs share the store but have their own script and dump, so the first dump survives for the
// comparison. A second run that ignored the store and made up a new id would differ.
TEST_F(RunnerTest, StoreWrittenByOneRunIsReadByTheNext) {
  const std::string store = dir_ + "/shared.sqlite";
  for (int i = 0; i < 2; ++i) {
    const std::string dump = dir_ + "/dump" + std::to_string(i) + ".json";
    const std::string s = script("s" + std::to_string(i) + ".txt",
                                 "at 0.2 dump " + dump + "\nat 0.3 quit\n");
    ASSERT_EQ(run({"--headless", "--script", s, "--store", store}), 0);
  }
  const std::string first = uniqueIdOf(dir_ + "/dump0.json");
  EXPECT_FALSE(first.empty());
  // Without this check two failed dumps would both give "<no dump>" and compare as equal below.
  EXPECT_EQ(first.front() == '<', false) << first;
  EXPECT_EQ(uniqueIdOf(dir_ + "/dump1.json"), first);
}

// ASSERT needs a function returning void, and a failure leaves only this function, not the calling
// test. The key is pasted into the SQL, so it must not contain a single quote. Deleting a key that
// is absent is SQLITE_OK as well.
void DropKey(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, ("DELETE FROM kv WHERE key = '" + key + "'").c_str(), nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// Every way a run ends saves the player's state as entering the background
// does. The proof: a key the launch only reads ("BoosterTotal_2", taken out
// of the store between two runs) is written again by the save.
TEST_F(RunnerTest, QuittingSavesTheState) {
  const std::string store = dir_ + "/store.sqlite";
  // This run creates the store and its kv table; without the table the DELETE in DropKey would be
  // an error.
  ASSERT_EQ(run({"--headless", "--script", script("q.txt", "at 0.2 quit\n"), "--store", store}), 0);
  DropKey(store, "BoosterTotal_2");
  ASSERT_EQ(run({"--headless", "--script", script("q.txt", "at 0.2 quit\n"), "--store", store}), 0);
  EXPECT_EQ(mgtest::StoredValue(store, "BoosterTotal_2"), "0");
  // The previous run has just written the key back, so it is removed again to test the other
  // ending: running out of --seconds instead of a scripted quit.
  DropKey(store, "BoosterTotal_2");
  ASSERT_EQ(run({"--headless", "--seconds", "0.2", "--store", store}), 0);
  EXPECT_EQ(mgtest::StoredValue(store, "BoosterTotal_2"), "0");
}

// SIGINT and SIGTERM end a headless run cleanly (no event loop reads SDL's
// queue there) with the same save, and the exit code says which signal it was.
TEST_F(RunnerTest, StopSignalsSaveAndEndTheRun) {
  // Each signal gets its own store, named after its number, so nothing saved for the first can
  // satisfy the checks for the second.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const std::string store = dir_ + "/store" + std::to_string(sig) + ".sqlite";
    ASSERT_EQ(run({"--headless", "--seconds", "0.1", "--store", store}), 0);
    DropKey(store, "BoosterTotal_2");
    // This key marks the start of the next run: it is gone now, so once it can be read again the
    // new process has written it.
    DropKey(store, "AdScaleRatio");
    // 100 days of game time: some 100 s of headless frames in this build, long
    // enough to still be running when the signal comes.
    const pid_t pid = start({"--headless", "--seconds", "8640000", "--store", store});
    // Must stop the test here: kill() with a pid of -1 would signal every process the user may
    // signal.
    ASSERT_GT(pid, 0);
    // Signalled once the launch has written its first value of this run.
    for (int i = 0; i < 2000 && mgtest::StoredValue(store, "AdScaleRatio") == "absent"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above ends after 2000 polls of 5 ms, about 10 s plus the time of the reads, and the
    // signal is sent even if the key never appeared.
    kill(pid, sig);
    // SIGTERM (15) gives 143 and SIGINT (2) gives 130. finish() returns the same numbers for a
    // process killed outright, so the "state saved" line and the stored key below are what show an
    // orderly end.
    EXPECT_EQ(finish(pid), 128 + sig) << ReadFile(dir_ + "/stderr.txt");
    EXPECT_NE(ReadFile(dir_ + "/stdout.txt").find("state saved"), std::string::npos);
    EXPECT_EQ(mgtest::StoredValue(store, "BoosterTotal_2"), "0");
  }
}

TEST_F(RunnerTest, BadScriptLineStopsTheRunWithItsNumber) {
  // The first line is valid, so the number in the message must be that of the faulty line, not
  // just of the first one.
  const std::string s = script("bad.txt", "at 0.1 tap 1 1\nat 0.2 wiggle\n");
  EXPECT_NE(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite"}), 0);
  EXPECT_NE(ReadFile(dir_ + "/stderr.txt").find("line 2"), std::string::npos);
}

TEST_F(RunnerTest, UnwritableScreenshotFailsTheRun) {
  // A regular file stands where the screenshot needs a folder. That fails whatever the user's
  // permissions are, even for root. The quit after it ends the run if the failure goes unnoticed,
  // and then the exit code would not be 3.
  std::ofstream(dir_ + "/blocker") << "x";
  const std::string s = script("s.txt", "at 0.1 screenshot " + dir_ + "/blocker/x.png\nat 0.2 quit\n");
  EXPECT_EQ(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite"}), 3);
}

TEST_F(RunnerTest, SceneOptionOpensANamedScreenOverTheScreenTheGamePushesItOver) {
  struct Case {
    const char* option;
    std::vector<std::string> stack;  // bottom first
  } cases[] = {
      {"MainScreen", {"MainScreen"}},
      {"SettingPanel", {"MainScreen", "SettingPanel"}},
      {"DoubleScreen", {"PlayArea", "DoubleScreen"}},
      {"play", {"PlayArea"}},
  };
  // Every case reuses the same dump path. Neighbouring cases expect different stacks, so a dump
  // left over from the case before would not pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string dump = dir_ + "/scene.json";
    // Early: the settings panel's stand-in pops itself after 0.1 s.
    const std::string s = script("s.txt", "at 0.05 dump " + dump + "\nat 0.1 quit\n");
    ASSERT_EQ(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite", "--scene", c.option}), 0)
        << ReadFile(dir_ + "/stderr.txt");
    rapidjson::Document d;
    d.Parse(ReadFile(dump).c_str());
    ASSERT_FALSE(d.HasParseError());
    std::vector<std::string> stack;
    for (const auto& scene : d["scenes"].GetArray()) stack.push_back(scene.GetString());
    // Compares length and order together: SettingPanel alone, or below MainScreen, would fail.
    EXPECT_EQ(stack, c.stack);
    // The two streams are joined so that the message is caught whichever one it is written to.
    const std::string out = ReadFile(dir_ + "/stdout.txt") + ReadFile(dir_ + "/stderr.txt");
    EXPECT_EQ(out.find("sprite frame not found"), std::string::npos) << out;
  }

  EXPECT_EQ(run({"--headless", "--store", dir_ + "/store.sqlite", "--scene", "NoSuchScreen"}), 2);
  const std::string err = ReadFile(dir_ + "/stderr.txt");
  EXPECT_NE(err.find("no screen named 'NoSuchScreen'"), std::string::npos) << err;
  // A screen other than the one asked for appears in the message only if the known names are
  // listed.
  EXPECT_NE(err.find("BounsGameScreen"), std::string::npos) << "the known names are listed";
}

// Bad options and files stop the runner before it starts, with exit code 2
// and a line that names the problem; nothing of the game runs.
TEST_F(RunnerTest, BadOptionsAndFilesAreErrorsWithExitCodeTwo) {
  // Should a bad option be accepted by mistake, this script still ends the run soon, and the exit
  // code check fails instead of the test hanging.
  const std::string quit = script("quit.txt", "at 0.1 quit\n");
  // The literal is split after \x7f because E is a hex digit and would be read as part of the
  // escape.
  std::ofstream(dir_ + "/garbage.conf", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\n\x89PNG\r\n", 12);
  // The explicit length keeps the bytes after the NUL, which a plain C string would drop; a reader
  // that stopped there would see an ordinary 10. The literal is split because \0 would otherwise
  // take in the zeros that follow as octal digits.
  std::ofstream(dir_ + "/nul.conf", std::ios::binary) << std::string("http.total_timeout_ms = 10\0" "000\n", 30);
  std::ofstream(dir_ + "/unknown.conf") << "no.such.key = 1\n";
  // /dev/zero never reaches an end and reports no useful size, so its cases need a limit that
  // applies while reading.
  const struct {
    const char* label;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"garbage settings", {"--settings", dir_ + "/garbage.conf"}, "bad line"},
      {"NUL in a settings value", {"--settings", dir_ + "/nul.conf"}, "bad line"},
      {"unknown settings key", {"--settings", dir_ + "/unknown.conf"}, "bad line"},
      {"settings folder", {"--settings", dir_}, "is a folder"},
      {"endless settings", {"--settings", "/dev/zero"}, "larger than"},
      {"endless script", {"--script", "/dev/zero"}, "larger than"},
      {"missing resources", {"--resources", dir_ + "/no-such-folder"}, "--resources needs an existing folder"},
      {"resources a file", {"--resources", "/etc/passwd"}, "--resources needs an existing folder"},
      {"clock past int64", {"--clock-start", "9223372036854775807"}, "--clock-start"},
      {"run of 1e300 s", {"--seconds", "1e300"}, "--seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> args = {"--headless", "--store", dir_ + "/store.sqlite", "--script", quit};
    // The options under test come after the valid ones. The endless script case therefore passes
    // --script twice and expects the later one to be acted on.
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(run(args), 2);
    const std::string err = ReadFile(dir_ + "/stderr.txt");
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir_ + "/stdout.txt").find("ran "), std::string::npos);
  }
}

}  // namespace
