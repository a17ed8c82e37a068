#pragma once
// Helpers of the start-up tests: the development game server as a real
// process on loopback, the requests it recorded, form bodies read back, and
// the game's log lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Process.h"

extern char** environ;

namespace starttest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Starts `program` with `args` (no shell), stdout and stderr into `logFile`.
inline pid_t Spawn(const std::string& program, std::vector<std::string> args, const std::string& logFile) {
  args.insert(args.begin(), program);
  return mgtest::Spawn(std::move(args), logFile);
}

// The exit code of a finished child, or 128 + the signal that ended it.
inline int WaitExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A form body's fields, decoded as any standard form decoder does.
inline std::map<std::string, std::string> DecodeForm(const std::string& body) {
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        out += ' ';
      } else if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  std::istringstream in(body);
  for (std::string part; std::getline(in, part, '&');) {
    const size_t eq = part.find('=');
    fields.emplace(decode(part.substr(0, eq)), eq == std::string::npos ? "" : decode(part.substr(eq + 1)));
  }
  return fields;
}

// The field names of a form body, in their order.
inline std::vector<std::string> FormNames(const std::string& body) {
  std::vector<std::string> names;
  std::istringstream in(body);
  for (std::string part; std::getline(in, part, '&');) names.push_back(part.substr(0, part.find('=')));
  return names;
}

// The development game server, started with extra options on a free port of
// 127.0.0.1 and stopped (SIGTERM) when the object goes.
class DevServer {
 public:
  DevServer(const std::string& dir, std::vector<std::string> args) : dir_(dir) {
    const std::string program = std::string(MG_BINARY_DIR) + "/tools/devserver/marigold-devserver";
    if (access(program.c_str(), X_OK) != 0) {
      ADD_FAILURE() << "build the marigold-devserver target first: " << program;
      return;
    }
    std::remove((dir_ + "/port").c_str());
    args.insert(args.end(), {"--port", "0", "--port-file", dir_ + "/port", "--db", db(), "--cert-out",
                             dir_ + "/cert.pem"});
    pid_ = Spawn(program, args, dir_ + "/server.log");
    for (int i = 0; i < 1000 && port_ == 0 && pid_ > 0; ++i) {
      const std::string p = ReadFile(dir_ + "/port");
      if (!p.empty() && p.back() == '\n') port_ = std::atoi(p.c_str());
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (port_ == 0) ADD_FAILURE() << "the server did not start:\n" << ReadFile(dir_ + "/server.log");
  }
  ~DevServer() { stop(); }
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Stops it; its exit code (0: a clean stop without sanitizer reports).
  int stop() {
    if (pid_ <= 0) return exit_;
    ::kill(pid_, SIGTERM);
    exit_ = WaitExit(pid_);
    pid_ = -1;
    EXPECT_EQ(exit_, 0) << ReadFile(dir_ + "/server.log");
    return exit_;
  }

  int port() const { return port_; }
  std::string url(bool https = false) const {
    return std::string(https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string certFile() const { return dir_ + "/cert.pem"; }
  std::string db() const { return dir_ + "/devserver.sqlite"; }

  // Every request received: (path, body), in order.
  std::vector<std::pair<std::string, std::string>> requests() const {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(this->db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT path, body FROM requests ORDER BY seq", -1, &st, nullptr);
      while (st && sqlite3_step(st) == SQLITE_ROW) {
        auto col = [&](int c) {
          const unsigned char* t = sqlite3_column_text(st, c);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        out.emplace_back(col(0), col(1));
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }
  // The bodies of the user updates received.
  std::vector<std::string> updates() const {
    std::vector<std::string> out;
    for (const auto& r : requests())
      if (r.first == "/marigold/users/updateUser") out.push_back(r.second);
    return out;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  int exit_ = 0;
};

// Captures the game's log lines while alive (the HTTP client's thread logs too).
class Logs {
 public:
  Logs() {
    engine::resetLogOnce();
    engine::setLogHook([this](const std::string& l) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(l);
    });
  }
  ~Logs() { engine::setLogHook(nullptr); }
  // The game time of the last line holding `text` followed by "at <seconds> s"; -1 if none.
  double timeOf(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    double t = -1;
    for (const auto& l : lines_) {
      const size_t p = l.find(text);
      const size_t at = l.rfind(" at ");
      if (p != std::string::npos && at != std::string::npos) t = std::atof(l.c_str() + at + 4);
    }
    return t;
  }
  int count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  std::string all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    for (const auto& l : lines_) s += l + "\n";
    return s;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace starttest
