/*
 * Turns round records into lines at the end of one file, over a raw descriptor that stays open
 * between appends. append() formats the record and hands it to appendLine(), which opens the file
 * on first use, moves it aside once it is full, then writes and syncs. The descriptor and the line
 * count are the shared state: a descriptor of -1 means closed, and the next append then reopens
 * the file and counts its lines afresh.
 */
#include "slot/RoundLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UserDefault.h"

namespace slot {
namespace {

constexpr const char* kFileName = "rounds.jsonl";

// Writes all of `data` at the end of the file; false on the first error.
bool writeAll(int fd, const char* data, size_t size) {
  // write() may take only part of the data, so the pointer and the size move on by what went out;
  // a call interrupted by a signal is simply repeated.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A limit of 0 is raised to 1, since with 0 even an empty file would count as full and each append
// would move it aside.
RoundLog::RoundLog(std::string path, size_t roundsPerFile)
    : path_(std::move(path)), roundsPerFile_(roundsPerFile > 0 ? roundsPerFile : 1) {}

RoundLog::~RoundLog() { close(); }

std::string RoundLog::previousPath() const {
  const size_t slash = path_.find_last_of('/');
  const size_t dot = path_.find_last_of('.');
  // A dot before the last slash belongs to a folder: "a.b/rounds" becomes "a.b/rounds.1", while
  // "a.b/rounds.jsonl" becomes "a.b/rounds.1.jsonl".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path_ + ".1";
  return path_.substr(0, dot) + ".1" + path_.substr(dot);
}

void RoundLog::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Opens the file for appending, counts its lines and cuts off a last line
// that a crash left without its line break.
bool RoundLog::open() {
  // Reading is needed for the count below; O_APPEND puts each write at the end of the file,
  // whatever was read before.
  fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    engine::logOnce("roundlog:open", "round log: cannot open %s: %s", path_.c_str(), std::strerror(errno));
    return false;
  }
  lines_ = 0;
  off_t end = 0;  // just after the last line break
  std::vector<char> buf(1 << 16);
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      engine::logOnce("roundlog:read", "round log: cannot read %s: %s", path_.c_str(), std::strerror(errno));
      close();
      return false;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[size_t(i)] == '\n') {
        ++lines_;
        // For the content "ab\ncd" this leaves end at 3 while the reading stops at 5, so the last
        // 2 bytes are cut off.
        end = at + i + 1;
      }
    }
    at += n;
  }
  if (at != end) {
    engine::log("round log: %s ended in a cut line (%lld bytes, from a crash); cut off", path_.c_str(),
                static_cast<long long>(at - end));
    if (::ftruncate(fd_, end) != 0) {
      engine::logOnce("roundlog:cut", "round log: cannot cut %s: %s", path_.c_str(), std::strerror(errno));
      close();
      return false;
    }
  }
  return true;
}

bool RoundLog::rotate() {
  ::fsync(fd_);
  // The descriptor would follow the file to its new name, so it is closed first. If the rename
  // fails it stays closed, and the next append reopens the full file and tries the move again.
  close();
  if (std::rename(path_.c_str(), previousPath().c_str()) != 0) {
    engine::logOnce("roundlog:rotate", "round log: cannot move %s aside: %s", path_.c_str(), std::strerror(errno));
    return false;
  }
  return open();
}

bool RoundLog::append(const RoundRecord& record) { return appendLine(FormatRoundLine(record)); }

bool RoundLog::appendLine(const std::string& line) {
  if (fd_ < 0 && !open()) return false;
  // Tested after open(), which sets the count. With a limit of 3, the fourth line is the one that
  // moves the file.
  if (lines_ >= roundsPerFile_ && !rotate()) return false;
  struct stat st {};
  // The size before the write is where a failed line is cut back to. When it is unknown (-1), or
  // the cut fails, the file is closed, so that the next open() removes the partial line.
  if (::fstat(fd_, &st) != 0) st.st_size = -1;
  const std::string text = line + "\n";
  if (!writeAll(fd_, text.data(), text.size())) {
    engine::logOnce("roundlog:write", "round log: cannot write %s: %s", path_.c_str(), std::strerror(errno));
    // Whatever part of the line went out is taken back, so the next line
    // starts on a line of its own.
    if (st.st_size < 0 || ::ftruncate(fd_, st.st_size) != 0) close();
    return false;
  }
  ::fdatasync(fd_);
  ++lines_;
  return true;
}

RoundLog* RoundLog::forStore() {
  static std::unique_ptr<RoundLog> log;
  const std::string store = engine::UserDefault::getInstance().storePath();
  if (store.empty()) {
    engine::logOnce("roundlog:nostore", "round log: the store has no file; rounds are not recorded");
    return nullptr;
  }
  const size_t slash = store.find_last_of('/');
  const std::string path = slash == std::string::npos ? kFileName : store.substr(0, slash + 1) + kFileName;
  // A changed store path replaces the log, whose destructor closes the old file; a pointer from an
  // earlier call is then no longer valid.
  if (!log || log->path() != path) log.reset(new RoundLog(path));
  return log.get();
}

}  // namespace slot
