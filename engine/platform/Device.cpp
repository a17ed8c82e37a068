#include "engine/platform/Device.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

std::mutex g_mutex;
std::string g_opener = "xdg-open";
std::atomic<bool> g_window{false};
// How long openURL waits for the opener's verdict.
constexpr int kOpenerWaitMs = 1500;
constexpr int kOpenerPollMs = 2;

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The scheme only, for log lines (links may carry addresses or ids).
std::string schemeOf(const std::string& url) {
  size_t colon = url.find(':');
  std::string s = colon == std::string::npos ? url.substr(0, 16) : url.substr(0, colon);
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') c = '?';
  return s;
}

}  // namespace

bool Device::isOpenableURL(const std::string& url) {
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return (startsWithNoCase(url, "http://") && url.size() > 7) ||
         (startsWithNoCase(url, "https://") && url.size() > 8) ||
         (startsWithNoCase(url, "mailto:") && url.size() > 7);
}

void Device::setOpener(const std::string& program) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener = program.empty() ? "xdg-open" : program;
}

bool Device::openURL(const std::string& url) {
  if (!isOpenableURL(url)) {
    log("open url: refused a link with scheme \"%s\"", schemeOf(url).c_str());
    return false;
  }
  std::string opener;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    opener = g_opener;
  }
  std::string arg = url;
  char* argv[] = {&opener[0], &arg[0], nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log("open url: cannot start %s: %s", opener.c_str(), std::strerror(rc));
    return false;
  }
  // The opener hands the link on and ends; its exit status says whether
  // anything could open it (xdg-open ends with 3 or 4 when nothing handles the
  // link). One that is still running after a short wait has taken it.
  for (int waited = 0; waited < kOpenerWaitMs; waited += kOpenerPollMs) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r < 0 && errno == EINTR) continue;
    if (r == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      log("open url: %s could not open the %s link (status %d)", opener.c_str(), schemeOf(url).c_str(),
          WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      return false;
    }
    if (r < 0) return true;  // reaped elsewhere: it was started
    std::this_thread::sleep_for(std::chrono::milliseconds(kOpenerPollMs));
  }
  // Reap the opener when it ends so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void Device::messageBox(const std::string& msg, const std::string& title) {
  if (g_window.load()) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), msg.c_str(), nullptr) == 0)
      return;
    log("message box: cannot show (%s)", SDL_GetError());
  }
  log("message box: %s: %s", title.c_str(), msg.c_str());
}

bool Device::setClipboardText(const std::string& text) {
  if (!g_window.load()) return false;
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log("clipboard: cannot set (%s)", SDL_GetError());
  return false;
}

void Device::setWindowAvailable(bool available) { g_window = available; }
bool Device::isWindowAvailable() { return g_window.load(); }

}  // namespace engine
