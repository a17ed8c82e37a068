/*
 * Gives the desktop an id that outlasts the run. get() answers from memory when it can, then from
 * the first line of the file, and otherwise draws a new id and writes it; a valid file is never
 * rewritten.
 */
#include "host/desktop/DeviceId.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace host {
namespace {

// Four draws of eight digits make the 32 that isValid() asks for. The zero padding matters: a draw
// of 0x1f must add "0000001f", not "1f".
std::string newId() {
  std::random_device rd;
  std::string id;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(rd()));
    id += buf;
  }
  return id;
}

// Writes through a temporary file and a rename, so the file is never half written.
bool writeId(const std::string& path, const std::string& id) {
  std::error_code ec;
  const std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  const std::string tmp = path + ".tmp";
  {
    // The enclosing block closes the stream before the rename; Windows may refuse to move an open
    // file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!(out << id << "\n")) return false;
  }
  std::filesystem::rename(tmp, p, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

}  // namespace

bool DeviceId::isValid(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

const std::string& DeviceId::get() {
  if (!id_.empty()) return id_;
  std::ifstream in(path_, std::ios::binary);
  const bool exists = in.is_open();
  std::string stored;
  if (exists && std::getline(in, stored) && isValid(stored)) return id_ = stored;
  // A missing file is the ordinary first run, so it is not logged.
  if (exists) engine::log("device id: %s does not hold an id; a new one replaces it", path_.c_str());
  id_ = newId();
  if (!writeId(path_, id_)) engine::log("device id: cannot write %s; the id holds for this run only", path_.c_str());
  return id_;
}

}  // namespace host
