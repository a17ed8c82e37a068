#pragma once
// Finding and reading the game's resource files. Names the game gives are
// looked up in an ordered list of search paths (by default the built resources
// folder); absolute paths are used as they are. A relative name may not climb
// out of the search paths ("..").
#include <string>
#include <vector>

#include "engine/platform/Value.h"

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();

  // The default resource folder (set at build time).
  static std::string defaultResourceDir();

  // Search paths, first match wins. Entries are stored with a trailing '/'.
  void setSearchPaths(const std::vector<std::string>& paths);
  void addSearchPath(const std::string& path, bool front = false);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  // Back to the single default resource folder.
  void resetSearchPaths();

  // The full path of an existing file in the search paths, or "" (logged once)
  // when it cannot be found or the name is refused. Absolute paths pass through
  // unchanged, existing or not.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // Whole-file reads; empty when missing (logged once per name).
  std::vector<unsigned char> getDataFromFile(const std::string& name) const;
  std::string getStringFromFile(const std::string& name) const;
  // An XML property list with a dictionary root; empty (logged) on any failure.
  ValueMap getValueMapFromFile(const std::string& name) const;

  // Reads a whole file of at most `maxBytes` bytes into `out`. False with the
  // reason in `why` ("cannot open it", "it is a folder", "it is larger than N
  // bytes", "read error") otherwise; never reads more than maxBytes + 1 bytes,
  // so a device or a pipe that never ends (/dev/zero) is refused too. Paths are
  // used as given (no search paths).
  static bool readFileLimited(const std::string& path, size_t maxBytes, std::string& out,
                              std::string& why);

  // True when `name` is a relative name that stays inside its search path: no
  // empty name, no ".." component.
  static bool isSafeRelativeName(const std::string& name);

 private:
  FileUtils();
  std::string resolve(const std::string& name, bool logMissing, bool mustExist) const;

  std::vector<std::string> searchPaths_;
};

}  // namespace engine
