#pragma once
// Small helpers shared by the platform tests: a captured log, a scratch folder
// and a loopback port with nobody listening.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/ScratchDir.h"

namespace mgtest {

// Captures every log line while alive.
class LogCapture {
 public:
  LogCapture() {
    engine::resetLogOnce();
    engine::setLogHook([this](const std::string& l) { lines_.push_back(l); });
  }
  ~LogCapture() { engine::setLogHook(nullptr); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Number of lines containing every one of the given fragments.
  int count(const std::string& a, const std::string& b = "") const {
    int n = 0;
    for (const auto& l : lines_)
      if (l.find(a) != std::string::npos && (b.empty() || l.find(b) != std::string::npos)) ++n;
    return n;
  }
  std::string all() const {
    std::string s;
    for (const auto& l : lines_) s += l + "\n";
    return s;
  }

 private:
  std::vector<std::string> lines_;
};


// A loopback port that was free a moment ago (nobody listens on it).
inline int unusedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace mgtest
