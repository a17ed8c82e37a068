/*
 * Formats a line, then writes it to stderr and passes it to the hook under one mutex, which also
 * guards the settings and the once keys. The mutex is not recursive, so a hook must not log or
 * change log settings.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_hook;
std::unordered_set<std::string> g_onceKeys;
bool g_toStderr = true;

void emit(const char* fmt, va_list ap) {
  char buf[2048];
  // Longer messages are cut to 2047 characters.
  vsnprintf(buf, sizeof buf, fmt, ap);
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_toStderr) std::fprintf(stderr, "%s\n", buf);
  if (g_hook) g_hook(buf);
}
}  // namespace

void log(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  emit(fmt, ap);
  va_end(ap);
}

void logOnce(const std::string& key, const char* fmt, ...) {
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // insert reports false for a known key. The lock ends with this block because emit takes it
    // again.
    if (!g_onceKeys.insert(key).second) return;
  }
  va_list ap;
  va_start(ap, fmt);
  emit(fmt, ap);
  va_end(ap);
}

void setLogHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_hook = std::move(hook);
}

void setLogToStderr(bool on) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_toStderr = on;
}

void resetLogOnce() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_onceKeys.clear();
}

}  // namespace engine
