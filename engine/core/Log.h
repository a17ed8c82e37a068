#pragma once
// The engine's log: one line per call on stderr, plus an optional hook so tests
// and the runner can capture lines. There are no levels.
#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logs the line only the first time `key` is seen in this process.
void logOnce(const std::string& key, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Receives every logged line (without the newline); pass nullptr to remove.
void setLogHook(std::function<void(const std::string&)> hook);
// Whether lines also go to stderr (default true). Fuzzing and tests that log
// thousands of expected lines turn it off; the hook still sees every line.
void setLogToStderr(bool on);
// Forgets the keys of logOnce (tests).
void resetLogOnce();

}  // namespace engine
