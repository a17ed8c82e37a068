#pragma once
// Store writes of the saved state that other screens make, each group as one
// batch (the launch-time load and the save are AppDelegate's).

// The level progress of one counted spin: "GameLevelPrgcaclulation" from the
// globals and, on a level-up, the unlocked bet "BetPrize_<unlockedBetIndex>"
// (taken from BetPrize; -1 when no bet was unlocked), "GameLevel" and
// "GameLevelPrgTotal". They commit together, so a crash never leaves a new
// level with the old requirement or an unlocked bet without its level.
// The caller has already updated the globals and appended the unlocked bet.
void StoreLevelProgress(bool levelUp, int unlockedBetIndex);
