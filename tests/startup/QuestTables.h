#pragma once
// Three quest tables of 15 entries with a view on them, for the mission
// record's tests.
#include <array>

#include "startup/MissionRecord.h"

namespace starttest {

struct Tables {
  std::array<int, 15> score{};
  std::array<bool, 15> complete{};
  std::array<int, 15> notice{};
  startup::QuestTables view() { return startup::QuestTables{score.data(), complete.data(), notice.data(), 15}; }
  bool operator==(const Tables& o) const {
    return score == o.score && complete == o.complete && notice == o.notice;
  }
};

}  // namespace starttest
