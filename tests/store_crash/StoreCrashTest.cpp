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

#include "tests/support/Process.h"
#include "tests/support/ScratchDir.h"


namespace {

// Runs the harness; returns its exit code, with its output in `out`.
int RunHarness(std::vector<std::string> args, std::string& out) {
  mgtest::ScratchDir work("store-crash");
  const std::string binary = std::string(MG_BINARY_DIR) + "/tools/store-crash/store-crash";
  const std::string log = work.file("output.txt");
  args.insert(args.begin(), binary);
  args.push_back("--work");
  args.push_back(work.file("run"));
  const int rc = mgtest::WaitExit(mgtest::Spawn(std::move(args), log));
  std::ifstream f(log);
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return rc;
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
