#pragma once
// The shipped "LevelInfo.plist" of the source tree, read once.
#include <string>

#include "slot/config/LevelConfig.h"

namespace slottest {

inline const slot::LevelConfig& shipped() {
  static const slot::LevelConfig cfg =
      slot::LevelConfig::loadFile(std::string(MG_SOURCE_DIR) + "/resources/LevelInfo.plist");
  return cfg;
}

}  // namespace slottest
