#pragma once
// The missions list: each quest's status, where its row goes in the list, its
// progress texts and the claim test.
#include <string>
#include <vector>

namespace home {

// A quest's status; the values are the tags its row carries.
enum class QuestStatus { InProgress = 0, Claimable = 10, Claimed = 20 };

// Claimed once its flag is set; claimable when its counter has reached the
// target (a counter beyond the target is claimable too); else in progress.
constexpr QuestStatus StatusOf(bool claimed, int progress, int target) {
  if (claimed) return QuestStatus::Claimed;
  return progress >= target ? QuestStatus::Claimable : QuestStatus::InProgress;
}

// Number of claimable quests: the missions button's badge.
int PendingClaims(const std::vector<QuestStatus>& quests);

// The slot, 1 (top) to n, of each quest's row. The rows are placed from the
// last quest down to the first: a claimable quest takes the lowest free slot
// of the claimable block counted from its end, an in-progress quest the lowest
// of the in-progress block, a claimed quest the highest of the claimed block.
// Top to bottom the list shows the claimable quests by rising index, then the
// quests in progress by rising index, then the claimed quests by falling index.
std::vector<int> MissionSlots(const std::vector<QuestStatus>& quests);
// The quest indexes top to bottom (the inverse of MissionSlots).
std::vector<int> MissionOrder(const std::vector<QuestStatus>& quests);

// Rows are 150 units apart; slot k's row sits 150 x (n - k) above the
// bottom of the list's content, which is 150 x n high.
constexpr float kRowPitch = 150.0f;
constexpr float RowSlotY(int slot, int count) { return kRowPitch * static_cast<float>(count - slot); }

// The share of the target reached, in percent, at most 100. A target of 0 or
// less is reached at once (full bar).
float QuestBarPercent(int progress, int target);

// "progress/target"; the coin quest counts millions: "12M/50M".
constexpr int kMillionsQuest = 10;
std::string QuestProgressText(int questIndex, int progress, int target);

}  // namespace home
