#pragma once
// Programs the tests start as separate processes (no shell): their output into
// a file, their exit code back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace mgtest {

struct SpawnOptions {
  bool append = false;           // add to `logFile` instead of starting it anew
  std::vector<std::string> env;  // "NAME=value": replaces or adds to this process's environment
};

// Starts `args[0]` with `args`, stdout and stderr into `logFile`; its process
// id, or -1 when it could not start.
inline pid_t Spawn(std::vector<std::string> args, const std::string& logFile, const SpawnOptions& o = {}) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    bool replaced = false;
    for (const auto& n : o.env) replaced |= v.compare(0, n.find('=') + 1, n, 0, n.find('=') + 1) == 0;
    if (!replaced) envText.push_back(v);
  }
  envText.insert(envText.end(), o.env.begin(), o.env.end());
  std::vector<char*> envp, argv;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, logFile.c_str(), O_WRONLY | O_CREAT | (o.append ? O_APPEND : O_TRUNC),
                                   0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = -1;
  if (args.empty() || posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits for the process: its exit code, 128 + the signal that ended it, or -1.
inline int WaitExit(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace mgtest
