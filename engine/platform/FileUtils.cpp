/*
 * Turns the names the game gives into paths and reads the files behind them. Lookups by name go
 * through resolve(), which takes absolute paths directly and tries relative ones against the
 * search paths in order; its flags decide whether a miss is logged and whether an absolute path
 * must exist. readFileLimited() stands apart: it takes a path as given and returns its failure as
 * text.
 */
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Plist.h"

#ifndef MG_DEFAULT_RESOURCE_DIR
#define MG_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string p) {
  // An empty entry becomes "./", the current folder; back() below also needs at least one
  // character.
  if (p.empty()) p = ".";
  if (p.back() != '/') p += '/';
  return p;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() { resetSearchPaths(); }

std::string FileUtils::defaultResourceDir() { return MG_DEFAULT_RESOURCE_DIR; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::string p = withSlash(path);
  if (front)
    searchPaths_.insert(searchPaths_.begin(), p);
  else
    searchPaths_.push_back(p);
}

void FileUtils::resetSearchPaths() { setSearchPaths({defaultResourceDir()}); }

bool FileUtils::isSafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  // The file calls take a C string, which ends at the first NUL, so the path opened would be
  // shorter than the name checked here.
  if (name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole components are compared, so "a..b" passes while "a/../b" fails at its second component
    // (start 2, end 4).
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string FileUtils::resolve(const std::string& name, bool logMissing, bool mustExist) const {
  if (name.empty()) {
    if (logMissing) logOnce("file:empty", "file: empty file name");
    return {};
  }
  if (name[0] == '/') {
    if (!mustExist || isRegularFile(name)) return name;
    if (logMissing) logOnce("file:missing:" + name, "file: not found: %s", name.c_str());
    return {};
  }
  // Logged even when logMissing is false, so isFileExist() reports a refused name too.
  if (!isSafeRelativeName(name)) {
    logOnce("file:refused:" + name, "file: refused name outside the resource folders: %s",
            name.c_str());
    return {};
  }
  for (const auto& dir : searchPaths_) {
    std::string full = dir + name;
    // Only regular files match, so a folder of the same name in an earlier search path does not
    // hide a file in a later one.
    if (isRegularFile(full)) return full;
  }
  if (logMissing) logOnce("file:missing:" + name, "file: not found: %s", name.c_str());
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  return resolve(name, true, false);
}

bool FileUtils::isFileExist(const std::string& name) const {
  return !resolve(name, false, true).empty();
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
  std::vector<unsigned char> out;
  std::string path = resolve(name, true, true);
  if (path.empty()) return out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    log("file: cannot open %s", path.c_str());
    return out;
  }
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  if (std::ferror(f)) {
    log("file: read error in %s", path.c_str());
    // Drops the part already read, so a caller never takes a truncated file for a whole one.
    out.clear();
  }
  std::fclose(f);
  return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  auto data = getDataFromFile(name);
  return std::string(data.begin(), data.end());
}

bool FileUtils::readFileLimited(const std::string& path, size_t maxBytes, std::string& out,
                                std::string& why) {
  out.clear();
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    why = "it is a folder";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot open it";
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    // One byte past the limit tells "exactly the limit" from "more".
    const size_t room = maxBytes + 1 - out.size();
    // With maxBytes 10 the first read asks for 11 bytes: a file of 10 gives 10, then 0, which ends
    // the loop; a longer one gives 11 and is refused.
    const size_t n = std::fread(buf, 1, room < sizeof buf ? room : sizeof buf, f);
    out.append(buf, n);
    if (out.size() > maxBytes) {
      why = "it is larger than " + std::to_string(maxBytes) + " bytes";
      ok = false;
      break;
    }
    if (n == 0) break;
  }
  if (ok && std::ferror(f)) {
    why = "read error";
    ok = false;
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
  // The miss is not logged here, so that the plist message below takes the place of the general
  // one.
  std::string path = resolve(name, false, true);
  if (path.empty()) {
    // A refused name was already logged by resolve().
    if (isSafeRelativeName(name) || (!name.empty() && name[0] == '/'))
      log("plist: cannot read %s: file not found", name.c_str());
    return {};
  }
  return readPlistFile(path);
}

}  // namespace engine
