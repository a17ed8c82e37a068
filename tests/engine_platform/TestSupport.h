#pragma once
// Small helpers shared by the platform tests: a captured log and a scratch folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// A fresh folder under the build tree, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = std::string(MG_BINARY_DIR) + "/scratch-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const char* p = mkdtemp(buf.data());
    path_ = p ? p : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& content) const {
    std::string p = file(name);
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }

 private:
  std::string path_;
};

}  // namespace mgtest
