#pragma once
// The engine's log lines captured while the object lives (logOnce keys are
// forgotten first, so a line logged once before is seen again).
#include <string>
#include <vector>

#include "engine/core/Log.h"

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

}  // namespace mgtest
