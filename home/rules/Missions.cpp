/*
 * Counts the claimable quests, ranks all quests into list slots, inverts that ranking and formats
 * a quest's progress. MissionOrder builds on MissionSlots, which takes the size of its top block
 * from PendingClaims; nothing is kept between calls.
 */
#include "home/rules/Missions.h"

#include <cstdio>

namespace home {

int PendingClaims(const std::vector<QuestStatus>& quests) {
  int n = 0;
  for (QuestStatus s : quests) n += s == QuestStatus::Claimable ? 1 : 0;
  return n;
}

std::vector<int> MissionSlots(const std::vector<QuestStatus>& quests) {
  const int count = static_cast<int>(quests.size());
  int claimed = 0;
  for (QuestStatus s : quests) claimed += s == QuestStatus::Claimed ? 1 : 0;
  int claimable = PendingClaims(quests);
  // Must be taken before the loop, which counts claimed down. For {Claimed, InProgress, Claimable,
  // Claimed, Claimable} it is 5 - 2 = 3, and the slots come out as {5, 3, 1, 4, 2}.
  int nextInProgress = count - claimed;  // the unclaimed block ends here
  std::vector<int> slot(quests.size(), 0);
  for (int i = count - 1; i >= 0; --i) {
    switch (quests[static_cast<size_t>(i)]) {
      case QuestStatus::Claimed: slot[static_cast<size_t>(i)] = count - claimed + 1; --claimed; break;
      case QuestStatus::InProgress: slot[static_cast<size_t>(i)] = nextInProgress--; break;
      case QuestStatus::Claimable: slot[static_cast<size_t>(i)] = claimable--; break;
    }
  }
  return slot;
}

std::vector<int> MissionOrder(const std::vector<QuestStatus>& quests) {
  const std::vector<int> slot = MissionSlots(quests);
  std::vector<int> order(quests.size(), -1);
  // Slots count from 1, hence the - 1. Each slot is given out once, so every -1 is overwritten:
  // {5, 3, 1, 4, 2} gives {2, 4, 1, 3, 0}.
  for (size_t i = 0; i < slot.size(); ++i) order[static_cast<size_t>(slot[i] - 1)] = static_cast<int>(i);
  return order;
}

float QuestBarPercent(int progress, int target) {
  if (target <= 0) return 100.0f;
  // Computed in double, so a large progress cannot overflow an int: 30 of 40 gives 2.5 * 30 = 75.
  const double pct = 100.0 / target * progress;
  return pct > 100.0 ? 100.0f : (pct < 0.0 ? 0.0f : static_cast<float>(pct));
}

std::string QuestProgressText(int questIndex, int progress, int target) {
  char buf[64];
  if (questIndex == kMillionsQuest) {
    std::snprintf(buf, sizeof buf, "%d%s/%d%s", progress, "M", target, "M");
  } else {
    std::snprintf(buf, sizeof buf, "%d/%d", progress, target);
  }
  return buf;
}

}  // namespace home
