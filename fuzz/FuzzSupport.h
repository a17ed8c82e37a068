#pragma once
// What every fuzz target shares: the engine's log kept quiet (the hook still
// runs, so formatting is exercised) and its once-only keys forgotten after each
// input, so that memory stays flat over millions of runs; and a private folder
// for targets whose reader takes a file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace fuzzsupport {

inline void quietLog() {
  static const bool once = [] {
    engine::setLogToStderr(false);
    engine::setLogHook([](const std::string& line) {
      volatile size_t n = line.size();  // the line is built; nothing is kept
      (void)n;
    });
    return true;
  }();
  (void)once;
  engine::resetLogOnce();
}

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process under the system's temporary folder, made once and
// removed when the process ends normally.
inline const std::string& scratchFolder() {
  // Never destroyed: the exit handler below still reads it.
  static const std::string* dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* d = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/mg-fuzz-" + std::to_string(::getpid()));
    ::mkdir(d->c_str(), 0700);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchFolder(), ec);
    });
    return d;
  }();
  return *dir;
}

inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = scratchFolder() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzzsupport
