// The built runner, run headless as a separate process with a script.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

std::string ReadFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = scratch_.path();
    binary_ = std::string(MG_BINARY_DIR) + "/marigold";
    ASSERT_EQ(access(binary_.c_str(), X_OK), 0) << "build the marigold target first: " << binary_;
  }
  // Runs the runner with `args` (no shell); stdout and stderr go to files.
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), binary_);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = dir_ + "/stdout.txt", err = dir_ + "/stderr.txt";
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary_.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string script(const std::string& name, const std::string& text) {
    const std::string p = dir_ + "/" + name;
    std::ofstream(p) << text;
    return p;
  }
  std::string uniqueIdOf(const std::string& dumpFile) {
    rapidjson::Document d;
    d.Parse(ReadFile(dumpFile).c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("store")) return "<no dump>";
    const auto& s = d["store"];
    if (!s.HasMember("unique_id") || !s["unique_id"].IsString()) return "<no unique_id>";
    return s["unique_id"].GetString();
  }
  mgtest::ScratchDir scratch_{"runner"};
  std::string dir_, binary_;
};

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
  for (const char* section : {"time", "scenes", "globals", "store", "nodes"})
    EXPECT_TRUE(d.HasMember(section)) << section;
  ASSERT_TRUE(d["scenes"].IsArray());
  EXPECT_GE(d["scenes"].Size(), 1u);
  EXPECT_TRUE(d["globals"].HasMember("TotalCoin"));
  EXPECT_TRUE(d["globals"].HasMember("display"));
  EXPECT_TRUE(d["store"].HasMember("unique_id"));
  EXPECT_STREQ(d["nodes"]["type"].GetString(), "Scene");
  EXPECT_TRUE(d["nodes"].HasMember("children"));
  EXPECT_NEAR(d["time"]["game_seconds"].GetDouble(), 1.5, 1e-6);
}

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
  EXPECT_EQ(first.front() == '<', false) << first;
  EXPECT_EQ(uniqueIdOf(dir_ + "/dump1.json"), first);
}

TEST_F(RunnerTest, BadScriptLineStopsTheRunWithItsNumber) {
  const std::string s = script("bad.txt", "at 0.1 tap 1 1\nat 0.2 wiggle\n");
  EXPECT_NE(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite"}), 0);
  EXPECT_NE(ReadFile(dir_ + "/stderr.txt").find("line 2"), std::string::npos);
}

TEST_F(RunnerTest, UnwritableScreenshotFailsTheRun) {
  std::ofstream(dir_ + "/blocker") << "x";
  const std::string s = script("s.txt", "at 0.1 screenshot " + dir_ + "/blocker/x.png\nat 0.2 quit\n");
  EXPECT_EQ(run({"--headless", "--script", s, "--store", dir_ + "/store.sqlite"}), 3);
}

}  // namespace
