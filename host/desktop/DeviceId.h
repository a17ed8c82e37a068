#pragma once
// The desktop's stable device id: 32 hex digits drawn once from the system's
// random source and kept in a file in the user's data folder, so that every
// run of the game on this desktop (and this profile) sends the same id.
//
// A file holding anything but an id of ours is replaced with a new id (logged);
// a folder that cannot be written still gives an id, kept for this run only
// (logged). The id is never logged.
#include <string>

namespace host {

class DeviceId {
 public:
  explicit DeviceId(std::string path) : path_(std::move(path)) {}
  // The id, read or made on first use.
  const std::string& get();
  const std::string& path() const { return path_; }

  // True for 32 lower-case hex digits.
  static bool isValid(const std::string& id);

 private:
  std::string path_;
  std::string id_;
};

}  // namespace host
