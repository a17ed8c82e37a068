// The crash harness at a size that fits the test suite: every write of the
// first launch and the day change, 200 random kills, 500 cuts of the store
// files, a full disk. The full 1,000-kill run is a documented command
// (tools/store-crash/README.md).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

// Runs the harness; returns its exit code, with its output in `out`.
int RunHarness(std::vector<std::string> args, std::string& out) {
  mgtest::ScratchDir work("store-crash");
  const std::string binary = std::string(MG_BINARY_DIR) + "/tools/store-crash/store-crash";
  const std::string log = work.file("output.txt");
  args.insert(args.begin(), binary);
  args.push_back("--work");
  args.push_back(work.file("run"));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream f(log);
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Mode {
  const char* name;
  std::vector<std::string> args;
};

class StoreCrash : public ::testing::TestWithParam<Mode> {};

TEST_P(StoreCrash, LeavesAWholeStore) {
  std::string out;
  EXPECT_EQ(RunHarness(GetParam().args, out), 0) << out;
  EXPECT_NE(out.find(" 0 failures"), std::string::npos) << out;
  std::cout << out;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StoreCrash,
    ::testing::Values(Mode{"KillAtEveryWrite", {"writes"}},
                      Mode{"RandomKills", {"kills", "--count", "200", "--seed", "7"}},
                      Mode{"Truncation", {"truncate", "--offsets", "500"}},
                      Mode{"DiskFull", {"full"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
