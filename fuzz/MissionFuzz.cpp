// The mission record ("MissonData", from the store or the game server): any
// text loads into the quest tables or leaves them as they were, and the game's
// uses of the tables (the missions list, the quest counters, the announcement,
// the next record written with picojson) stay in range. A record built from
// whatever was loaded reads back to the same tables.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "home/rules/Missions.h"
#include "slot/rules/Levels.h"
#include "startup/MissionRecord.h"

namespace {

constexpr int kSize = slot::kQuestTableSize;

struct Tables {
  int score[kSize];
  bool complete[kSize];
  int notice[kSize];
  startup::QuestTables view() { return {score, complete, notice, kSize}; }
  bool operator==(const Tables& o) const {
    return std::equal(score, score + kSize, o.score) && std::equal(complete, complete + kSize, o.complete) &&
           std::equal(notice, notice + kSize, o.notice);
  }
};

Tables Marked() {
  Tables t;
  for (int i = 0; i < kSize; ++i) {
    t.score[i] = 1000 + i;
    t.complete[i] = i % 2 == 0;
    t.notice[i] = i % 3;
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::quietLog();
  const Tables before = Marked();
  Tables t = before;
  if (!startup::LoadMissionRecord(fuzzsupport::text(data, size), t.view())) {
    if (!(t == before)) std::abort();  // a refused record changes nothing
    return 0;
  }

  // The missions list of the home screen, with targets at the ends of int.
  const int targets[] = {0, 1, 50, INT32_MAX, INT32_MIN};
  std::vector<home::QuestStatus> status;
  for (int i = 0; i < kSize; ++i) {
    const int target = targets[i % 5];
    status.push_back(home::StatusOf(t.complete[i], t.score[i], target));
    const float bar = home::QuestBarPercent(t.score[i], target);
    if (!std::isfinite(bar) || bar < 0 || bar > 100) std::abort();
    if (home::QuestProgressText(i, t.score[i], target).empty()) std::abort();
  }
  std::vector<int> order = home::MissionOrder(status);
  std::sort(order.begin(), order.end());
  for (int i = 0; i < kSize; ++i)
    if (order.size() != size_t(kSize) || order[size_t(i)] != i) std::abort();  // a permutation
  if (home::PendingClaims(status) < 0 || home::PendingClaims(status) > kSize) std::abort();

  // The record written from the loaded tables reads back to them.
  Tables again = Marked();
  const std::string record = startup::BuildMissionRecord(t.view(), kSize - 1);
  if (!startup::LoadMissionRecord(record, again.view()) || !(again == t)) std::abort();

  // The play screen's counters and announcement on the loaded values.
  for (int kind = 1; kind <= 10; ++kind) {
    slot::ApplyQuestCounter(t.score, kind, INT32_MAX);
    slot::ApplyQuestCounter(t.score, kind, INT32_MIN);
  }
  const int announced = slot::QuestToAnnounce(t.score, t.notice, kSize, [](int i) { return i * 7; });
  if (announced < -1 || announced >= kSize) std::abort();
  return 0;
}
